// Handing the terminal to a child program and taking it back.
#pragma once

#include <termios.h>

#include "platform/terminal/terminal_screen.h"

namespace wup::platform {

// Keys one byte at a time as typed, unechoed, with no signals and no flow control; Enter
// arrives as CR. Ctrl+C, Ctrl+Z, Ctrl+D and Ctrl+\ are keys like any other.
termios keys_as_typed(termios modes);

// The tty's modes as the program found them: a child gets them, and so does the shell at
// the end.
class TtyModes {
public:
    TtyModes();  // reads them from standard input
    void give_back() const;
    // From here on the keys come as the editor reads them (see keys_as_typed), also while the
    // start-up's lines still stand on the normal screen; the output keeps the tty's own modes
    // until the edit screen takes over.
    void take_keys() const;
    const termios* modes() const { return saved_ ? &modes_ : nullptr; }

private:
    termios modes_{};
    bool saved_ = false;
};

// While it lives, the terminal is the child's: the normal screen, the tty's own modes and a
// blocking standard input. Afterwards the editor has its modes, its process group in the
// foreground and the alternate screen again (repainted at the next show).
class TerminalHandOver {
public:
    TerminalHandOver(TerminalScreen& screen, const TtyModes& start_modes);
    ~TerminalHandOver();
    TerminalHandOver(const TerminalHandOver&) = delete;
    TerminalHandOver& operator=(const TerminalHandOver&) = delete;

private:
    TerminalScreen& screen_;
    bool was_shown_;
    termios editor_modes_{};
    bool editor_modes_saved_ = false;
    int input_flags_ = -1;
};

}  // namespace wup::platform
