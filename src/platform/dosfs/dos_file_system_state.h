// The open handles and the running search of a DosFileSystem.
#pragma once

#include <memory>
#include <vector>

#include "platform/dosfs/dos_file_system.h"
#include "platform/dosfs/dos_streams.h"

namespace wup::platform {

struct DosFileSystem::OpenFile {
    // Spelled out for compilers without parenthesized aggregate initialization (clang 14).
    explicit OpenFile(std::unique_ptr<dosfs::DosStream> opened) : stream(std::move(opened)) {}

    std::unique_ptr<dosfs::DosStream> stream;
};

// Find first takes every matching entry at once; find next hands them out in order.
struct DosFileSystem::Search {
    std::vector<FindRecord> found;
    std::size_t next = 0;
};

}  // namespace wup::platform
