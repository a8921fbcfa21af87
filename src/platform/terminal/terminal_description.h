// What the terminal's terminfo description (from TERM) says about showing the screen,
// read before curses starts so that the machine knows whether it has a colour display.
#pragma once

#include <string>

namespace wup::platform {

struct TerminalDescription {
    int colours = -1;    // the "colors" number; negative when the entry has none
    std::string set_cursor_shape;    // Ss (DECSCUSR), empty when the terminal has none
    std::string reset_cursor_shape;  // Se
};

// Reads the entry into a terminfo TERMINAL of its own and frees it again, so that curses
// starts from a clean slate later.
TerminalDescription read_terminal_description();

// Sends a terminfo string (with its padding) to standard output at once.
void send_terminal_string(const std::string& text);

}  // namespace wup::platform
