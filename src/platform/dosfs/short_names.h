// The 8.3 names under which a directory's host entries are seen.
#pragma once

#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace wup::platform::dosfs {

// The short name of each of `sorted_host_names` (one directory's entries in byte order), at
// the same index. A host name that is an 8.3 name keeps it in upper case; every other one,
// and the later of two names that differ only in case, gets an alias: stem, ~N, extension.
// The valid names claim theirs before any alias is handed out, and the aliases of a stem
// are numbered in host name order, so the same directory always gives the same names.
// An entry left without a name (only when millions of aliases share a stem) gets "".
std::vector<std::string> short_names_for(std::span<const std::string> sorted_host_names);

// The 8.3 names taken in one directory, from which aliases are handed out.
class ShortNameClaims {
public:
    // Takes `name`; false when it was already taken.
    bool claim(const std::string& name);
    // Takes and returns the alias of `host_name` with the lowest number that no taken name
    // holds; "" when every number is taken.
    std::string claim_alias(std::string_view host_name);

private:
    std::set<std::string> taken_;
    // For each stem, the lowest number that may still be free: every alias of a lower one is
    // taken, so a directory of many similar names does not walk through them all again.
    std::map<std::string, unsigned> next_number_;
};

}  // namespace wup::platform::dosfs
