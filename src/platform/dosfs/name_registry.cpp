/*
 * Keeps one map of host names to short names per directory and brings it up to date whenever the
 * directory is listed. The public methods read the sorted host names and hand them to named, which
 * keeps the known names, finds names for newcomers and forgets what has gone. name_of can skip
 * that for a directory without a map yet. The host names must arrive sorted and without
 * duplicates, as named walks them alongside the map.
 */
#include "platform/dosfs/name_registry.h"

#include <algorithm>
#include <system_error>

#include "platform/dosfs/dos_names.h"
#include "platform/dosfs/short_names.h"

namespace wup::platform::dosfs {

namespace {

std::string directory_key(const std::filesystem::path& directory) {
    std::error_code error;
    const std::filesystem::path canonical = std::filesystem::canonical(directory, error);
    // When the path cannot be resolved, the key is its text with . and .. folded away, links
    // unresolved.
    return (error ? directory.lexically_normal() : canonical).string();
}

}  // namespace

std::optional<DirectoryListing> NameRegistry::list(const std::filesystem::path& directory) {
    std::optional<std::vector<std::string>> host_names = sorted_host_names(directory);
    if (!host_names) return std::nullopt;
    return DirectoryListing(named(directory, std::move(*host_names)));
}

std::optional<std::string> NameRegistry::name_of(const std::filesystem::path& directory,
                                                 const std::string& host_name) {
    if (const std::optional<std::string> own = as_short_name(host_name)) {
        const std::string key = directory_key(directory);
        // Once the directory has a map, another entry may already hold this name, so only the full
        // listing can answer.
        if (!directories_.contains(key) && holds_first_of_its_case(directory, host_name)) {
            directories_[key].emplace(host_name, *own);
            return own;
        }
    }
    const std::optional<DirectoryListing> listing = list(directory);
    const DirectoryEntry* entry = listing ? listing->find_host_name(host_name) : nullptr;
    if (!entry || entry->short_name.empty()) return std::nullopt;
    return entry->short_name;
}

void NameRegistry::name_entry(const std::filesystem::path& directory, const std::string& host_name) {
    std::optional<std::vector<std::string>> host_names = sorted_host_names(directory);
    if (!host_names) return;
    const auto at = std::lower_bound(host_names->begin(), host_names->end(), host_name);
    // Inserting at the lower bound keeps the order; a second copy of a present name would be taken
    // for a new entry.
    if (at == host_names->end() || *at != host_name) host_names->insert(at, host_name);
    named(directory, std::move(*host_names));
}

std::vector<DirectoryEntry> NameRegistry::named(const std::filesystem::path& directory,
                                                std::vector<std::string> sorted_host_names) {
    Names& known = directories_[directory_key(directory)];
    std::vector<DirectoryEntry> entries(sorted_host_names.size());

    // Both are in host name order: one walk tells the known entries, the new ones and the
    // ones that have gone.
    std::vector<std::size_t> new_entries;
    // Kept as iterators because their names must still be claimed below; erasing one from a map
    // leaves the others valid.
    std::vector<Names::iterator> gone;
    auto next_known = known.begin();
    for (std::size_t i = 0; i < sorted_host_names.size(); ++i) {
        while (next_known != known.end() && next_known->first < sorted_host_names[i]) gone.push_back(next_known++);
        if (next_known != known.end() && next_known->first == sorted_host_names[i]) {
            entries[i].short_name = next_known->second;
            ++next_known;
        } else {
            new_entries.push_back(i);
        }
    }
    for (; next_known != known.end(); ++next_known) gone.push_back(next_known);

    if (!new_entries.empty()) {
        // Numbered over the whole listing, so a fresh name may be taken: if "long name b.txt"
        // holds LONGNA~1.TXT, a new "long name a.txt" is offered the same name, is displaced and
        // gets LONGNA~2.TXT.
        const std::vector<std::string> fresh = short_names_for(sorted_host_names);
        // The names of the entries that have just gone are held through this listing: the
        // lookup that runs on it may be for such a name, and must not reach a newcomer.
        ShortNameClaims claims;
        for (const auto& [host_name, short_name] : known) claims.claim(short_name);
        std::vector<std::size_t> displaced;
        for (const std::size_t i : new_entries) {
            if (!fresh[i].empty() && claims.claim(fresh[i])) {
                entries[i].short_name = fresh[i];
            } else {
                displaced.push_back(i);
            }
        }
        // Comes after every newcomer has tried its fresh name, so that an alias handed out here
        // cannot take one of those.
        for (const std::size_t i : displaced) entries[i].short_name = claims.claim_alias(sorted_host_names[i]);
    }

    for (const Names::iterator entry : gone) known.erase(entry);
    for (const std::size_t i : new_entries) {
        // An entry left without a name is not recorded, so the next listing tries again.
        if (!entries[i].short_name.empty()) known.emplace(sorted_host_names[i], entries[i].short_name);
    }
    for (std::size_t i = 0; i < entries.size(); ++i) entries[i].host_name = std::move(sorted_host_names[i]);
    return entries;
}

}  // namespace wup::platform::dosfs
