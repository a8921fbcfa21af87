/*
 * Copies the terminfo entry that ncurses holds as current into plain strings, flags and numbers.
 * An entry has to be set up first, by set_up_terminfo or by curses; without one
 * current_terminal_capabilities returns the struct's defaults. Strings lose their padding on the
 * way, and with_parameters later fills in the parameters of such a copy.
 */
#include "platform/terminal/terminal_capabilities.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>
#include <unistd.h>

#include "platform/terminal/terminal_description.h"

namespace wup::platform {

namespace {

// tigetstr answers null for an absent capability and (char*)-1 for a name that is no string
// capability; both become an empty string, so callers have one case to test.
std::string text(const char* name) {
    const char* value = tigetstr(name);
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
    // No terminal this program meets needs its delays; they would only cost bytes.
    return without_padding(value);
}

// The answer is 0 for an absent flag and -1 for a name that is no boolean capability, so only a
// positive one counts.
bool flag(const char* name) { return tigetflag(name) > 0; }

}  // namespace

bool set_up_terminfo() {
    int error = 0;
    // Given an error pointer, setupterm returns its failure instead of printing a message and
    // ending the program.
    return setupterm(nullptr, STDOUT_FILENO, &error) == OK;
}

std::string with_parameters(const std::string& capability, int first, int second) {
    if (capability.empty()) return {};
    const char* text = tiparm(capability.c_str(), first, second);
    return text == nullptr ? std::string() : without_padding(text);
}

TerminalCapabilities current_terminal_capabilities() {
    TerminalCapabilities c;
    if (cur_term == nullptr) return c;
    c.cup = text("cup");
    c.home = text("home");
    c.cr = text("cr");
    c.cuu1 = text("cuu1");
    c.cud1 = text("cud1");
    c.cuf1 = text("cuf1");
    c.cub1 = text("cub1");
    c.cuu = text("cuu");
    c.cud = text("cud");
    c.cuf = text("cuf");
    c.cub = text("cub");
    c.hpa = text("hpa");
    c.vpa = text("vpa");
    c.csr = text("csr");
    c.ind = text("ind");
    c.ri = text("ri");
    c.indn = text("indn");
    c.rin = text("rin");
    c.il1 = text("il1");
    c.dl1 = text("dl1");
    c.il = text("il");
    c.dl = text("dl");
    c.dch1 = text("dch1");
    c.dch = text("dch");
    c.ich1 = text("ich1");
    c.ich = text("ich");
    c.clear = text("clear");
    c.el = text("el");
    c.ech = text("ech");
    c.sgr0 = text("sgr0");
    c.bold = text("bold");
    c.blink = text("blink");
    c.setaf = text("setaf");
    c.setab = text("setab");
    c.smacs = text("smacs");
    c.rmacs = text("rmacs");
    c.acsc = text("acsc");
    c.enacs = text("enacs");
    c.civis = text("civis");
    c.cnorm = text("cnorm");
    c.cvvis = text("cvvis");
    c.Ss = text("Ss");
    c.smcup = text("smcup");
    c.rmcup = text("rmcup");
    c.bel = text("bel");
    c.BE = text("BE");
    c.BD = text("BD");
    c.am = flag("am");
    c.xenl = flag("xenl");
    c.bce = flag("bce");
    c.msgr = flag("msgr");
    // A number the entry lacks comes back negative, so the rows and columns below can be -1 rather
    // than their default 0.
    c.colors = tigetnum("colors");
    c.entry_rows = tigetnum("lines");
    c.entry_columns = tigetnum("cols");
    return c;
}

}  // namespace wup::platform
