// What a file is besides its bytes, for a new file that takes an old one's place: its owner,
// its group and its extended attributes (on Linux a file's POSIX ACLs are among them).
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace wup::platform::dosfs {

struct ExtendedAttribute {
    std::string name;
    std::string value;
    friend bool operator==(const ExtendedAttribute&, const ExtendedAttribute&) = default;
};
using ExtendedAttributes = std::vector<ExtendedAttribute>;

// Every extended attribute of the open file; none on a file system without them. Nothing
// when one of them cannot be read.
std::optional<ExtendedAttributes> read_extended_attributes(int fd);
// Gives the open file exactly `attributes`: each is set, any other it has is removed. False
// when the file cannot take one of them or lose one it has.
bool give_extended_attributes(int fd, const ExtendedAttributes& attributes);
// Puts back, as far as the caller may, those of `attributes` that the open file lost or that
// changed since.
void restore_extended_attributes(int fd, const ExtendedAttributes& attributes);
// False when the caller may not give the open file this owner and group.
bool give_owner_and_group(int fd, uid_t owner, gid_t group);
// The permission bits of a file created with mode 0666: what the umask leaves of them.
mode_t created_file_mode();

}  // namespace wup::platform::dosfs
