#include "platform/terminal/terminal_screen.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstring>

#include "platform/terminal/cell_glyph.h"
#include "platform/terminal/colour_pairs.h"
#include "platform/terminal/cursor_style.h"
#include "platform/terminal/screen_diff.h"
#include "platform/terminal/terminal_description.h"

namespace wup::platform {

bool fits_screen(TerminalSize size) { return size.rows >= screen_rows && size.columns >= screen_columns; }

std::string small_terminal_notice(TerminalSize size) {
    return "WUP needs a terminal of at least " + std::to_string(screen_columns) + " x " +
           std::to_string(screen_rows) + "; this one is " + std::to_string(size.columns) + " x " +
           std::to_string(size.rows) + ".";
}

namespace {

// Everything the screen keeps between calls.
struct ScreenState {
    // From the terminal's description, read before curses starts.
    ColourDepth depth = ColourDepth::none;
    bool utf8 = false;
    std::string set_cursor_shape;  // Ss, empty when the terminal has none
    std::string leaving_bytes;
    TerminalSize size;

    // Curses, from the first show() on.
    SCREEN* screen = nullptr;
    bool start_tried = false;
    bool active = false;
    ColourDepth shown_depth = ColourDepth::none;  // none as well when curses refused colours
    std::optional<ColourPairs> pairs;
    ScreenDiff diff;
    bool repaint_all = true;
    bool resize_pending = false;
    std::optional<TerminalSize> notice_shown_for;
    std::optional<CursorStyle> cursor_sent;
    CursorPosition cursor_position_sent;
    bool cursor_shape_changed = false;  // Ss was sent: DECSCUSR 0 gives the terminal its own back
};

void read_description(ScreenState& state) {
    const TerminalDescription description = read_terminal_description();
    state.depth = colour_depth_for(description.colours);
    state.set_cursor_shape = description.set_cursor_shape;
}

std::optional<TerminalSize> query_size() {
    for (const int fd : {STDOUT_FILENO, STDIN_FILENO}) {
        winsize window{};
        if (ioctl(fd, TIOCGWINSZ, &window) == 0 && window.ws_row > 0 && window.ws_col > 0) {
            return TerminalSize{window.ws_row, window.ws_col};
        }
    }
    return std::nullopt;
}

const cchar_t* wide_line_glyph(LineGlyph line) {
    switch (line) {
    case LineGlyph::hline: return WACS_HLINE;
    case LineGlyph::vline: return WACS_VLINE;
    case LineGlyph::ulcorner: return WACS_ULCORNER;
    case LineGlyph::urcorner: return WACS_URCORNER;
    case LineGlyph::llcorner: return WACS_LLCORNER;
    case LineGlyph::lrcorner: return WACS_LRCORNER;
    case LineGlyph::ltee: return WACS_LTEE;
    case LineGlyph::rtee: return WACS_RTEE;
    case LineGlyph::btee: return WACS_BTEE;
    case LineGlyph::ttee: return WACS_TTEE;
    case LineGlyph::plus: return WACS_PLUS;
    case LineGlyph::board: return WACS_BOARD;
    case LineGlyph::ckboard: return WACS_CKBOARD;
    case LineGlyph::block: return WACS_BLOCK;
    case LineGlyph::uarrow: return WACS_UARROW;
    case LineGlyph::darrow: return WACS_DARROW;
    case LineGlyph::larrow: return WACS_LARROW;
    case LineGlyph::rarrow: return WACS_RARROW;
    }
    return WACS_HLINE;
}

int colour_pair(ScreenState& state, const TerminalAttribute& colours) {
    if (!state.pairs) return 0;
    const ColourPairs::Pair pair = state.pairs->pair_for(colours.foreground, colours.background);
    if (pair.fresh && init_extended_pair(pair.number, colours.foreground, colours.background) != OK) return 0;
    return pair.number;
}

void put_cell(ScreenState& state, int row, int column, CharacterCell cell) {
    const TerminalAttribute colours = terminal_attribute(cell.attribute, state.shown_depth);
    attr_t attributes = A_NORMAL;
    if (colours.bold) attributes |= A_BOLD;
    if (colours.blink) attributes |= A_BLINK;
    int pair = colour_pair(state, colours);

    const CellGlyph glyph = cell_glyph(cell.character, state.utf8);
    wchar_t text[CCHARW_MAX + 1] = {};
    if (glyph.kind == CellGlyph::Kind::line_drawing) {
        // Curses knows whether the terminal has the piece (then it is a character of the
        // alternate set) or which ASCII character stands in for it.
        attr_t piece_attributes = A_NORMAL;
        short piece_pair = 0;
        getcchar(wide_line_glyph(glyph.line), text, &piece_attributes, &piece_pair, nullptr);
        attributes |= piece_attributes & A_ALTCHARSET;
    } else {
        text[0] = static_cast<wchar_t>(glyph.character);
    }
    cchar_t shown{};
    setcchar(&shown, text, attributes, 0, &pair);
    // The bottom right cell of a terminal of exactly 80 x 25 reports an error because the
    // cursor cannot move on, but the cell is written.
    mvwadd_wch(stdscr, row, column, &shown);
}

bool start_curses(ScreenState& state) {
    if (state.start_tried) return state.screen != nullptr;
    state.start_tried = true;
    std::fflush(stdout);  // what was written before goes to the normal screen
    state.screen = newterm(nullptr, stdout, stdin);
    if (state.screen == nullptr) return false;
    raw();
    noecho();
    nonl();
    keypad(stdscr, FALSE);
    intrflush(stdscr, FALSE);
    // Input is read elsewhere; curses must not cut an update short because keys wait.
    typeahead(-1);
    if (state.depth != ColourDepth::none && has_colors() && start_color() == OK) {
        state.shown_depth = state.depth;
        state.pairs.emplace(COLOR_PAIRS);
    }
    state.leaving_bytes = leaving_bytes(!state.set_cursor_shape.empty());
    state.active = true;
    state.repaint_all = true;
    if (const auto size = query_size()) state.size = *size;
    else state.size = {LINES, COLS};
    state.resize_pending = state.size != TerminalSize{LINES, COLS};
    return true;
}

void apply_cursor(ScreenState& state, CursorStyle style) {
    const CursorOutput output = cursor_output(style, !state.set_cursor_shape.empty());
    curs_set(output.visibility);
    if (output.shape_parameter) {
        if (const char* text = tiparm(state.set_cursor_shape.c_str(), *output.shape_parameter)) {
            send_terminal_string(text);
            state.cursor_shape_changed = true;
        }
    }
    state.cursor_sent = style;
}

void give_cursor_back(ScreenState& state) {
    if (state.cursor_shape_changed) send_terminal_string(default_cursor_shape);
    state.cursor_shape_changed = false;
    state.cursor_sent.reset();
}

void apply_pending_resize(ScreenState& state) {
    if (!state.resize_pending) return;
    resize_term(state.size.rows, state.size.columns);
    state.resize_pending = false;
    state.repaint_all = true;
}

bool show_notice(ScreenState& state) {
    if (state.notice_shown_for == state.size) return false;
    werase(stdscr);
    mvwaddnstr(stdscr, 0, 0, small_terminal_notice(state.size).c_str(), state.size.columns);
    wnoutrefresh(stdscr);
    doupdate();
    apply_cursor(state, CursorStyle::hidden);
    state.notice_shown_for = state.size;
    state.repaint_all = true;
    return false;
}

}  // namespace

struct TerminalScreen::State : ScreenState {};

TerminalScreen::TerminalScreen() : state_(std::make_unique<State>()) {
    // Curses shows wide characters only once the locale's character set is set; a program
    // that set a locale of its own keeps it.
    const char* locale = std::setlocale(LC_CTYPE, nullptr);
    if (locale == nullptr || std::strcmp(locale, "C") == 0 || std::strcmp(locale, "POSIX") == 0) {
        std::setlocale(LC_CTYPE, "");
    }
    state_->utf8 = is_utf8_codeset(nl_langinfo(CODESET));
    read_description(*state_);
    if (const auto size = query_size()) state_->size = *size;
}

TerminalScreen::~TerminalScreen() {
    State& state = *state_;
    if (state.screen == nullptr) return;
    if (state.active) {
        give_cursor_back(state);
        endwin();
    }
    delscreen(state.screen);
}

bool TerminalScreen::shows_colour() const { return state_->depth != ColourDepth::none; }
ColourDepth TerminalScreen::colour_depth() const { return state_->depth; }
bool TerminalScreen::utf8() const { return state_->utf8; }
TerminalSize TerminalScreen::size() const { return state_->size; }
bool TerminalScreen::active() const { return state_->active; }
const std::string& TerminalScreen::leaving_bytes() const { return state_->leaving_bytes; }

bool TerminalScreen::show(const Video& video) {
    State& state = *state_;
    if (!start_curses(state)) return false;
    if (!state.active) resume();
    apply_pending_resize(state);
    if (!fits_screen(state.size)) return show_notice(state);

    if (state.repaint_all) {
        werase(stdscr);
        clearok(curscr, TRUE);
        state.diff.invalidate();
        state.cursor_sent.reset();
        state.notice_shown_for.reset();
        state.repaint_all = false;
    }
    const std::vector<CellChange> changes = state.diff.changes(video.memory());
    for (const CellChange& change : changes) put_cell(state, change.row, change.column, change.cell);

    const CursorPosition position = video.cursor_position();
    const CursorStyle style = cursor_style(video.cursor_shape(), position);
    const bool cursor_moved = style != CursorStyle::hidden && position != state.cursor_position_sent;
    if (changes.empty() && !cursor_moved && state.cursor_sent == style) return true;

    if (style != CursorStyle::hidden) {
        wmove(stdscr, position.row, position.column);
        state.cursor_position_sent = position;
    }
    wnoutrefresh(stdscr);
    doupdate();
    if (state.cursor_sent != style) apply_cursor(state, style);
    return true;
}

void TerminalScreen::resized() {
    State& state = *state_;
    const auto size = query_size();
    if (!size) return;
    state.size = *size;
    state.resize_pending = true;
    state.repaint_all = true;
    if (state.active) apply_pending_resize(state);
}

void TerminalScreen::bell() {
    if (state_->active) {
        beep();
        return;
    }
    std::fputc('\a', stdout);
    std::fflush(stdout);
}

void TerminalScreen::suspend() {
    State& state = *state_;
    if (!state.active) return;
    give_cursor_back(state);
    def_prog_mode();
    endwin();
    state.active = false;
}

void TerminalScreen::resume() {
    State& state = *state_;
    if (state.screen == nullptr || state.active) return;
    reset_prog_mode();
    state.active = true;
    apply_pending_resize(state);
    // Back on the alternate screen, cleared; the next show() sends every cell.
    werase(stdscr);
    clearok(curscr, TRUE);
    wnoutrefresh(stdscr);
    doupdate();
    state.diff.invalidate();
    state.cursor_sent.reset();
    state.notice_shown_for.reset();
    state.repaint_all = false;
}

}  // namespace wup::platform
