// The terminfo strings and flags the screen writer works with, under their terminfo names,
// as plain data: read from the terminal's entry at the start (terminal_description.h), or
// written out by hand for a terminal in a test.
#pragma once

#include <string>
#include <string_view>

namespace wup::platform {

struct TerminalCapabilities {
    // Cursor motion.
    std::string cup;  // cursor address
    std::string home;  // cursor home
    std::string cr;  // carriage return
    std::string cuu1;  // cursor up
    std::string cud1;  // cursor down
    std::string cuf1;  // cursor right
    std::string cub1;  // cursor left
    std::string cuu;  // parm up cursor
    std::string cud;  // parm down cursor
    std::string cuf;  // parm right cursor
    std::string cub;  // parm left cursor
    std::string hpa;  // column address
    std::string vpa;  // row address
    // Scrolling and shifting.
    std::string csr;  // change scroll region
    std::string ind;  // scroll forward
    std::string ri;  // scroll reverse
    std::string indn;  // parm index
    std::string rin;  // parm rindex
    std::string il1;  // insert line
    std::string dl1;  // delete line
    std::string il;  // parm insert line
    std::string dl;  // parm delete line
    std::string dch1;  // delete character
    std::string dch;  // parm dch
    std::string ich1;  // insert character
    std::string ich;  // parm ich
    std::string smir;  // enter insert mode
    std::string rmir;  // exit insert mode
    // Erasing.
    std::string clear;  // clear screen
    std::string el;  // clr eol
    std::string ech;  // erase chars
    // Writing.
    std::string rep;  // repeat char
    // Attributes and colours.
    std::string sgr0;  // exit attribute mode
    std::string op;  // orig pair: the terminal's own colours
    std::string bold;  // enter bold mode
    std::string blink;  // enter blink mode
    std::string setaf;  // set a foreground
    std::string setab;  // set a background
    std::string smacs;  // enter alt charset
    std::string rmacs;  // exit alt charset
    std::string acsc;  // acs chars
    std::string enacs;  // enable acs
    // The cursor's look, the screens, the bell.
    std::string civis;  // cursor invisible
    std::string cnorm;  // cursor normal
    std::string cvvis;  // cursor visible
    std::string Ss;  // set cursor shape
    std::string smcup;  // enter ca mode
    std::string rmcup;  // exit ca mode
    std::string bel;  // bell
    // Bracketed paste (extended capabilities): pastes then come between ESC [ 200 ~ and
    // ESC [ 201 ~.
    std::string BE;  // enable bracketed paste
    std::string BD;  // disable bracketed paste
    bool am = false;  // auto right margin
    bool xenl = false;  // eat newline glitch
    bool bce = false;  // back colour erase
    bool msgr = false;  // move standout mode: the cursor may move with attributes set
    bool mir = false;  // move insert mode: the cursor may move in insert mode
    // rep repeats only ASCII characters, whatever the entry says: in tmux, which stands
    // between the editor and the terminal the entry describes.
    bool rep_ascii_only = false;
    int colors = -1;  // colours
    // The entry's size (lines, cols), for when the terminal does not tell its own.
    int entry_rows = 0;
    int entry_columns = 0;
};

// DECSCUSR 0: the terminal's own cursor shape again. (Se, where an entry has it, sets a
// shape of its own choosing: a steady block in the xterm entries.)
constexpr const char* default_cursor_shape = "\x1b[0 q";

// Two of xterm's modes, set while the editor holds the terminal: Alt sends ESC before the key
// (1036), so that Alt+letter comes as ESC and the letter instead of as a character with its
// eighth bit set, which a stock xterm sends; and alternate scroll (1007), so that the mouse
// wheel sends Up and Down on the alternate screen. The terminal's own settings are saved
// before and given back whenever the editor lets the terminal go. A terminal that does not
// know them ignores them.
constexpr const char* taking_xterm_modes = "\x1b[?1036s\x1b[?1007s\x1b[?1036h\x1b[?1007h";
constexpr const char* giving_back_xterm_modes = "\x1b[?1036r\x1b[?1007r";

// A multiplexer between the editor and the terminal, which TERM may still name: tmux
// (`in_tmux`) repeats only ASCII characters, screen (`in_screen`) none.
void allow_for_multiplexer(TerminalCapabilities& capabilities, bool in_tmux, bool in_screen);

// A parameterised string (cup, setaf, ...) with its parameters filled in, without padding;
// empty when the capability is.
std::string with_parameters(const std::string& capability, int first, int second = 0);

// A terminfo string without its padding ($<5>, $<2*/>): the bytes to send when there is
// no time to wait.
std::string without_padding(std::string_view text);

// The bytes that give the terminal back at once: normal colours and attributes, a visible
// cursor (of the terminal's own shape when `cursor_shaped`), no bracketed paste, its own
// xterm modes (for a terminal that can show the screen, one with `cup`), the normal screen,
// cleared first so that a terminal that has no alternate screen or ignores it keeps no
// picture of the editor. Nothing for an empty description.
std::string leaving_bytes(const TerminalCapabilities& capabilities, bool cursor_shaped);

}  // namespace wup::platform
