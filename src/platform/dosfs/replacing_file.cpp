// The file a save writes. It keeps what the old file was: a new file beside the old one
// replaces it only when the new file can take the old one's owner, group, permission bits
// and extended attributes, and the old file has no other name; otherwise the old file itself
// is rewritten, its old bytes kept in memory to put back when the save fails and a copy of
// the new text kept on disk while the rewrite runs.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <utility>
#include <vector>

#include "platform/dosfs/dos_streams.h"
#include "platform/dosfs/file_metadata.h"
#include "platform/dosfs/host_file_io.h"
#include "platform/dosfs/host_links.h"
#include "platform/emergency_copy.h"

namespace wup::platform::dosfs {

namespace {

constexpr int temporary_name_attempts = 1000;
// The text goes into a file nobody else may read; it takes its final mode just before it
// replaces the old file.
constexpr mode_t private_mode = 0600;
constexpr mode_t permission_bits = 07777;
constexpr mode_t private_directory_mode = 0700;

// The old file as the save found it.
struct OldFile {
    FileDescriptor fd;
    struct stat info {};
    bool readable = false;
};

struct TemporaryFile {
    FileDescriptor fd;
    std::filesystem::path path;
};

// The rename is on disk only once the directory is. Its failure comes after the old file
// has already been replaced, so there is nothing left to report it against.
void sync_directory(const std::filesystem::path& directory) {
    const FileDescriptor dir(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | common_open_flags));
    if (!dir) return;
    [[maybe_unused]] const int ignored = fsync(dir.get());
}

bool write_at(int fd, std::span<const std::uint8_t> bytes, off_t offset) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = pwrite(fd, bytes.data() + done, bytes.size() - done, offset + static_cast<off_t>(done));
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        done += static_cast<std::size_t>(put);
    }
    return true;
}

std::optional<std::vector<std::uint8_t>> read_whole(int fd, off_t size) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return std::nullopt;
        done += static_cast<std::size_t>(got);
    }
    return bytes;
}

// The new bytes go to a hidden file beside the old one, which it replaces on a close that
// follows only successful writes.
class RenamingSave final : public DosStream {
public:
    RenamingSave(TemporaryFile temporary, std::filesystem::path target, mode_t final_mode,
                 std::optional<ExtendedAttributes> attributes, FreeSpace& free_space)
        : fd_(std::move(temporary.fd)),
          temporary_(std::move(temporary.path)),
          target_(std::move(target)),
          final_mode_(final_mode),
          attributes_(std::move(attributes)),
          free_space_(free_space) {}
    ~RenamingSave() override {
        if (fd_) discard();
    }
    RenamingSave(const RenamingSave&) = delete;
    RenamingSave& operator=(const RenamingSave&) = delete;

    DosReply<std::size_t> read(std::span<std::uint8_t>) override { return {0, DosError::access_denied}; }
    DosReply<std::size_t> write(std::span<const std::uint8_t> bytes) override {
        const int fd = fd_.get();
        const DosReply<std::size_t> reply = dos_write(fd, bytes, free_space_);
        if (!reply.ok() || reply.value < bytes.size()) failed_ = true;
        return reply;
    }
    DosReply<std::uint32_t> seek(std::uint32_t offset) override {
        if (lseek(fd_.get(), static_cast<off_t>(offset), SEEK_SET) == -1) {
            failed_ = true;
            return {0, DosError::invalid_handle};
        }
        return {offset};
    }
    DosError close() override {
        if (failed_ || !finish()) return discard();
        if (::close(fd_.release()) != 0 && errno != EINTR) {
            ::unlink(temporary_.c_str());
            return DosError::write_fault;
        }
        if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
            ::unlink(temporary_.c_str());
            return DosError::write_fault;
        }
        sync_directory(target_.parent_path());
        return DosError::none;
    }

private:
    // The attributes are given once more now: writing to a file takes its capabilities away.
    bool finish() {
        const int fd = fd_.get();
        if (attributes_ && !give_extended_attributes(fd, *attributes_)) return false;
        return fchmod(fd, final_mode_) == 0 && fsync(fd) == 0;
    }
    DosError discard() {
        fd_ = FileDescriptor();
        ::unlink(temporary_.c_str());
        return DosError::write_fault;
    }

    FileDescriptor fd_;
    std::filesystem::path temporary_;
    std::filesystem::path target_;
    mode_t final_mode_;
    std::optional<ExtendedAttributes> attributes_;  // nothing for a new file: it keeps its own
    FreeSpace& free_space_;
    bool failed_ = false;
};

