/*
 * Walks a DOS path from the root or the current directory and turns each directory on the way into
 * its host name. The walk keeps a stack of host names: a name pushes, .. pops, and the host path
 * is rebuilt from the stack when it is needed. The last component is set aside before the walk and
 * stays as typed; the methods of the result interpret it later from the stack and listing that the
 * walk leaves behind.
 */
#include "platform/dosfs/dos_path.h"

#include "platform/dosfs/host_names.h"

namespace wup::platform::dosfs {

namespace {

bool is_separator(char c) { return c == '\\' || c == '/'; }

// The host name of the entry `dos_name` in a directory. A directory that cannot be listed
// (searchable but not readable) can still be entered by a name in its exact host case.
std::optional<std::string> entry_in(const std::filesystem::path& host_directory,
                                    const std::optional<DirectoryListing>& listing, std::string_view dos_name) {
    if (dos_name.empty()) return std::nullopt;
    if (listing) {
        const DirectoryEntry* entry = listing->find(dos_name);
        if (!entry) return std::nullopt;
        return entry->host_name;
    }
    std::string host_name = host_name_from_dos(dos_name);
    // With no listing to search, the status call is what shows that the entry exists.
    if (!entry_status(host_directory, host_name)) return std::nullopt;
    return host_name;
}

}  // namespace

std::filesystem::path host_path_below(const std::filesystem::path& root, const std::vector<std::string>& names) {
    std::filesystem::path path = root;
    for (const std::string& name : names) path /= name;
    return path;
}

std::vector<std::string> ResolvedPath::named_directory() const {
    std::vector<std::string> names = directory;
    // The stack ends at the directory that holds the last component, so .. drops one more name and
    // . drops none. At the root there is nothing to drop.
    if (last == ".." && !names.empty()) names.pop_back();
    return names;
}

std::optional<std::string> ResolvedPath::existing_entry() const {
    if (names_directory()) return std::nullopt;
    return entry_in(host_directory, listing, last);
}

DosReply<ResolvedPath> resolve_dos_path(const std::filesystem::path& root, const std::vector<std::string>& current,
                                        std::string_view text, NameRegistry& names) {
    text = text.substr(0, text.find('\0'));
    DosReply<ResolvedPath> reply;
    if (text.size() >= 2 && text[1] == ':') {
        if (text[0] != 'C' && text[0] != 'c') return {{}, DosError::path_not_found};
        text.remove_prefix(2);
    }
    ResolvedPath& path = reply.value;
    if (!text.empty() && is_separator(text.front())) {
        text.remove_prefix(1);
    } else {
        path.directory = current;
    }

    std::vector<std::string_view> components;
    for (;;) {
        std::size_t end = 0;
        while (end < text.size() && !is_separator(text[end])) ++end;
        components.push_back(text.substr(0, end));
        if (end == text.size()) break;
        text.remove_prefix(end + 1);
    }
    path.last = components.back();
    components.pop_back();

    for (const std::string_view component : components) {
        if (component.empty()) return {{}, DosError::path_not_found};
        if (component == ".") continue;
        if (component == "..") {
            if (!path.directory.empty()) path.directory.pop_back();
            continue;
        }
        const std::filesystem::path here = host_path_below(root, path.directory);
        const std::optional<std::string> name = entry_in(here, names.list(here), component);
        if (!name) return {{}, DosError::path_not_found};
        const std::optional<EntryStatus> status = entry_status(here, *name);
        if (!status || status->kind != EntryKind::directory) return {{}, DosError::path_not_found};
        path.directory.push_back(*name);
    }

    path.host_directory = host_path_below(root, path.directory);
    path.listing = names.list(path.host_directory);
    if (!path.listing) {
        // A directory that exists but cannot be listed is still usable by exact names.
        std::error_code error;
        // When the path has no directories of its own, the loop has checked nothing, so this is
        // where a vanished current directory is noticed. The overload with an error code returns
        // false on failure instead of throwing.
        if (!std::filesystem::is_directory(path.host_directory, error)) return {{}, DosError::path_not_found};
    }
    return reply;
}

}  // namespace wup::platform::dosfs
