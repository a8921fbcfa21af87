// A DOS path, resolved against drive C: to the host directory it leads to.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_types.h"
#include "platform/dosfs/directory_listing.h"
#include "platform/dosfs/name_registry.h"

namespace wup::platform::dosfs {

// The directories of a DOS path have been found on the host; its last component has only
// been looked up, since it may name something that is still to be made.
struct ResolvedPath {
    std::vector<std::string> directory;  // host names from the root to the last component's directory
    std::filesystem::path host_directory;
    std::string last;                         // as given, code page 437; empty after a trailing separator
    std::optional<DirectoryListing> listing;  // nothing when the directory cannot be read

    // "." and ".." as the last component name a directory rather than an entry in one.
    bool names_directory() const { return last == "." || last == ".."; }
    // The host names of the directory that "." or ".." names.
    std::vector<std::string> named_directory() const;
    // The host name of the existing entry that the last component names, if there is one.
    std::optional<std::string> existing_entry() const;
};

// The host path of a directory given by its host names below the root.
std::filesystem::path host_path_below(const std::filesystem::path& root, const std::vector<std::string>& names);

// `text` is cut at its first NUL, as DOS reads an ASCIIZ name. Both \ and / separate
// components; an optional drive must be C:; a path that does not start with a separator
// starts in `current`; .. never climbs above the root. Every directory on the way must exist:
// otherwise the reply is path_not_found. Every directory on the way is listed through `names`.
DosReply<ResolvedPath> resolve_dos_path(const std::filesystem::path& root, const std::vector<std::string>& current,
                                        std::string_view text, NameRegistry& names);

}  // namespace wup::platform::dosfs
