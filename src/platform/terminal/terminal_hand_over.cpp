#include "platform/terminal/terminal_hand_over.h"

#include <algorithm>
#include <csignal>
#include <iterator>

#include <fcntl.h>
#include <unistd.h>

namespace wup::platform {

namespace {

bool same(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
           std::equal(std::begin(a.c_cc), std::end(a.c_cc), std::begin(b.c_cc));
}

// A shell with job control may leave another process group in the foreground; the editor
// would then be stopped at its next read.
void take_terminal_foreground() {
    const pid_t group = ::getpgrp();
    const pid_t foreground = ::tcgetpgrp(STDIN_FILENO);
    if (foreground < 0 || foreground == group) return;
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    struct sigaction old {};
    ::sigaction(SIGTTOU, &ignore, &old);
    ::tcsetpgrp(STDIN_FILENO, group);
    ::sigaction(SIGTTOU, &old, nullptr);
}

}  // namespace

termios keys_as_typed(termios modes) {
    modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ISIG | IEXTEN | ECHO | ECHONL);
    modes.c_iflag &= ~static_cast<tcflag_t>(IXON | BRKINT | PARMRK | ICRNL | INLCR | IGNCR);
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
    return modes;
}

TtyModes::TtyModes() { saved_ = ::tcgetattr(STDIN_FILENO, &modes_) == 0; }

void TtyModes::take_keys() const {
    if (!saved_) return;
    const termios keys = keys_as_typed(modes_);
    ::tcsetattr(STDIN_FILENO, TCSADRAIN, &keys);
}

void TtyModes::give_back() const {
    // Setting modes from a background job would stop the program; unchanged ones need no
    // setting.
    termios now{};
    if (!saved_ || (::tcgetattr(STDIN_FILENO, &now) == 0 && same(now, modes_))) return;
    ::tcsetattr(STDIN_FILENO, TCSADRAIN, &modes_);
}

TerminalHandOver::TerminalHandOver(TerminalScreen& screen, const TtyModes& start_modes)
    : screen_(screen), was_shown_(screen.active()) {
    editor_modes_saved_ = ::tcgetattr(STDIN_FILENO, &editor_modes_) == 0;
    if (was_shown_) screen_.suspend();
    start_modes.give_back();
    // A child reads its input blocking, whatever was set on the shared descriptor.
    input_flags_ = ::fcntl(STDIN_FILENO, F_GETFL);
    if (input_flags_ >= 0 && (input_flags_ & O_NONBLOCK) != 0) {
        ::fcntl(STDIN_FILENO, F_SETFL, input_flags_ & ~O_NONBLOCK);
    }
}

TerminalHandOver::~TerminalHandOver() {
    take_terminal_foreground();
    if (input_flags_ >= 0) ::fcntl(STDIN_FILENO, F_SETFL, input_flags_);
    if (editor_modes_saved_) {
        termios now{};
        if (::tcgetattr(STDIN_FILENO, &now) != 0 || !same(now, editor_modes_)) {
            ::tcsetattr(STDIN_FILENO, TCSADRAIN, &editor_modes_);
        }
    }
    if (was_shown_) screen_.resume();
}

}  // namespace wup::platform
