// Symbolic links on the way to a file the editor writes: a save's file or the printer file.
#pragma once

#include <filesystem>

#include "platform/dos_types.h"

namespace wup::platform::dosfs {

// The file that a chain of symbolic links from `path` ends at (which need not exist yet).
// A link in a sticky directory that anyone may write is followed only when it is the
// directory owner's or ours, as the kernel follows links there; another user's is
// access_denied. Whoever then opens the name must not follow a link found there now (open
// it with O_NOFOLLOW): one may have been put in its place since.
DosReply<std::filesystem::path> followable_target(std::filesystem::path path);

}  // namespace wup::platform::dosfs
