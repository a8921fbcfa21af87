// A terminal for the tests of what the screen writer sends: the capabilities of a few
// terminals written out by hand, and libvterm to replay the bytes and show the result.
#pragma once

#include <vterm.h>

#include <memory>
#include <string>
#include <string_view>

#include "platform/codepage437.h"
#include "platform/terminal/colour_map.h"
#include "platform/terminal/terminal_capabilities.h"
#include "platform/terminal/terminal_size.h"
#include "platform/video.h"

namespace wup::platform {

// The xterm-256color entry, written out so that no terminfo database is needed.
inline TerminalCapabilities xterm_256() {
    TerminalCapabilities c;
    c.cup = "\x1b[%i%p1%d;%p2%dH";
    c.home = "\x1b[H";
    c.cr = "\r";
    c.cuu1 = "\x1b[A";
    c.cud1 = "\n";
    c.cuf1 = "\x1b[C";
    c.cub1 = "\b";
    c.cuu = "\x1b[%p1%dA";
    c.cud = "\x1b[%p1%dB";
    c.cuf = "\x1b[%p1%dC";
    c.cub = "\x1b[%p1%dD";
    c.hpa = "\x1b[%i%p1%dG";
    c.vpa = "\x1b[%i%p1%dd";
    c.csr = "\x1b[%i%p1%d;%p2%dr";
    c.ind = "\n";
    c.ri = "\x1bM";
    c.indn = "\x1b[%p1%dS";
    c.rin = "\x1b[%p1%dT";
    c.il1 = "\x1b[L";
    c.dl1 = "\x1b[M";
    c.il = "\x1b[%p1%dL";
    c.dl = "\x1b[%p1%dM";
    c.dch1 = "\x1b[P";
    c.dch = "\x1b[%p1%dP";
    c.ich = "\x1b[%p1%d@";
    c.smir = "\x1b[4h";
    c.rmir = "\x1b[4l";
    c.clear = "\x1b[H\x1b[2J";
    c.el = "\x1b[K";
    c.ech = "\x1b[%p1%dX";
    c.sgr0 = "\x1b(B\x1b[m";
    c.bold = "\x1b[1m";
    c.blink = "\x1b[5m";
    c.setaf = "\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m";
    c.setab = "\x1b[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m";
    c.smacs = "\x1b(0";
    c.rmacs = "\x1b(B";
    c.acsc = "``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";
    c.civis = "\x1b[?25l";
    c.cnorm = "\x1b[?12l\x1b[?25h";
    c.cvvis = "\x1b[?12;25h";
    c.Ss = "\x1b[%p1%d q";
    c.bel = "\a";
    c.am = c.xenl = c.bce = c.msgr = c.mir = true;
    c.colors = 256;
    return c;
}

// A terminal that can only place the cursor and write: every change is written out.
inline TerminalCapabilities plain_terminal() {
    TerminalCapabilities c;
    const TerminalCapabilities x = xterm_256();
    c.cup = x.cup;
    c.cr = x.cr;
    c.clear = x.clear;
    c.sgr0 = "\x1b[m";
    c.bold = x.bold;
    c.blink = x.blink;
    c.setaf = "\x1b[3%p1%dm";
    c.setab = "\x1b[4%p1%dm";
    c.am = true;
    c.colors = 8;
    return c;
}

// The same without a scroll region or character shifts, but with lines to insert and delete.
inline TerminalCapabilities lines_only() {
    TerminalCapabilities c = xterm_256();
    c.csr = c.ind = c.ri = c.indn = c.rin = c.dch = c.dch1 = c.ich = c.ich1 = "";
    return c;
}

// The same with the counted forms of inserting and deleting characters only.
inline TerminalCapabilities counted_shifts_only() {
    TerminalCapabilities c = xterm_256();
    c.dch1 = c.ich1 = "";
    return c;
}

// The same without insert mode, or with one that must be left before the cursor moves.
inline TerminalCapabilities without_insert_mode() {
    TerminalCapabilities c = xterm_256();
    c.smir = c.rmir = "";
    return c;
}
inline TerminalCapabilities insert_mode_left_to_move() {
    TerminalCapabilities c = xterm_256();
    c.mir = false;
    return c;
}

// The same with ECMA-48's repeat of the character before (REP), as xterm's entry has it.
inline TerminalCapabilities with_rep(TerminalCapabilities c) {
    c.rep = "%p1%c\x1b[%p2%{1}%-%db";
    return c;
}

// A terminal emulator that takes the writer's bytes and shows what a terminal would.
class Emulator {
public:
    explicit Emulator(bool utf8 = true, int rows = screen_rows, int columns = screen_columns)
        : vterm_(vterm_new(rows, columns), vterm_free), rows_(rows), columns_(columns) {
        vterm_set_utf8(vterm_.get(), utf8 ? 1 : 0);
        screen_ = vterm_obtain_screen(vterm_.get());
        vterm_screen_reset(screen_, 1);
    }
    void resize(int rows, int columns = screen_columns) {
        vterm_set_size(vterm_.get(), rows, columns);
        rows_ = rows;
        columns_ = columns;
    }
    void feed(std::string_view bytes) { vterm_input_write(vterm_.get(), bytes.data(), bytes.size()); }

