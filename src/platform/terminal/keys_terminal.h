// Where the keys come from: standard input when it is a terminal. When it is not (`echo hi |
// wup`, a file, /dev/null), its bytes are not the user's keys: the controlling terminal
// takes its place, for the editor and for the programs it starts.
#pragma once

#include <optional>
#include <string>

namespace wup::platform {

// The controlling terminal of the process, whatever its name.
constexpr const char* controlling_terminal = "/dev/tty";

// Leaves `input` as it is when it is a terminal; otherwise puts the terminal `terminal`
// names in its place. Returns the line to say when there is no terminal to read keys from.
std::optional<std::string> take_keys_from_terminal(int input, const char* terminal = controlling_terminal);

}  // namespace wup::platform
