#include "platform/terminal/terminal_description.h"

#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/terminal/terminfo_keys.h"

// Last: it defines a macro for every capability name (tab, lines, ...).
#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>

namespace wup::platform {

namespace {

std::optional<std::string> string_capability(const char* name) {
    const char* value = tigetstr(name);
    // tigetstr gives a null pointer for an absent capability and -1 for a name that is not
    // a string capability.
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return std::nullopt;
    return std::string(value);
}

// No terminal this program meets needs its delays; they would only cost bytes.
std::string text(const char* name) { return without_padding(string_capability(name).value_or("")); }

bool flag(const char* name) { return tigetflag(name) > 0; }

TerminalCapabilities current_capabilities() {
    TerminalCapabilities c;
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
    c.smir = text("smir");
    c.rmir = text("rmir");
    c.clear = text("clear");
    c.el = text("el");
    c.ech = text("ech");
    c.rep = text("rep");
    c.sgr0 = text("sgr0");
    c.op = text("op");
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
    c.mir = flag("mir");
    c.colors = tigetnum("colors");
    c.entry_rows = tigetnum("lines");
    c.entry_columns = tigetnum("cols");
    return c;
}

}  // namespace

TerminfoEntry::TerminfoEntry() : previous_(cur_term) {
    int error = 0;
    const bool loaded = setupterm(nullptr, STDOUT_FILENO, &error) == OK;
    // 1: an entry of a hardcopy terminal, which is known, though it shows nothing.
    description_.known = loaded || error == 1;
    if (cur_term != previous_) loaded_ = cur_term;
    if (!loaded) {
        // What a refused entry left loaded is of no use.
        if (loaded_ != nullptr) del_curterm(set_curterm(previous_));
        loaded_ = nullptr;
        return;
    }
    description_.capabilities = current_capabilities();
    allow_for_multiplexer(description_.capabilities, std::getenv("TMUX") != nullptr, std::getenv("STY") != nullptr);
    description_.keys = key_sequences_from([](const std::string& name) { return string_capability(name.c_str()); });
}

TerminfoEntry::~TerminfoEntry() {
    if (loaded_ == nullptr) return;
    if (cur_term == loaded_) set_curterm(previous_);
    del_curterm(loaded_);
}

}  // namespace wup::platform
