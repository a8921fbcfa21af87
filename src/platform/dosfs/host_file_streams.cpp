// Host files behind DOS handles.
#include <cerrno>
#include <utility>

#include "platform/dosfs/dos_streams.h"
#include "platform/dosfs/host_file_io.h"

namespace wup::platform::dosfs {

namespace {

// Owns the descriptor but only refers to the free-space counter, which must therefore outlive the
// stream. The access mode is checked here before the host is asked, so a read or write that the
// mode forbids gives access_denied rather than a host fault.
class HostFileStream final : public DosStream {
public:
    HostFileStream(int fd, HostAccess access, FreeSpace& free_space)
        : fd_(fd), access_(access), free_space_(free_space) {}
    ~HostFileStream() override {
        if (fd_ != -1) ::close(fd_);
    }
    HostFileStream(const HostFileStream&) = delete;
    HostFileStream& operator=(const HostFileStream&) = delete;

    DosReply<std::size_t> read(std::span<std::uint8_t> into) override {
        if (access_ == HostAccess::write) return {0, DosError::access_denied};
        return read_fully(fd_, into);
    }
    DosReply<std::size_t> write(std::span<const std::uint8_t> bytes) override {
        if (access_ == HostAccess::read) return {0, DosError::access_denied};
        return dos_write(fd_, bytes, free_space_);
    }
    DosReply<std::uint32_t> seek(std::uint32_t offset) override {
        // The host allows a position beyond the end of the file; the file itself grows only with a
        // later write, an empty one included.
        if (lseek(fd_, static_cast<off_t>(offset), SEEK_SET) == -1) return {0, DosError::invalid_handle};
        return {offset};
    }
    DosError close() override {
        // The member is cleared first so that the destructor cannot close the same number again,
        // when it may already belong to another file.
        const int fd = std::exchange(fd_, -1);
        if (::close(fd) == 0 || errno == EINTR) return DosError::none;
        return access_ == HostAccess::read ? DosError::read_fault : DosError::write_fault;
    }

private:
    int fd_;
    HostAccess access_;
    FreeSpace& free_space_;
};

}  // namespace

DosReply<std::unique_ptr<DosStream>> open_host_file(const std::filesystem::path& path, HostAccess access,
                                                    FreeSpace& free_space) {
    const int flags = access == HostAccess::read ? O_RDONLY : access == HostAccess::write ? O_WRONLY : O_RDWR;
    const DosReply<int> fd = open_regular(path, flags, DosError::file_not_found);
    if (!fd.ok()) return {nullptr, fd.error};
    return {std::make_unique<HostFileStream>(fd.value, access, free_space)};
}

DosReply<std::unique_ptr<DosStream>> create_host_file(const std::filesystem::path& path, FreeSpace& free_space) {
    // O_TRUNC empties an existing file at once, before any write. Since O_CREAT makes a missing
    // file, ENOENT here points to a missing directory on the way, hence path_not_found.
    const DosReply<int> fd = open_regular(path, O_WRONLY | O_CREAT | O_TRUNC, DosError::path_not_found);
    if (!fd.ok()) return {nullptr, fd.error};
    return {std::make_unique<HostFileStream>(fd.value, HostAccess::write, free_space)};
}

}  // namespace wup::platform::dosfs