// Where the user may write, a complete copy of the new text stays while the old file is
// rewritten: a program killed halfway leaves the file torn (new bytes, then old), and the
// next start on it names the copy. It goes beside the file as NAME.save (NAME.save.1 ...
// when taken), else into the user's state directory, made 0700 when it is not there yet.
class KeptCopy {
public:
    bool make(std::span<const std::uint8_t> text, const std::filesystem::path& target,
              const std::filesystem::path& state_directory) {
        if (keep_at(first_copy_place(target), text)) return true;
        if (state_directory.empty() || !make_private_directory(state_directory)) return false;
        return keep_at(state_copy_place(state_directory, resolved_host_path(target)), text);
    }
    // Only the copy made here goes, not a file put under its name meanwhile.
    void remove() {
        struct stat now {};
        if (name_.empty() || lstat(name_.c_str(), &now) != 0 || now.st_dev != device_ || now.st_ino != inode_) return;
        ::unlink(name_.c_str());
        name_.clear();
    }

private:
    bool keep_at(const std::filesystem::path& place, std::span<const std::uint8_t> text) {
        CopyName name(place);
        if (!write_exclusive_copy(name, text)) return false;
        struct stat info {};
        name_ = name.c_str();
        if (lstat(name_.c_str(), &info) == 0) {
            device_ = info.st_dev;
            inode_ = info.st_ino;
        }
        return true;
    }
    static bool make_private_directory(const std::filesystem::path& directory) {
        std::filesystem::path made;
        for (const std::filesystem::path& part : directory) {
            made /= part;
            if (::mkdir(made.c_str(), private_directory_mode) != 0 && errno != EEXIST) return false;
        }
        struct stat info {};
        return stat(directory.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    }

    std::filesystem::path name_;
    dev_t device_ = 0;
    ino_t inode_ = 0;
};

// The largest file the process may write, when it is limited (the size limit's signal is
// ignored, so a write beyond it fails).
std::optional<std::uint64_t> file_size_limit() {
    struct rlimit limit {};
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return std::nullopt;
    return static_cast<std::uint64_t>(limit.rlim_cur);
}

// The new bytes go over the old ones; the old file keeps its owner, group, mode, attributes
// and every name it has. The writes are gathered in memory and the file is touched only at
// the close, once the new text is known whole and its copy is on disk; a failed rewrite
// puts back the old bytes it overwrote, the old length and the times.
class RewritingSave final : public DosStream {
public:
    RewritingSave(OldFile old, std::vector<std::uint8_t> old_bytes, std::filesystem::path target,
                  std::filesystem::path state_directory, FreeSpace& free_space)
        : fd_(std::move(old.fd)),
          old_info_(old.info),
          old_bytes_(std::move(old_bytes)),
          old_attributes_(read_extended_attributes(fd_.get()).value_or(ExtendedAttributes{})),
          target_(std::move(target)),
          state_directory_(std::move(state_directory)),
          free_space_(free_space),
          room_(std::min(most_bytes_rewritten_in_place, file_size_limit().value_or(most_bytes_rewritten_in_place))) {}
    RewritingSave(const RewritingSave&) = delete;
    RewritingSave& operator=(const RewritingSave&) = delete;

