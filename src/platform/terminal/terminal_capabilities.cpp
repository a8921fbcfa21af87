/*
 * Turns terminfo strings into bytes ready to send, drops what a multiplexer cannot repeat, and
 * joins the parting sequence from whichever capabilities are present, since an absent one is an
 * empty string and adds nothing.
 */
#include "platform/terminal/terminal_capabilities.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>

namespace wup::platform {

std::string with_parameters(const std::string& capability, int first, int second) {
    if (capability.empty()) return {};
    const char* text = tiparm(capability.c_str(), first, second);
    // The library may reuse its result buffer at the next call, so the text is copied out here.
    return text == nullptr ? std::string() : without_padding(text);
}

void allow_for_multiplexer(TerminalCapabilities& capabilities, bool in_tmux, bool in_screen) {
    if (in_screen) capabilities.rep.clear();
    if (in_tmux) capabilities.rep_ascii_only = true;
}

std::string without_padding(std::string_view text) {
    std::string bytes;
    while (!text.empty()) {
        if (text.starts_with("$<")) {
            // An unclosed "$<" is kept as ordinary bytes: "a$<5>b" gives "ab", but "a$<5" stays
            // whole.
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

std::string leaving_bytes(const TerminalCapabilities& c, bool cursor_shaped) {
    // An update cut short may have left the terminal in insert mode.
    std::string bytes = c.rmir + c.sgr0 + c.op;
    // Comes after the colour reset, because a terminal with bce erases in the current background
    // colour.
    bytes += c.clear;
    bytes += c.cnorm;
    if (cursor_shaped) bytes += default_cursor_shape;
    bytes += c.BD;
    if (!c.cup.empty()) bytes += giving_back_xterm_modes;
    bytes += c.rmcup;
    return bytes;
}

}  // namespace wup::platform
