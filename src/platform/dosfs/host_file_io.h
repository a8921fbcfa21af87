// The descriptor-level work the host file streams share: opening only regular files,
// reading and writing whole spans, and the DOS errors that host failures stand for.
#pragma once

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <utility>

#include "platform/dosfs/dos_streams.h"

namespace wup::platform::dosfs {

constexpr int common_open_flags = O_CLOEXEC | O_NOCTTY;
constexpr mode_t new_file_mode = 0666;  // narrowed by the umask

// An open descriptor, closed with its owner.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ != -1) ::close(fd_);
    }
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        if (this != &other) {
            if (fd_ != -1) ::close(fd_);
            fd_ = other.release();
        }
        return *this;
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }
    explicit operator bool() const { return fd_ != -1; }

private:
    int fd_ = -1;
};

// The DOS error for a failed open or create; `missing` is the one for ENOENT.
DosError open_error(int error, DosError missing);

// Opens `path` and keeps it only when it is a regular file; with O_NOFOLLOW in `flags`, a
// symbolic link at `path` is access_denied.
DosReply<int> open_regular(const std::filesystem::path& path, int flags, DosError missing);

DosReply<std::size_t> read_fully(int fd, std::span<std::uint8_t> into);
// A full disk (real, or the test's limit) gives a short count; any other failure before the
// first byte is a write fault.
DosReply<std::size_t> write_fully(int fd, std::span<const std::uint8_t> bytes, FreeSpace& free_space);
// DOS sets a file's end at the file pointer when it is asked to write nothing.
DosReply<std::size_t> cut_at_file_pointer(int fd);
// A DOS write: the bytes, or the cut when there are none.
DosReply<std::size_t> dos_write(int fd, std::span<const std::uint8_t> bytes, FreeSpace& free_space);

}  // namespace wup::platform::dosfs
