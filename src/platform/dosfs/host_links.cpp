#include "platform/dosfs/host_links.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "platform/dosfs/host_file_io.h"

namespace wup::platform::dosfs {

namespace {

constexpr int most_link_hops = 40;

// Another user could have put a link in a shared sticky directory in place of the file the
// editor means, to have it written to a file of their choosing.
bool may_follow(const std::filesystem::path& link, const struct stat& link_info) {
    struct stat directory {};
    const std::filesystem::path parent = link.parent_path().empty() ? "." : link.parent_path();
    if (stat(parent.c_str(), &directory) != 0) return false;
    const bool shared = (directory.st_mode & S_ISVTX) != 0 && (directory.st_mode & S_IWOTH) != 0;
    return !shared || link_info.st_uid == directory.st_uid || link_info.st_uid == geteuid();
}

}  // namespace

DosReply<std::filesystem::path> followable_target(std::filesystem::path path) {
    for (int hop = 0; hop < most_link_hops; ++hop) {
        struct stat info {};
        if (lstat(path.c_str(), &info) != 0) {
            if (errno == ENOENT) return {path};
            return {{}, open_error(errno, DosError::path_not_found)};
        }
        if (!S_ISLNK(info.st_mode)) return {path};
        if (!may_follow(path, info)) return {{}, DosError::access_denied};
        std::string target(static_cast<std::size_t>(std::max<off_t>(info.st_size, 0)) + 256, '\0');
        const ssize_t length = readlink(path.c_str(), target.data(), target.size());
        if (length < 0 || static_cast<std::size_t>(length) >= target.size()) return {{}, DosError::access_denied};
        target.resize(static_cast<std::size_t>(length));
        path = path.parent_path() / std::filesystem::path(target);
    }
    return {{}, DosError::path_not_found};
}

}  // namespace wup::platform::dosfs
