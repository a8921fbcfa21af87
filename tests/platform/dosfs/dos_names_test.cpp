/*
 * Checks the rules for DOS names that need no drive or host directory: wildcard matching, the 8.3
 * form, the characters allowed in a new name, and device names. The tests are independent and keep
 * no state, and most run a table of inputs through one function. The functions differ in
 * strictness: a name that as_short_name turns down, such as one with a blank, can still be valid
 * for a new file.
 */
#include "platform/dosfs/dos_names.h"

#include <gtest/gtest.h>

namespace wup::platform::dosfs {
namespace {

struct WildcardCase {
    const char* pattern;
    const char* name;
    bool matches;
};

TEST(DosNames, wildcards_match_the_name_and_extension_fields_as_dos_does) {
    // The results follow from comparing fixed fields of 8 and 3 characters, padded with blanks.
    // "A?" against "A" compares ? with a blank and matches, while "?" against "AB" compares a
    // blank with B and fails. A * fills the rest of its field with ?, which is why the X in
    // "A*X.TXT" has no effect. An empty pattern is all blanks and so does not match "A".
    const WildcardCase cases[] = {
        {"*.*", "A.TXT", true},
        {"*.*", "README", true},
        {"*.*", "ABCDEFGH.XYZ", true},
        {"*", "README", true},
        {"*", "A.TXT", false},  // * alone asks for names without an extension
        {"*.", "README", true},
        {"*.", "A.TXT", false},
        {"*.TXT", "NOTES.TXT", true},
        {"*.TXT", "NOTES.TX", false},
        {"*.txt", "NOTES.TXT", true},  // case does not matter
        {"A?.TXT", "A.TXT", true},     // ? also matches the blank padding
        {"A?.TXT", "AB.TXT", true},
        {"A?.TXT", "ABC.TXT", false},
        {"?", "A", true},
        {"?", "AB", false},
        {"????????.???", "ABCDEFGH.XYZ", true},
        {"A*", "ABCDEFGH", true},
        {"A*", "BA", false},
        {"A*X.TXT", "ABC.TXT", true},  // what follows * in its field is ignored
        {"*.T*", "A.TXT", true},
        {"*.T*", "A", false},
        {"README", "README", true},
        {"README", "README.TXT", false},
        {"LONGFILENAME.TXT", "LONGFILE.TXT", true},  // the field keeps 8 characters
        {"", "A", false},
        {".*", "A.TXT", false},
    };
    for (const WildcardCase& c : cases) {
        EXPECT_EQ(wildcard_matches(c.pattern, c.name), c.matches) << c.pattern << " against " << c.name;
    }
}

TEST(DosNames, only_names_of_the_8_3_form_are_their_own_short_names) {
    // nullptr marks names that are not of the 8.3 form. A dot needs at least one character on both
    // sides, so "A." and ".A" fail, and bytes above ASCII fail as well.
    const std::pair<const char*, const char*> cases[] = {
        {"readme.txt", "README.TXT"},
        {"README", "README"},
        {"A", "A"},
        {"ABCDEFGH.XYZ", "ABCDEFGH.XYZ"},
        {"!#$%&'()", "!#$%&'()"},
        {"-@^_`{}~.A1", "-@^_`{}~.A1"},
        {"ABCDEFGHI", nullptr},
        {"A.WXYZ", nullptr},
        {"A.", nullptr},
        {".A", nullptr},
        {"", nullptr},
        {"A.B.C", nullptr},
        {"MY NOTES", nullptr},
        {"A+B", nullptr},
        {"A,B", nullptr},
        {"A[1]", nullptr},
        {"caf\xc3\xa9", nullptr},
    };
    for (const auto& [name, expected] : cases) {
        const std::optional<std::string> short_name = as_short_name(name);
        // The null entries need a branch of their own, because a std::string must not be built
        // from a null pointer.
        if (expected) {
            EXPECT_EQ(short_name, std::optional<std::string>(expected)) << name;
        } else {
            EXPECT_FALSE(short_name) << name;
        }
    }
}

TEST(DosNames, new_names_refuse_wildcards_control_characters_and_reserved_punctuation) {
    // Length, blanks and extra dots do not matter here, but a name made up of nothing but dots or
    // a blank is refused. The byte 0x82 passes although it is not ASCII. "A\x01" "B" is split in
    // two because B is a hexadecimal digit and would otherwise become part of the escape.
    const std::pair<std::string, bool> cases[] = {
        {"NOTES.TXT", true},
        {"my notes.txt", true},
        {"a long name.with.dots", true},
        {std::string("caf\x82.txt"), true},
        {"", false},
        {".", false},
        {"..", false},
        {"...", false},
        {" ", false},
        {"A*.TXT", false},
        {"A?.TXT", false},
        {"A<B", false},
        {"A>B", false},
        {"A|B", false},
        {"A\"B", false},
        {"A,B", false},
        {"A:B", false},
        {std::string("A\x01" "B"), false},
        {std::string("A\x7f"), false},
    };
    for (const auto& [name, valid] : cases) EXPECT_EQ(is_valid_new_name(name), valid) << name;
}

TEST(DosNames, device_names_are_recognised_in_any_case_without_an_extension) {
    EXPECT_EQ(device_named("PRN"), DosDevice::printer);
    EXPECT_EQ(device_named("prn"), DosDevice::printer);
    EXPECT_EQ(device_named("Lpt1"), DosDevice::printer);
    EXPECT_EQ(device_named("nul"), DosDevice::nul);
    // The whole name has to match: an extension, another port number or one more letter makes it
    // an ordinary file name.
    EXPECT_EQ(device_named("PRN.TXT"), DosDevice::none);
    EXPECT_EQ(device_named("LPT2"), DosDevice::none);
    EXPECT_EQ(device_named("NULL"), DosDevice::none);
}

}  // namespace
}  // namespace wup::platform::dosfs
