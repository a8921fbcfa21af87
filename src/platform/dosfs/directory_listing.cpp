/*
 * Reads host directories and looks up DOS names among entries already named. The free functions
 * ask the host at each call and keep nothing, while the lookups of a listing see only the entries
 * it was built with. sorted_host_names gives the byte order that the binary search in
 * find_host_name depends on.
 */
#include "platform/dosfs/directory_listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "platform/dos_types.h"
#include "platform/dosfs/dos_names.h"
#include "platform/dosfs/host_names.h"

namespace wup::platform::dosfs {

namespace {

// unique_ptr calls this only for a non-null pointer, so a failed opendir never reaches closedir.
struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

}  // namespace

std::optional<std::vector<std::string>> sorted_host_names(const std::filesystem::path& directory) {
    const std::unique_ptr<DIR, DirCloser> dir(opendir(directory.c_str()));
    if (!dir) return std::nullopt;
    std::vector<std::string> names;
    for (;;) {
        // readdir returns null both at the end and on an error; only an errno cleared beforehand
        // tells them apart. An error gives nothing rather than a partial list.
        errno = 0;
        const dirent* entry = readdir(dir.get());
        if (!entry) {
            if (errno != 0) return std::nullopt;
            break;
        }
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool holds_first_of_its_case(const std::filesystem::path& directory, std::string_view host_name) {
    const std::unique_ptr<DIR, DirCloser> dir(opendir(directory.c_str()));
    if (!dir) return false;
    bool held = false;
    for (;;) {
        errno = 0;
        const dirent* entry = readdir(dir.get());
        if (!entry) return errno == 0 && held;
        const std::string_view name = entry->d_name;
        // Entries come in no set order, so finding the name does not end the pass. With `README`
        // and `readme` both present, `readme` gives false, because 'R' (52h) sorts before 'r'
        // (72h), and `README` gives true.
        if (name == host_name) {
            held = true;
        } else if (name.size() == host_name.size() && name < host_name &&
                   std::equal(name.begin(), name.end(), host_name.begin(),
                              [](char a, char b) { return upper_ascii(a) == upper_ascii(b); })) {
            return false;
        }
    }
}

const DirectoryEntry* DirectoryListing::find_host_name(std::string_view host_name) const {
    const auto at = std::lower_bound(entries_.begin(), entries_.end(), host_name,
                                     [](const DirectoryEntry& entry, std::string_view name) { return entry.host_name < name; });
    // lower_bound gives the first name not less than the one sought, which may be a different one.
    return at != entries_.end() && at->host_name == host_name ? &*at : nullptr;
}

const DirectoryEntry* DirectoryListing::find_short_name(std::string_view short_name) const {
    for (const DirectoryEntry& entry : entries_) {
        if (!entry.short_name.empty() && entry.short_name == short_name) return &entry;
    }
    return nullptr;
}

const DirectoryEntry* DirectoryListing::find(std::string_view dos_name) const {
    if (dos_name.empty()) return nullptr;
    if (as_short_name(dos_name) == dos_name) {
        if (const DirectoryEntry* named = find_short_name(dos_name)) return named;
    }
    const std::string host_name = host_name_from_dos(dos_name);
    if (const DirectoryEntry* exact = find_host_name(host_name)) return exact;
    const std::u32string folded = folded_name(host_name);
    // The entries are in host name order, so the first match here is the same at each call on this
    // listing.
    for (const DirectoryEntry& entry : entries_) {
        if (folded_name(entry.host_name) == folded) return &entry;
    }
    // Reached by a short name typed in small letters: `letter~1.txt` finds the entry named
    // `LETTER~1.TXT`.
    return find_short_name(upper_ascii(dos_name));
}

std::optional<EntryStatus> entry_status(const std::filesystem::path& directory, const std::string& host_name) {
    const std::filesystem::path path = directory / host_name;
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return std::nullopt;
    EntryStatus status;
    if (S_ISDIR(info.st_mode)) {
        status.kind = EntryKind::directory;
        status.attribute = attribute::directory;
    } else {
        status.kind = S_ISREG(info.st_mode) ? EntryKind::file : EntryKind::other;
        status.attribute = attribute::archive;
        // A directory carries no read-only bit: the load dialog takes only an entry of
        // exactly 10h for a directory, and most host directories are not ours to write.
        if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) status.attribute |= attribute::read_only;
        // The size is capped, not cut to 32 bits: a file of 5 GB reports 0FFFFFFFFh, where a plain
        // cast would give 1 GB.
        constexpr std::uint64_t largest_size = 0xFFFFFFFF;
        const auto size = static_cast<std::uint64_t>(std::max<off_t>(info.st_size, 0));
        status.size = static_cast<std::uint32_t>(std::min(size, largest_size));
    }
    // This holds for directories too: one whose name starts with a dot gets 12h, not the exact
    // 10h.
    if (!host_name.empty() && host_name.front() == '.') status.attribute |= attribute::hidden;
    return status;
}

std::optional<FileIdentity> regular_file_identity(const std::filesystem::path& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    return FileIdentity{static_cast<std::uint64_t>(std::max<off_t>(info.st_size, 0)), info.st_mtim.tv_sec,
                        info.st_mtim.tv_nsec, static_cast<std::uint64_t>(info.st_dev),
                        static_cast<std::uint64_t>(info.st_ino)};
}

}  // namespace wup::platform::dosfs
