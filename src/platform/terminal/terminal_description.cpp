#include "platform/terminal/terminal_description.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <cstdio>

namespace wup::platform {

namespace {

std::string string_capability(const char* name) {
    const char* value = tigetstr(name);
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
    return value;
}

}  // namespace

TerminalDescription read_terminal_description() {
    TerminalDescription description;
    TERMINAL* const previous = cur_term;
    int error = 0;
    if (setupterm(nullptr, STDOUT_FILENO, &error) != OK) return description;
    description.colours = tigetnum("colors");
    description.set_cursor_shape = string_capability("Ss");
    description.reset_cursor_shape = string_capability("Se");
    del_curterm(set_curterm(previous));
    return description;
}

void send_terminal_string(const std::string& text) {
    if (text.empty()) return;
    tputs(text.c_str(), 1, putchar);
    std::fflush(stdout);
}

}  // namespace wup::platform
