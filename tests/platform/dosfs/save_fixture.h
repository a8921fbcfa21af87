// Saves as the editor makes them (create_replacing, the text, CR LF 1Ah, close) on a
// temporary drive, and what a test reads back of the host files they leave.
#pragma once

#include <sys/stat.h>

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <string_view>

#include "platform/dosfs/drive_fixture.h"

namespace wup::platform::dosfs_testing {

constexpr std::string_view file_end = "\r\n\x1a";

struct SaveResult {
    DosError created = DosError::none;
    bool written = false;  // the whole text and the end bytes were taken
    DosError closed = DosError::none;
    friend bool operator==(const SaveResult&, const SaveResult&) = default;
    friend std::ostream& operator<<(std::ostream& out, const SaveResult& r) {
        return out << "{created " << int(r.created) << ", written " << r.written << ", closed " << int(r.closed) << "}";
    }
};

constexpr SaveResult saved{DosError::none, true, DosError::none};
constexpr SaveResult cut_short{DosError::none, false, DosError::write_fault};
constexpr SaveResult failed_at_close{DosError::none, true, DosError::write_fault};
constexpr SaveResult refused{DosError::access_denied, false, DosError::none};

// The text in one write and, when all of it went, the end bytes in another, as the save
// dialog writes them; `before_close` runs between the writes and the close.
inline SaveResult save(DosFileSystem& drive, std::string_view name, std::string_view text,
                       const std::function<void()>& before_close = {}) {
    SaveResult result;
    const DosReply<std::uint16_t> handle = drive.create_replacing(name);
    result.created = handle.error;
    if (!handle.ok()) return result;
    result.written = drive.write(handle.value, as_bytes(text)).value == text.size() &&
                     drive.write(handle.value, as_bytes(file_end)).value == file_end.size();
    if (before_close) before_close();
    result.closed = drive.close(handle.value);
    return result;
}

inline std::string saved_text(std::string_view text) { return std::string(text) + std::string(file_end); }

class SaveTest : public DriveTest {
protected:
    struct stat info(const std::filesystem::path& relative) const {
        struct stat result {};
        EXPECT_EQ(lstat((root() / relative).c_str(), &result), 0) << relative;
        return result;
    }
    mode_t mode(const std::filesystem::path& relative) const { return info(relative).st_mode & 07777; }
    void set_mode(const std::filesystem::path& relative, mode_t bits) {
        ASSERT_EQ(chmod((root() / relative).c_str(), bits), 0) << relative;
    }
    void clear_drive() {
        for (const auto& entry : std::filesystem::directory_iterator(root())) std::filesystem::remove_all(entry.path());
    }
};

}  // namespace wup::platform::dosfs_testing
