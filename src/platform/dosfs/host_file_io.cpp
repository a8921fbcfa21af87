#include "platform/dosfs/host_file_io.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

namespace wup::platform::dosfs {

namespace {

// A descriptor opened without blocking is kept only when it is a regular file: a pipe or a
// device could otherwise hang the editor on open or read.
DosError keep_only_regular_file(int fd) {
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return DosError::access_denied;
    const int flags = fcntl(fd, F_GETFL);
    if (flags == -1 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1) return DosError::access_denied;
    return DosError::none;
}

}  // namespace

DosError open_error(int error, DosError missing) {
    switch (error) {
        case ENOENT: return missing;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP: return DosError::path_not_found;
        case EMFILE:
        case ENFILE: return DosError::too_many_open_files;
        default: return DosError::access_denied;  // EACCES, EPERM, EROFS, EISDIR, ENOSPC, ...
    }
}

DosReply<int> open_regular(const std::filesystem::path& path, int flags, DosError missing) {
    // A named pipe or a device that took the file's place is not even opened: opening one
    // has effects of its own (a pipe's reader would see it end). What opens is checked again.
    // With O_NOFOLLOW a symbolic link is refused as well.
    struct stat before {};
    const int looked = (flags & O_NOFOLLOW) != 0 ? ::lstat(path.c_str(), &before) : ::stat(path.c_str(), &before);
    if (looked == 0 && !S_ISREG(before.st_mode)) return {-1, DosError::access_denied};
    const int fd = ::open(path.c_str(), flags | common_open_flags | O_NONBLOCK, new_file_mode);
    if (fd == -1) return {-1, open_error(errno, missing)};
    if (const DosError error = keep_only_regular_file(fd); error != DosError::none) {
        ::close(fd);
        return {-1, error};
    }
    return {fd};
}

DosReply<std::size_t> read_fully(int fd, std::span<std::uint8_t> into) {
    std::size_t done = 0;
    while (done < into.size()) {
        const ssize_t got = ::read(fd, into.data() + done, into.size() - done);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            if (done == 0) return {0, DosError::read_fault};
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    return {done};
}

DosReply<std::size_t> write_fully(int fd, std::span<const std::uint8_t> bytes, FreeSpace& free_space) {
    std::size_t allowed = bytes.size();
    if (free_space) allowed = static_cast<std::size_t>(std::min<std::uint64_t>(allowed, *free_space));
    std::size_t done = 0;
    DosError error = DosError::none;
    while (done < allowed) {
        const ssize_t put = ::write(fd, bytes.data() + done, allowed - done);
        if (put < 0) {
            if (errno == EINTR) continue;
            if (errno != ENOSPC && errno != EDQUOT && errno != EFBIG && done == 0) error = DosError::write_fault;
            break;
        }
        done += static_cast<std::size_t>(put);
    }
    if (free_space) *free_space -= done;
    return {done, error};
}

DosReply<std::size_t> cut_at_file_pointer(int fd) {
    const off_t here = lseek(fd, 0, SEEK_CUR);
    if (here == -1 || ftruncate(fd, here) != 0) return {0, DosError::write_fault};
    return {0};
}

DosReply<std::size_t> dos_write(int fd, std::span<const std::uint8_t> bytes, FreeSpace& free_space) {
    return bytes.empty() ? cut_at_file_pointer(fd) : write_fully(fd, bytes, free_space);
}

}  // namespace wup::platform::dosfs