    struct Cell {
        char32_t character;
        int foreground;  // palette index, -1 the default
        int background;
    };
    Cell cell(int row, int column) const {
        VTermScreenCell cell{};
        vterm_screen_get_cell(screen_, VTermPos{row, column}, &cell);
        auto index = [](const VTermColor& colour, bool foreground) {
            if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour)) return -1;
            return VTERM_COLOR_IS_INDEXED(&colour) ? static_cast<int>(colour.indexed.idx) : -2;
        };
        const char32_t character = cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
        return {character, index(cell.fg, true), index(cell.bg, false)};
    }
    CursorPosition cursor() const {
        VTermPos position{};
        vterm_state_get_cursorpos(vterm_obtain_state(vterm_.get()), &position);
        return {static_cast<std::uint8_t>(position.row), static_cast<std::uint8_t>(position.col)};
    }

    // Where the emulator shows something else than the first rows of `screen` (in UTF-8, at
    // `depth`), or "". A terminal that would scroll when its last cell is written keeps that
    // cell as it was. The screen's top left cell stands at `origin`; `shown_rows` of it show
    // (all the terminal has, when 0).
    std::string difference(const Video::ScreenMemory& screen, ColourDepth depth, bool last_cell = true,
                           TerminalPosition origin = {}, int shown_rows = 0) const {
        const AttributeTable colours = attribute_table(depth);
        const int rows = shown_rows > 0 ? shown_rows : rows_;
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < screen_columns; ++column) {
                if (!last_cell && origin.row + row == rows_ - 1 && origin.column + column == columns_ - 1) continue;
                const std::size_t at = cell_offset(row, column);
                const Cell shown = cell(origin.row + row, origin.column + column);
                const TerminalAttribute& want = colours[screen[at + 1]];
                const bool blank = screen[at] == ' ' || screen[at] == 0x00;  // both show as a blank
                if (shown.character != cp437_to_unicode(screen[at]) || shown.background != want.background ||
                    (!blank && shown.foreground != want.foreground)) {
                    return "row " + std::to_string(row) + " column " + std::to_string(column) + ": shows U+" +
                           std::to_string(shown.character) + " " + std::to_string(shown.foreground) + "/" +
                           std::to_string(shown.background) + ", wanted U+" +
                           std::to_string(cp437_to_unicode(screen[at])) + " " + std::to_string(want.foreground) +
                           "/" + std::to_string(want.background);
                }
            }
        }
        return "";
    }

    // The first cell outside the `rows` x 80 cells at `origin` that is not a blank of the
    // PC's black (at `depth`), or "". The last cell is passed over as in difference().
    std::string border_difference(TerminalPosition origin, int rows, ColourDepth depth, bool last_cell = true) const {
        const int black = attribute_table(depth)[0x00].background;
        for (int row = 0; row < rows_; ++row) {
            for (int column = 0; column < columns_; ++column) {
                const bool inside = row >= origin.row && row < origin.row + rows && column >= origin.column &&
                                    column < origin.column + screen_columns;
                if (inside || (!last_cell && row == rows_ - 1 && column == columns_ - 1)) continue;
                const Cell shown = cell(row, column);
                if (shown.character != U' ' || shown.background != black) {
                    return "row " + std::to_string(row) + " column " + std::to_string(column) + ": shows U+" +
                           std::to_string(shown.character) + " on " + std::to_string(shown.background);
                }
            }
        }
        return "";
    }

private:
    std::unique_ptr<VTerm, void (*)(VTerm*)> vterm_;
    VTermScreen* screen_ = nullptr;
    int rows_;
    int columns_;
};

}  // namespace wup::platform
