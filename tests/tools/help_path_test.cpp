/*
 * Hands raw environment blocks to help_path_in and compares the path it makes from WUPHLP, or its
 * refusal to make one. path_in turns the result into an optional string, so one table holds both
 * outcomes. The first test covers how the variable is found and where its value ends, the second
 * the 80-byte limit from both sides.
 */
#include "tools/help_path.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/text_bytes.h"

namespace wup {
namespace {

using namespace std::string_literals;
using test_support::bytes_of;

// Besides converting the result, this checks that a zero byte follows the path, at index length,
// which must therefore lie inside the array.
std::optional<std::string> path_in(const std::string& block) {
    const std::vector<std::uint8_t> bytes = bytes_of(block);
    const auto path = help_path_in(bytes);
    if (!path) return std::nullopt;
    EXPECT_EQ(path->bytes[path->length], 0) << "the path ends in a zero byte";
    return std::string(path->text());
}

TEST(HelpPath, wuphlp_is_a_whole_variable_at_the_start_of_an_entry) {
    struct Case {
        const char* what;
        std::string block;  // raw environment bytes, zeros included
        std::optional<std::string> path;
    };
    // The s suffix keeps the zeros inside a literal; a plain C string would end at the first one.
    // A backslash is put before the file name unless the value already ends in one, so "D:\HELP\"
    // gets no second.
    const Case cases[] = {
        {"the first entry", "WUPHLP=C:\\DOCS\0\0"s, "C:\\DOCS\\wup.hlp"},
        {"a later entry", "PATH=C:\\DOS\0WUPHLP=D:\\HELP\\\0\0"s, "D:\\HELP\\wup.hlp"},
        {"an empty value is the root", "WUPHLP=\0\0"s, "\\wup.hlp"},
        {"a value of blanks too", "WUPHLP=  \0\0"s, "\\wup.hlp"},
        {"a blank ends the value", "WUPHLP=C:\\MY DIR\0\0"s, "C:\\MY\\wup.hlp"},
        {"a control byte too", "WUPHLP=C:\\H\tX\0\0"s, "C:\\H\\wup.hlp"},
        {"bytes from 80h on belong to it", "WUPHLP=C:\\\x8E\0\0"s, "C:\\\x8E\\wup.hlp"},
        {"a name that ends in WUPHLP is another variable", "XWUPHLP=C:\\X\0\0"s, std::nullopt},
        {"so is one inside a value", "PATH=C:\\;WUPHLP=C:\\X\0\0"s, std::nullopt},
        {"the first of two counts", "WUPHLP=C:\\A\0WUPHLP=C:\\B\0\0"s, "C:\\A\\wup.hlp"},
        {"found after another that only looks like it", "XWUPHLP=C:\\X\0WUPHLP=C:\\Y\0\0"s, "C:\\Y\\wup.hlp"},
        {"lower case is another variable", "wuphlp=C:\\X\0\0"s, std::nullopt},
        {"without the = sign", "WUPHLP\0\0"s, std::nullopt},
        {"nothing after the block's end counts", "A=1\0\0WUPHLP=C:\\X\0\0"s, std::nullopt},
        {"an empty block", "\0\0"s, std::nullopt},
        {"no bytes at all", ""s, std::nullopt},
        {"an unterminated block is read to its last byte", "A=1\0WUPHLP=C:\\CUT"s, "C:\\CUT\\wup.hlp"},
        {"a name cut off at its end", "A=1\0WUPHL"s, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(path_in(c.block), c.path) << c.what;
}

TEST(HelpPath, a_directory_too_long_for_the_80_bytes_is_no_directory_at_all) {
    // 71 characters, the backslash, "wup.hlp" and the zero byte fill the 80 bytes.
    const std::string longest = "C:\\" + std::string(68, 'D');
    // 71 + 1 + 7 + 1 = 80, an exact fit.
    EXPECT_EQ(path_in("WUPHLP=" + longest + "\0\0"s), longest + "\\wup.hlp");
    // The value brings its own backslash, so the sum is 80 again.
    EXPECT_EQ(path_in("WUPHLP=" + longest + "\\\0\0"s), longest + "\\wup.hlp");
    // 72 characters make 81 bytes: no path comes back, not a shortened one.
    EXPECT_EQ(path_in("WUPHLP=" + longest + "E\0\0"s), std::nullopt);
    EXPECT_EQ(path_in("WUPHLP=" + longest + "E\\\0\0"s), std::nullopt);
    // Far more than the array holds: the length must be limited while copying or before it.
    EXPECT_EQ(path_in("WUPHLP=" + std::string(5000, 'F') + "\0\0"s), std::nullopt);

    const auto path = help_path_in(bytes_of("WUPHLP=" + longest + "\0\0"s));
    ASSERT_TRUE(path);
    // The directory's length counts its backslash, 71 + 1. The 7 characters of the file name bring
    // the whole to 79, which leaves index 79 for the zero byte.
    EXPECT_EQ(path->directory_length, 72);
    EXPECT_EQ(path->length, 79);
}

}  // namespace
}  // namespace wup
