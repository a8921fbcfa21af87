// What a terminal too small for the edit screen shows instead: the size it needs, its own,
// how to go on and how to leave, in lines that fit it. A smaller terminal gets a shorter
// text; a size is never broken across lines while the terminal is wide enough for it.
#pragma once

#include <string>
#include <vector>

#include "platform/terminal/terminal_size.h"

namespace wup::platform {

// What Ctrl+C does from the notice.
enum class SmallTerminalExit {
    leaves,             // nothing is unsaved
    keeps_a_copy,       // the unsaved changes go to their emergency copies first
    leaves_without_copy,  // writing a copy failed: a second Ctrl+C leaves without one
};

// At most `size.rows` lines of at most `size.columns` characters each, in ASCII.
std::vector<std::string> small_terminal_notice(TerminalSize size, SmallTerminalExit exit);

}  // namespace wup::platform
