#include "document/window_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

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
        std::ranges::copy(c.field, record.file_name.begin());
        record.name_length = c.name_length;
        EXPECT_EQ(dos_path_of(record), c.path);
    }
}

}  // namespace
}  // namespace wup
