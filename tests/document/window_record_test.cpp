/*
 * Checks how a DOS path is kept in a window record: a name field of fixed size with a separate
 * length. One test sets both by hand and reads the path back; the other has give_name write over
 * old contents and reads the result through dos_path_of, so it relies on what the first one
 * checks.
 */
#include "document/window_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <string_view>

#include "platform/text_bytes.h"

namespace wup {
namespace {

TEST(WindowRecord, the_dos_path_is_the_name_length_of_the_name_field) {
    struct Case {
        const char* what;
        std::string field;
        std::uint16_t name_length;
        std::string path;
    };
    const std::string full(file_name_bytes, 'N');
    // The length decides where the path ends, not a zero byte: length 6 cuts c:\new2 to c:\new,
    // and length 4 on "AB" takes in two zero bytes. A length beyond the field is held to the
    // field's size.
    const Case cases[] = {
        {"no name", "C:\\NOTES.TXT", 0, ""},
        {"a whole name", "C:\\NOTES.TXT", 12, "C:\\NOTES.TXT"},
        {"a name shorter than what the field still holds", "c:\\new2", 6, "c:\\new"},
        {"zero bytes the length counts", "AB", 4, std::string("AB\0\0", 4)},
        {"a length past the field", full, static_cast<std::uint16_t>(file_name_bytes + 10), full},
        {"the largest length", full, 0xFFFF, full},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WindowRecord record;
        // Copies just the characters; the "AB" case needs the rest of a fresh field to be zero.
        std::ranges::copy(c.field, record.file_name.begin());
        record.name_length = c.name_length;
        EXPECT_EQ(dos_path_of(record), c.path);
    }
}

// A new name replaces the whole field: no byte of a longer name before it is left behind, and
// a name longer than the field is cut at its end.
TEST(WindowRecord, a_name_given_replaces_the_whole_field_and_is_cut_to_its_size) {
    const std::string longer(file_name_bytes + 5, 'L');
    const struct {
        const char* what;
        std::string name;
        std::string path;
    } cases[] = {
        {"a short name", "c:\\new2", "c:\\new2"},
        {"no name", "", ""},
        {"a name longer than the field", longer, longer.substr(0, file_name_bytes)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WindowRecord record;
        // Old bytes and a stale length go in first, so that a byte not cleared or a length not set
        // is noticed.
        record.file_name.fill('X');
        record.name_length = 3;
        give_name(record, platform::as_bytes(c.name));
        EXPECT_EQ(dos_path_of(record), c.path);
        // For the name that is too long, the path fills the field and this range is empty.
        EXPECT_TRUE(std::all_of(record.file_name.begin() + static_cast<std::ptrdiff_t>(c.path.size()),
                                record.file_name.end(), [](std::uint8_t byte) { return byte == 0; }));
    }
}

}  // namespace
}  // namespace wup
