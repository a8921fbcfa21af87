// The 8.3 names under which a directory's host entries are seen.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace wup::platform::dosfs {

// The short name of each of `sorted_host_names` (one directory's entries in byte order), at
// the same index. A host name that is an 8.3 name keeps it in upper case; every other one,
// and the later of two names that differ only in case, gets an alias: stem, ~N, extension.
// The valid names claim theirs before any alias is handed out, and the aliases of a stem
// are numbered in host name order, so the same directory always gives the same names.
// An entry left without a name (only when millions of aliases share a stem) gets "".
std::vector<std::string> short_names_for(std::span<const std::string> sorted_host_names);

}  // namespace wup::platform::dosfs
