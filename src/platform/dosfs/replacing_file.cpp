// The file a save writes: a new file beside the old one that replaces it only once it is
// safely on disk.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <utility>

#include "platform/dosfs/dos_streams.h"
#include "platform/dosfs/host_file_io.h"

namespace wup::platform::dosfs {

namespace {

constexpr int most_link_hops = 40;
constexpr int temporary_name_attempts = 1000;

struct OldFile {
    mode_t mode = 0;
    uid_t owner = 0;
    gid_t group = 0;
};

class ReplacingFileStream final : public DosStream {
public:
    ReplacingFileStream(int fd, std::filesystem::path temporary, std::filesystem::path target,
                        std::optional<OldFile> old_file, FreeSpace& free_space)
        : fd_(fd),
          temporary_(std::move(temporary)),
          target_(std::move(target)),
          old_file_(old_file),
          free_space_(free_space) {}
    ~ReplacingFileStream() override {
        if (fd_ != -1) discard();
    }
    ReplacingFileStream(const ReplacingFileStream&) = delete;
    ReplacingFileStream& operator=(const ReplacingFileStream&) = delete;

    DosReply<std::size_t> read(std::span<std::uint8_t>) override { return {0, DosError::access_denied}; }
    DosReply<std::size_t> write(std::span<const std::uint8_t> bytes) override {
        const DosReply<std::size_t> reply = bytes.empty() ? cut_at_file_pointer(fd_) : write_fully(fd_, bytes, free_space_);
        if (!reply.ok() || reply.value < bytes.size()) failed_ = true;
        return reply;
    }
    DosReply<std::uint32_t> seek(std::uint32_t offset) override {
        if (lseek(fd_, static_cast<off_t>(offset), SEEK_SET) == -1) {
            failed_ = true;
            return {0, DosError::invalid_handle};
        }
        return {offset};
    }
    DosError close() override {
        if (failed_ || !take_old_file_permissions() || fsync(fd_) != 0) return discard();
        const int fd = std::exchange(fd_, -1);
        if (::close(fd) != 0 && errno != EINTR) {
            ::unlink(temporary_.c_str());
            return DosError::write_fault;
        }
        if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
            ::unlink(temporary_.c_str());
            return DosError::write_fault;
        }
        sync_directory();
        return DosError::none;
    }

private:
    DosError discard() {
        ::close(std::exchange(fd_, -1));
        ::unlink(temporary_.c_str());
        return DosError::write_fault;
    }

    bool take_old_file_permissions() {
        if (!old_file_) return true;
        // Only the superuser may give a file away; for anyone else the new file stays theirs,
        // which loses nothing of its content.
        if (old_file_->owner != geteuid() || old_file_->group != getegid()) {
            [[maybe_unused]] const int ignored = fchown(fd_, old_file_->owner, old_file_->group);
        }
        return fchmod(fd_, old_file_->mode & 07777) == 0;
    }

    // The rename is on disk only once the directory is. Its failure comes after the old
    // file has already been replaced, so there is nothing left to report it against.
    void sync_directory() {
        const int dir = ::open(target_.parent_path().c_str(), O_RDONLY | O_DIRECTORY | common_open_flags);
        if (dir == -1) return;
        [[maybe_unused]] const int ignored = fsync(dir);
        ::close(dir);
    }

    int fd_;
    std::filesystem::path temporary_;
    std::filesystem::path target_;
    std::optional<OldFile> old_file_;
    FreeSpace& free_space_;
    bool failed_ = false;
};

// The file that a chain of symbolic links ends at (which need not exist yet).
DosReply<std::filesystem::path> link_target(std::filesystem::path path) {
    for (int hop = 0; hop < most_link_hops; ++hop) {
        struct stat info {};
        if (lstat(path.c_str(), &info) != 0) {
            if (errno == ENOENT) return {path};
            return {{}, open_error(errno, DosError::path_not_found)};
        }
        if (!S_ISLNK(info.st_mode)) return {path};
        std::string target(static_cast<std::size_t>(std::max<off_t>(info.st_size, 0)) + 256, '\0');
        const ssize_t length = readlink(path.c_str(), target.data(), target.size());
        if (length < 0 || static_cast<std::size_t>(length) >= target.size()) return {{}, DosError::access_denied};
        target.resize(static_cast<std::size_t>(length));
        path = path.parent_path() / std::filesystem::path(target);
    }
    return {{}, DosError::path_not_found};
}

}  // namespace

DosReply<std::unique_ptr<DosStream>> create_replacing_file(const std::filesystem::path& path, FreeSpace& free_space) {
    const DosReply<std::filesystem::path> target = link_target(path);
    if (!target.ok()) return {nullptr, target.error};

    std::optional<OldFile> old_file;
    struct stat info {};
    if (stat(target.value.c_str(), &info) == 0) {
        // The old file must be one that create could have emptied.
        if (!S_ISREG(info.st_mode) || faccessat(AT_FDCWD, target.value.c_str(), W_OK, AT_EACCESS) != 0) {
            return {nullptr, DosError::access_denied};
        }
        old_file = OldFile{info.st_mode, info.st_uid, info.st_gid};
    } else if (errno != ENOENT) {
        return {nullptr, open_error(errno, DosError::path_not_found)};
    }

    const std::filesystem::path directory = target.value.parent_path();
    const std::string stem = ".wup-save-" + std::to_string(getpid()) + "-";
    for (int attempt = 0; attempt < temporary_name_attempts; ++attempt) {
        std::filesystem::path temporary = directory / (stem + std::to_string(attempt) + ".tmp");
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | common_open_flags, new_file_mode);
        if (fd == -1 && errno == EEXIST) continue;
        if (fd == -1) return {nullptr, open_error(errno, DosError::path_not_found)};
        return {std::make_unique<ReplacingFileStream>(fd, std::move(temporary), target.value, old_file, free_space)};
    }
    return {nullptr, DosError::access_denied};
}

}  // namespace wup::platform::dosfs
