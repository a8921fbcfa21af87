#include "platform/emergency_copy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "support/file_size_limit.h"
#include "support/temporary_drive.h"

namespace wup::platform {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> entries(const fs::path& directory) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) names.push_back(entry.path().filename());
    std::ranges::sort(names);
    return names;
}

std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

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
        EXPECT_EQ(entries(drive.path()), fits ? std::vector<std::string>{"notes.txt.save"} : std::vector<std::string>{});
        if (fits) {
            EXPECT_EQ(contents(place), text);
        }
    }
}

}  // namespace
}  // namespace wup::platform
