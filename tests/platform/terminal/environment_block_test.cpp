/*
 * Builds DOS-style environment blocks from host strings and reads them back.
 * build_environment_block puts the missing defaults before the host's variables, ends each entry
 * in NUL and the block in an empty string, and counts what did not fit. environment_entries splits
 * such a block up again, so some tests compare raw bytes and others the entries read back.
 */
#include "platform/terminal/environment_block.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wup::platform {
namespace {

using namespace std::string_view_literals;

// Takes a view so that the sv literals keep their embedded NULs; made from a plain literal, the
// view would stop at the first one.
std::vector<std::uint8_t> bytes(std::string_view text) { return {text.begin(), text.end()}; }

const std::vector<EnvironmentDefault> defaults = {{"COMSPEC", "\\BIN\\BASH"}, {"WUPHLP", "/usr/share/wup"}};

TEST(EnvironmentBlock, entries_end_in_nul_and_the_block_in_an_empty_string) {
    const EnvironmentBlock block = build_environment_block({"A=1", "BB=two"}, {});
    EXPECT_EQ(block.bytes, bytes("A=1\0BB=two\0\0"sv));
    EXPECT_EQ(block.left_out, 0u);
}

TEST(EnvironmentBlock, empty_environment_is_one_empty_string) {
    // With no entries only the closing NUL is left, so the block is one byte long.
    EXPECT_EQ(build_environment_block({}, {}).bytes, bytes("\0"sv));
}

TEST(EnvironmentBlock, missing_defaults_come_first) {
    const EnvironmentBlock block = build_environment_block({"HOME=/h"}, defaults);
    EXPECT_EQ(block.bytes, bytes("COMSPEC=\\BIN\\BASH\0WUPHLP=/usr/share/wup\0HOME=/h\0\0"sv));
}

TEST(EnvironmentBlock, host_values_win_over_defaults) {
    // The host's order is the reverse of the defaults' order and must be kept, with no default
    // added.
    const EnvironmentBlock block = build_environment_block({"WUPHLP=C:\\HELP", "COMSPEC=C:\\COMMAND.COM"}, defaults);
    EXPECT_EQ(environment_entries(block.bytes),
              (std::vector<std::string>{"WUPHLP=C:\\HELP", "COMSPEC=C:\\COMMAND.COM"}));
}

TEST(EnvironmentBlock, a_name_that_only_contains_the_default_does_not_count) {
    const EnvironmentBlock block = build_environment_block({"OLDCOMSPEC=D:\\X.COM", "COMSPECX=1"}, defaults);
    const auto entries = environment_entries(block.bytes);
    // Both lookalikes stay and both defaults are added, so a name has to match as a whole, not as
    // a suffix or prefix.
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0], "COMSPEC=\\BIN\\BASH");
}

TEST(EnvironmentBlock, entries_that_are_not_variables_are_skipped) {
    // The name ends at the first equals sign: "=C:=C:\" has an empty name and is skipped, while an
    // empty value or a further equals sign is fine.
    const EnvironmentBlock block = build_environment_block({"NOEQUALS", "=C:=C:\\", "", "A=", "B=x=y"}, {});
    EXPECT_EQ(environment_entries(block.bytes), (std::vector<std::string>{"A=", "B=x=y"}));
}

TEST(EnvironmentBlock, entries_beyond_32_kilobytes_are_left_out_and_counted) {
    const std::string big = "BIG=" + std::string(20000, 'x');
    const std::string small = "SMALL=1";
    // Each big entry takes 20005 bytes with its NUL, so the second cannot fit in 32768. The small
    // one after it still goes in: an entry that is too long does not end the filling.
    const EnvironmentBlock block = build_environment_block({big, big, small}, defaults);
    EXPECT_LE(block.bytes.size(), environment_block_capacity);
    EXPECT_EQ(block.left_out, 1u);
    const auto entries = environment_entries(block.bytes);
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].rfind("COMSPEC=", 0), 0u);
    EXPECT_EQ(entries[1].rfind("WUPHLP=", 0), 0u);
    EXPECT_EQ(entries[2], big);
    EXPECT_EQ(entries[3], small);
    EXPECT_EQ(block.bytes.back(), 0);
    // The last two bytes are the NUL of the last entry and the closing empty string.
    EXPECT_EQ(block.bytes[block.bytes.size() - 2], 0);
}

TEST(EnvironmentBlock, an_entry_that_fills_the_block_exactly_fits) {
    // The entry, its NUL and the closing empty string make exactly 32 KB.
    const std::string exact = "E=" + std::string(environment_block_capacity - 4, 'y');
    const EnvironmentBlock block = build_environment_block({exact, "F=1"}, {});
    EXPECT_EQ(block.bytes.size(), environment_block_capacity);
    // Not a byte is left, so even the short F=1 is dropped and counted.
    EXPECT_EQ(block.left_out, 1u);
    EXPECT_EQ(environment_entries(block.bytes), std::vector<std::string>{exact});
}

TEST(EnvironmentBlock, entries_read_back_stop_at_the_empty_string) {
    EXPECT_EQ(environment_entries(bytes("A=1\0\0B=2\0\0"sv)), std::vector<std::string>{"A=1"});
    // Text without its NUL is not an entry, and reading stops where the bytes end.
    EXPECT_EQ(environment_entries(bytes("A=1")), std::vector<std::string>{});
}

}  // namespace
}  // namespace wup::platform