    DosReply<std::size_t> read(std::span<std::uint8_t>) override { return {0, DosError::access_denied}; }
    DosReply<std::size_t> write(std::span<const std::uint8_t> bytes) override {
        // A write beyond the size limit or the free space is cut short, as the disk would.
        std::uint64_t room = room_;
        // A write of nothing sets the file's end at the file pointer.
        if (bytes.empty()) {
            if (position_ > room) {
                failed_ = true;
                return {0, DosError::write_fault};
            }
            text_.resize(position_);
            return {0};
        }
        if (free_space_) room = std::min<std::uint64_t>(room, position_ + *free_space_);
        const std::size_t allowed =
            position_ >= room ? 0 : static_cast<std::size_t>(std::min<std::uint64_t>(bytes.size(), room - position_));
        if (allowed < bytes.size()) failed_ = true;
        if (allowed == 0) return {0};
        if (text_.size() < position_ + allowed) text_.resize(position_ + allowed);
        std::copy_n(bytes.begin(), allowed, text_.begin() + static_cast<std::ptrdiff_t>(position_));
        position_ += allowed;
        if (free_space_) *free_space_ -= allowed;
        return {allowed};
    }
    DosReply<std::uint32_t> seek(std::uint32_t offset) override {
        position_ = offset;
        return {offset};
    }
    DosError close() override {
        const int fd = fd_.get();
        if (failed_ || !still_under_its_name()) return DosError::write_fault;
        KeptCopy copy;
        if (!copy.make(text_, target_, state_directory_)) return DosError::write_fault;
        const bool rewritten = write_at(fd, text_, 0) && ftruncate(fd, static_cast<off_t>(text_.size())) == 0;
        if (rewritten) restore_metadata();
        if (!rewritten || fsync(fd) != 0) {
            // A file that could not be put back keeps its copy for the next start to name.
            if (roll_back()) copy.remove();
            return DosError::write_fault;
        }
        copy.remove();
        if (::close(fd_.release()) != 0 && errno != EINTR) return DosError::write_fault;
        return DosError::none;
    }

private:
    // A file removed or replaced meanwhile would take the text where nobody finds it.
    bool still_under_its_name() const {
        struct stat now {};
        return stat(target_.c_str(), &now) == 0 && now.st_dev == old_info_.st_dev && now.st_ino == old_info_.st_ino;
    }
    // Writing takes away a file's capabilities and, unless the superuser writes, its
    // set-user-ID and set-group-ID bits; whoever may set them again does.
    void restore_metadata() {
        const int fd = fd_.get();
        restore_extended_attributes(fd, old_attributes_);
        struct stat now {};
        if (fstat(fd, &now) != 0 || (now.st_mode & permission_bits) == (old_info_.st_mode & permission_bits)) return;
        [[maybe_unused]] const int ignored = fchmod(fd, old_info_.st_mode & permission_bits);
    }
    // Only the old bytes that the new text may have overwritten go back, into blocks the
    // file held already: they neither count against the free space of a disk made small nor
    // reach beyond the size limit, which the new text kept within. Then the file is cut to
    // its old length, which never lengthens it.
    bool roll_back() {
        const int fd = fd_.get();
        const std::span<const std::uint8_t> old_bytes(old_bytes_);
        const bool restored = write_at(fd, old_bytes.first(std::min(text_.size(), old_bytes.size())), 0) &&
                              ftruncate(fd, old_info_.st_size) == 0;
        if (restored) {
            const struct timespec times[2] = {old_info_.st_atim, old_info_.st_mtim};
            [[maybe_unused]] const int ignored = futimens(fd, times);
        }
        restore_metadata();
        const bool synced = fsync(fd) == 0;
        fd_ = FileDescriptor();
        return restored && synced;
    }

    FileDescriptor fd_;
    struct stat old_info_;
    std::vector<std::uint8_t> old_bytes_;
    ExtendedAttributes old_attributes_;
    std::filesystem::path target_;
    std::filesystem::path state_directory_;
    FreeSpace& free_space_;
    const std::uint64_t room_;  // how long the file may grow: our own bound or the size limit
    std::vector<std::uint8_t> text_;  // the file as the writes leave it
    std::size_t position_ = 0;
    bool failed_ = false;
};

// The old file must be one that create could have emptied; a file we may write but not
// read is opened for writing only. Nothing when there is no old file. The links to it were
// followed already: one found now was put in its place since.
DosReply<std::optional<OldFile>> open_old_file(const std::filesystem::path& target) {
    OldFile old;
    DosReply<int> fd = open_regular(target, O_RDWR | O_NOFOLLOW, DosError::file_not_found);
    old.readable = fd.ok();
    if (fd.error == DosError::access_denied) fd = open_regular(target, O_WRONLY | O_NOFOLLOW, DosError::file_not_found);
    if (fd.error == DosError::file_not_found) return {std::nullopt};
    if (!fd.ok()) return {std::nullopt, fd.error};
    old.fd = FileDescriptor(fd.value);
    if (fstat(old.fd.get(), &old.info) != 0) return {std::nullopt, DosError::access_denied};
    return {std::move(old)};
}

DosReply<TemporaryFile> create_temporary_beside(const std::filesystem::path& target) {
    const std::filesystem::path directory = target.parent_path();
    // Named after the file, so that one left by a program killed before the rename is found
    // by the next start on that file.
    const std::string stem = unfinished_save_prefix(target) + std::to_string(getpid()) + "-";
    for (int attempt = 0; attempt < temporary_name_attempts; ++attempt) {
        std::filesystem::path temporary = directory / (stem + std::to_string(attempt) + std::string(unfinished_save_suffix));
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | common_open_flags, private_mode);
        if (fd == -1 && errno == EEXIST) continue;
        if (fd == -1) return {{}, open_error(errno, DosError::path_not_found)};
        return {{FileDescriptor(fd), std::move(temporary)}};
    }
    return {{}, DosError::access_denied};
}

