// What tells a host file from any other and shows whether it changed.
#pragma once

#include <cstdint>

namespace wup::platform {

// Which file a host file is and the state it is in: its size and modification time (to the
// nanosecond, so that a change within the same second shows), and the device and inode that
// tell it from another file put under its name.
struct FileIdentity {
    std::uint64_t size = 0;
    std::int64_t modified_seconds = 0;
    std::int64_t modified_nanoseconds = 0;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool same_file(const FileIdentity& other) const { return device == other.device && inode == other.inode; }
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

}  // namespace wup::platform
