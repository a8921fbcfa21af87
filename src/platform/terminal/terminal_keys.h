// The key sequences of the terminal that TERM names, read from its terminfo entry.
#pragma once

#include <vector>

#include "platform/terminal/key_decoder.h"

namespace wup::platform {

// Loads the entry only for as long as the reading takes, so that curses later starts on
// the screen from a clean slate. Empty when TERM names no known terminal.
std::vector<KeySequence> current_terminal_key_sequences();

}  // namespace wup::platform
