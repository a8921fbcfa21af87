#include "platform/emergency_copy.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "support/file_size_limit.h"
#include "support/host_files.h"
#include "support/temporary_drive.h"

namespace wup::platform {
namespace {

namespace fs = std::filesystem;
using test_support::names_in;
using test_support::read_host_file;

// A copy that cannot be written whole is no copy: it is removed, and the caller goes on to
// the next place or says that the changes could not be saved.
TEST(EmergencyCopy, a_copy_cut_short_by_a_file_size_limit_is_removed_and_reported_as_not_written) {
    constexpr std::string_view text = "New Old text\r\n\x1a";
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    for (std::size_t limit = 0; limit <= text.size(); ++limit) {
        SCOPED_TRACE("a limit of " + std::to_string(limit) + " bytes");
        test_support::TemporaryDrive drive("copy");
        const fs::path place = drive.path() / "notes.txt.save";
        const bool written = test_support::under_file_size_limit(limit, [&] {
            CopyName name(place);
            return write_exclusive_copy(name, bytes);
        });
        const bool fits = limit == text.size();
        EXPECT_EQ(written, fits);
        EXPECT_EQ(names_in(drive.path()), fits ? std::vector<std::string>{"notes.txt.save"} : std::vector<std::string>{});
        if (fits) {
            EXPECT_EQ(read_host_file(place), text);
        }
    }
}

}  // namespace
}  // namespace wup::platform
