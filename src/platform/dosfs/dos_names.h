// DOS file names: the characters a name may hold, the 8.3 form, and wildcard matching as
// DOS does it on the name and extension fields of a file control block.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace wup::platform::dosfs {

// The name and extension of an 8.3 name may hold only these (letters in upper case):
// A-Z 0-9 ! # $ % & ' ( ) - @ ^ _ ` { } ~
bool is_short_name_character(char c);

char upper_ascii(char c);
std::string upper_ascii(std::string_view text);

// `name` in upper case when it already is an 8.3 name: a stem of 1 to 8 characters and an
// optional extension of 1 to 3, all of them characters a DOS name may hold.
std::optional<std::string> as_short_name(std::string_view name);

bool has_wildcards(std::string_view name);

// Both \ and / separate the components of a path, as in the DOS file system.
inline bool is_path_separator(char c) { return c == '\\' || c == '/'; }
// Whether `path` begins with a drive: a letter and a colon (C:).
inline bool starts_with_drive(std::string_view path) {
    return path.size() >= 2 && path[1] == ':' &&
           ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

// Whether `short_name` (an 8.3 name) matches the search `pattern`. Both are laid out as the
// 8-character name and 3-character extension fields, blank padded: a * fills the rest of its
// field with ?, and a ? matches any character or the padding. So *.* matches every name,
// * only names without an extension, and A?.TXT both A.TXT and AB.TXT.
bool wildcard_matches(std::string_view pattern, std::string_view short_name);

// Whether `name` (code page 437) may become the name of a new file: not empty, not made of
// dots and blanks alone, and free of control characters, wildcards and < > | " , :
bool is_valid_new_name(std::string_view name);

// The device names that DOS finds in every directory (no extension, any case).
enum class DosDevice { none, printer, nul };
DosDevice device_named(std::string_view name);

}  // namespace wup::platform::dosfs
