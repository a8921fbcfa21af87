/*
 * Reads the terminal's terminfo entry and builds or sends the strings that control the terminal.
 * read_terminal_description works on an entry of its own and puts the previous one back, while
 * leaving_bytes needs a current entry to be set up already.
 */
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
    if (setupterm(nullptr, STDOUT_FILENO, &error) != OK) {
        // 1: an entry of a hardcopy terminal, which is known, though it shows nothing.
        description.known = error == 1;
        return description;
    }
    description.known = true;
    description.colours = tigetnum("colors");
    description.set_cursor_shape = string_capability("Ss");
    // set_curterm makes the previous entry current and returns the one just read, which
    // del_curterm frees; tigetnum and tigetstr have to come before this.
    del_curterm(set_curterm(previous));
    return description;
}

void send_terminal_string(const std::string& text) {
    if (text.empty()) return;
    // The 1 is the number of lines affected, by which tputs scales proportional padding.
    tputs(text.c_str(), 1, putchar);
    std::fflush(stdout);
}

std::string without_padding(std::string_view text) {
    std::string bytes;
    while (!text.empty()) {
        // "ab$<5>c" gives "abc"; a "$<" with no '>' after it is kept as ordinary bytes.
        if (text.starts_with("$<")) {
            if (const std::size_t end = text.find('>'); end != std::string_view::npos) {
                text.remove_prefix(end + 1);
                continue;
            }
        }
        bytes.push_back(text.front());
        text.remove_prefix(1);
    }
    return bytes;
}

std::string leaving_bytes(bool cursor_shaped) {
    if (cur_term == nullptr) return {};
    std::string bytes;
    for (const char* name : {"sgr0", "op"}) bytes += without_padding(string_capability(name));
    // Colours are reset before the clear, since a terminal with back colour erase would fill the
    // screen with the current background.
    if (string_capability("smcup").empty()) bytes += without_padding(string_capability("clear"));
    bytes += without_padding(string_capability("cnorm"));
    if (cursor_shaped) bytes += default_cursor_shape;
    bytes += without_padding(string_capability("BD"));
    bytes += without_padding(string_capability("rmcup"));
    return bytes;
}

}  // namespace wup::platform
