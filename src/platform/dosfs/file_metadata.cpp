#include "platform/dosfs/file_metadata.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <string>
#include <string_view>

#include "platform/dosfs/host_file_io.h"

namespace wup::platform::dosfs {

namespace {

bool unsupported(int error) { return error == ENOTSUP || error == ENOSYS; }

// The names of the open file's attributes; an empty list where the file system has none.
std::optional<std::vector<std::string>> attribute_names(int fd) {
    std::string list;
    for (;;) {
        const ssize_t size = flistxattr(fd, nullptr, 0);
        if (size < 0) {
            if (unsupported(errno)) return std::vector<std::string>{};
            return std::nullopt;
        }
        list.resize(static_cast<std::size_t>(size));
        const ssize_t got = flistxattr(fd, list.data(), list.size());
        if (got >= 0) {
            list.resize(static_cast<std::size_t>(got));
            break;
        }
        if (errno != ERANGE) return std::nullopt;  // ERANGE: the list grew meanwhile
    }
    std::vector<std::string> names;
    for (std::size_t start = 0; start < list.size();) {
        const std::size_t end = list.find('\0', start);
        const std::size_t stop = end == std::string::npos ? list.size() : end;
        if (stop > start) names.push_back(list.substr(start, stop - start));
        start = stop + 1;
    }
    return names;
}

std::optional<std::string> attribute_value(int fd, const std::string& name) {
    std::string value;
    for (;;) {
        const ssize_t size = fgetxattr(fd, name.c_str(), nullptr, 0);
        if (size < 0) return std::nullopt;
        value.resize(static_cast<std::size_t>(size));
        const ssize_t got = fgetxattr(fd, name.c_str(), value.data(), value.size());
        if (got >= 0) {
            value.resize(static_cast<std::size_t>(got));
            return value;
        }
        if (errno != ERANGE) return std::nullopt;
    }
}

// The umask as the kernel reports it, which leaves the process's own untouched. Read with
// plain descriptors: a file stream would bring in the whole locale machinery of the C++
// runtime, a few hundred kilobytes of resident pages for one line of text.
std::optional<mode_t> reported_umask() {
    const int fd = open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string status;
    char chunk[1024];
    for (;;) {
        const ssize_t got = read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        status.append(chunk, static_cast<std::size_t>(got));
    }
    close(fd);
    constexpr std::string_view label = "\nUmask:";
    const std::size_t at = ("\n" + status).find(label);
    if (at == std::string::npos) return std::nullopt;
    const char* digits = status.data() + at + label.size() - 1;
    const char* const end = status.data() + status.size();
    while (digits < end && (*digits == ' ' || *digits == '\t')) ++digits;
    unsigned value = 0;
    const auto [stop, error] = std::from_chars(digits, end, value, 8);
    if (error != std::errc{} || stop == digits) return std::nullopt;
    return static_cast<mode_t>(value);
}

}  // namespace

std::optional<ExtendedAttributes> read_extended_attributes(int fd) {
    const std::optional<std::vector<std::string>> names = attribute_names(fd);
    if (!names) return std::nullopt;
    ExtendedAttributes attributes;
    for (const std::string& name : *names) {
        std::optional<std::string> value = attribute_value(fd, name);
        if (!value) return std::nullopt;
        attributes.push_back({name, std::move(*value)});
    }
    return attributes;
}

bool give_extended_attributes(int fd, const ExtendedAttributes& attributes) {
    // A new file may have been given attributes of its own, such as the ACL its directory
    // hands down; they are not the old file's.
    const std::optional<std::vector<std::string>> present = attribute_names(fd);
    if (!present) return false;
    for (const std::string& name : *present) {
        const bool kept = std::ranges::any_of(attributes, [&](const ExtendedAttribute& a) { return a.name == name; });
        if (!kept && fremovexattr(fd, name.c_str()) != 0 && errno != ENODATA) return false;
    }
    for (const ExtendedAttribute& attribute : attributes) {
        if (fsetxattr(fd, attribute.name.c_str(), attribute.value.data(), attribute.value.size(), 0) != 0) return false;
    }
    return true;
}

void restore_extended_attributes(int fd, const ExtendedAttributes& attributes) {
    for (const ExtendedAttribute& attribute : attributes) {
        if (attribute_value(fd, attribute.name) == attribute.value) continue;
        [[maybe_unused]] const int ignored =
            fsetxattr(fd, attribute.name.c_str(), attribute.value.data(), attribute.value.size(), 0);
    }
}

bool give_owner_and_group(int fd, uid_t owner, gid_t group) {
    struct stat info {};
    if (fstat(fd, &info) != 0) return false;
    if (info.st_uid == owner && info.st_gid == group) return true;
    return fchown(fd, owner, group) == 0;
}

mode_t created_file_mode() {
    std::optional<mode_t> mask = reported_umask();
    if (!mask) {
        // Without /proc the umask can only be read by setting it; the editor has one thread.
        mask = umask(022);
        umask(*mask);
    }
    return new_file_mode & ~*mask;
}

}  // namespace wup::platform::dosfs
