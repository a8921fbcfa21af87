// The 8.3 names that one DosFileSystem gives the entries of host directories.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/dosfs/directory_listing.h"

namespace wup::platform::dosfs {

// An entry is its host name in its host directory. The first listing of a directory gives
// its entries the names short_names_for gives them, so every run starts with the same names.
// From then on an entry keeps its name for as long as it exists, however the entries that
// appear later would have been numbered among it: a new entry gets the name a fresh listing
// would give it when that is free, otherwise the lowest alias number that no entry holds.
// A name whose entry has gone is free again after the first listing that no longer has the
// entry; that listing still gives it to nobody. A host entry renamed outside is a new entry.
class NameRegistry {
public:
    // The directory's entries under their names; nothing when it cannot be read.
    std::optional<DirectoryListing> list(const std::filesystem::path& directory);
    // Gives `host_name` its name now, as an entry of `directory` that is being made: a file
    // that replaces another on close exists only then.
    void name_entry(const std::filesystem::path& directory, const std::string& host_name);
    // The name of one entry of `directory`; nothing when it has none or is not there. An entry
    // of a directory not named yet whose host name is a DOS name takes that name without the
    // whole directory being listed and named, when no entry that sorts before it differs
    // from it only in case (a first listing would give it the same name).
    std::optional<std::string> name_of(const std::filesystem::path& directory, const std::string& host_name);

private:
    using Names = std::map<std::string, std::string>;  // host name -> short name

    // `sorted_host_names` is what the directory holds now.
    std::vector<DirectoryEntry> named(const std::filesystem::path& directory, std::vector<std::string> sorted_host_names);

    // By the directory's canonical host path, so that a directory reached through a link
    // gives the same names.
    std::map<std::string, Names> directories_;
};

}  // namespace wup::platform::dosfs