// A new file that can become what the old one was: it takes the owner, group and attributes
// now, while it is empty, and the mode when the text is complete. Nothing when it cannot.
std::unique_ptr<DosStream> replacement_for(const OldFile& old, const std::filesystem::path& target,
                                           FreeSpace& free_space) {
    DosReply<TemporaryFile> temporary = create_temporary_beside(target);
    if (!temporary.ok()) return nullptr;
    const int fd = temporary.value.fd.get();
    std::optional<ExtendedAttributes> attributes = read_extended_attributes(old.fd.get());
    // An ACL taken over widens the mode; the text is still written privately.
    const bool fits = attributes && give_owner_and_group(fd, old.info.st_uid, old.info.st_gid) &&
                      give_extended_attributes(fd, *attributes) && fchmod(fd, private_mode) == 0;
    if (!fits) {
        ::unlink(temporary.value.path.c_str());
        return nullptr;
    }
    return std::make_unique<RenamingSave>(std::move(temporary.value), target, old.info.st_mode & permission_bits,
                                          std::move(attributes), free_space);
}

DosReply<std::unique_ptr<DosStream>> rewrite_in_place(OldFile old, const std::filesystem::path& target,
                                                      const std::filesystem::path& state_directory,
                                                      FreeSpace& free_space) {
    // Without its old bytes a failed save could not put the file back.
    if (!old.readable || static_cast<std::uint64_t>(old.info.st_size) > most_bytes_rewritten_in_place) return {nullptr, DosError::access_denied};
    std::optional<std::vector<std::uint8_t>> old_bytes = read_whole(old.fd.get(), old.info.st_size);
    if (!old_bytes) return {nullptr, DosError::access_denied};
    return {std::make_unique<RewritingSave>(std::move(old), std::move(*old_bytes), target, state_directory, free_space)};
}

// A file mounted over its name (as containers get /etc/hosts) cannot be renamed over: it
// can only be written where it is.
bool is_mount_point(int fd) {
    struct statx info {};
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_BASIC_STATS, &info) != 0) return false;
    return (info.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) != 0 && (info.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
}

}  // namespace

DosReply<std::unique_ptr<DosStream>> create_replacing_file(const std::filesystem::path& path,
                                                           const std::filesystem::path& state_directory,
                                                           FreeSpace& free_space) {
    const DosReply<std::filesystem::path> target = followable_target(path);
    if (!target.ok()) return {nullptr, target.error};
    return create_replacing_resolved_file(target.value, state_directory, free_space);
}

DosReply<std::unique_ptr<DosStream>> create_replacing_resolved_file(const std::filesystem::path& target,
                                                                    const std::filesystem::path& state_directory,
                                                                    FreeSpace& free_space) {
    DosReply<std::optional<OldFile>> old = open_old_file(target);
    if (!old.ok()) return {nullptr, old.error};

    if (!old.value) {
        DosReply<TemporaryFile> temporary = create_temporary_beside(target);
        if (!temporary.ok()) return {nullptr, temporary.error};
        return {std::make_unique<RenamingSave>(std::move(temporary.value), target, created_file_mode(),
                                               std::nullopt, free_space)};
    }
    if (old.value->info.st_nlink == 1 && !is_mount_point(old.value->fd.get())) {
        if (std::unique_ptr<DosStream> save = replacement_for(*old.value, target, free_space)) return {std::move(save)};
    }
    return rewrite_in_place(std::move(*old.value), target, state_directory, free_space);
}

}  // namespace wup::platform::dosfs
