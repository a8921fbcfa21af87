// What the terminal's terminfo description (from TERM) says about showing the screen,
// read before curses starts so that the machine knows whether it has a colour display.
#pragma once

#include <string>
#include <string_view>

namespace wup::platform {

struct TerminalDescription {
    bool known = false;  // the terminfo database has an entry for TERM
    int colours = -1;    // the "colors" number; negative when the entry has none
    std::string set_cursor_shape;  // Ss (DECSCUSR), empty when the terminal has none
};

// DECSCUSR 0: the terminal's own cursor shape again. (Se, where an entry has it, sets a
// shape of its own choosing: a steady block in the xterm entries.)
constexpr const char* default_cursor_shape = "\x1b[0 q";

// Reads the entry into a terminfo TERMINAL of its own and frees it again, so that curses
// starts from a clean slate later.
TerminalDescription read_terminal_description();

// Sends a terminfo string (with its padding) to standard output at once.
void send_terminal_string(const std::string& text);

// A terminfo string without its padding ($<5>, $<2*/>): the bytes to send when there is
// no time to wait.
std::string without_padding(std::string_view text);

// The bytes that give the terminal back at once, from the entry curses has set up: normal
// colours and attributes, a visible cursor (of the terminal's own shape when `cursor_shaped`),
// no bracketed paste, the normal screen, or a cleared one when the terminal has no alternate screen. Empty when
// curses has no entry.
std::string leaving_bytes(bool cursor_shaped);

}  // namespace wup::platform
