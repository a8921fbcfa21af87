/*
 * Searches raw environment blocks for the COMSPEC= marker and checks the path that comes back.
 * Each test builds a block as bytes, passes it to shell_path_in and compares the optional result,
 * where nullopt means that no marker was found and an empty string that one was found with no path
 * behind it.
 */
#include "dialogs/shell_path.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/text_bytes.h"

namespace wup {
namespace {

using test_support::bytes_of;

TEST(ShellPath, comspec_is_found_at_any_c_of_the_block_and_ends_at_a_blank_or_below) {
    using namespace std::string_literals;
    struct Case {
        const char* what;
        std::string block;  // raw environment bytes, zeros included
        std::optional<std::string> path;
    };
    // The s suffix takes the literal's full length, so the zeros between and after the entries
    // stay in the block. Without it the string would end at the first zero.
    const Case cases[] = {
        {"the usual entry", "PATH=C:\\DOS\0COMSPEC=C:\\COMMAND.COM\0\0"s, "C:\\COMMAND.COM"},
        {"an entry that holds COMSPEC= is found first", "OLDCOMSPEC=D:\\X.COM\0COMSPEC=C:\\COMMAND.COM\0\0"s,
         "D:\\X.COM"},
        {"options after a space are not part of the path", "COMSPEC=C:\\DOS\\COMMAND.COM /E:512\0\0"s,
         "C:\\DOS\\COMMAND.COM"},
        {"a tab or control byte ends the path too", "COMSPEC=C:\\A.COM\t/P\0\0"s, "C:\\A.COM"},
        {"COMSPEC as the last entry", "A=1\0B=2\0COMSPEC=E:\\SHELL.EXE\0\0"s, "E:\\SHELL.EXE"},
        {"no COMSPEC at all", "PATH=C:\\\0PROMPT=$P$G\0\0"s, std::nullopt},
        {"an empty environment", "\0\0"s, std::nullopt},
        {"no bytes at all", ""s, std::nullopt},
        {"lower case is another variable", "comspec=C:\\COMMAND.COM\0\0"s, std::nullopt},
        {"COMSPEC without the = sign", "COMSPEC\0\0"s, std::nullopt},
        {"an empty value", "COMSPEC=\0\0"s, ""},
        {"a value of blanks", "COMSPEC=   \0\0"s, ""},
        {"nothing after the block's end counts", "A=1\0\0COMSPEC=C:\\LOST.COM\0\0"s, std::nullopt},
        {"an unterminated block is searched to its last byte", "A=1\0COMSPEC=C:\\CUT.COM"s, "C:\\CUT.COM"},
        {"a marker cut off at the end of an unterminated block", "A=1\0COMSPEC"s, std::nullopt},
        {"an unterminated block that ends in one zero", "COMSPEC=C:\\Z.COM\0"s, "C:\\Z.COM"},
        {"bytes from 80h on belong to the path", "COMSPEC=C:\\\x8E\xC4.COM\0\0"s, "C:\\\x8E\xC4.COM"},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> block = bytes_of(c.block);
        EXPECT_EQ(shell_path_in(block), c.path) << c.what;
    }
}

TEST(ShellPath, a_value_longer_than_80_bytes_is_cut_at_80) {
    const std::string long_path = "C:\\" + std::string(120, 'D');
    std::vector<std::uint8_t> block = bytes_of("COMSPEC=" + long_path);
    // One zero ends the entry, the second ends the block.
    block.insert(block.end(), {0, 0});
    // The value has 3 + 120 = 123 bytes, so the cut drops the last 43.
    EXPECT_EQ(shell_path_in(block), long_path.substr(0, shell_path_bytes));

    // Exactly 80 bytes come through whole, and so does the last byte of an unterminated block.
    const std::string eighty = "C:\\" + std::string(77, 'E');
    // 3 + 77 = 80 bytes with no zero behind them: the end of the block is all that ends this
    // value.
    EXPECT_EQ(shell_path_in(bytes_of("COMSPEC=" + eighty)), eighty);
}

}  // namespace
}  // namespace wup
