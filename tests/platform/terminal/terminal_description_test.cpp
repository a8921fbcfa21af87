#include "platform/terminal/terminal_description.h"

#include <gtest/gtest.h>

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace wup::platform {
namespace {

TEST(TerminalDescription, padding_is_left_out_of_a_string_sent_at_once) {
    struct Case {
        std::string terminfo;
        std::string sent;
    };
    const Case cases[] = {
        {"\x1b[m\x0f$<2>", "\x1b[m\x0f"},
        {"a$<5*/>b$<1>", "ab"},
        {"$<2>", ""},
        {"cost $5, <b>", "cost $5, <b>"},
        {"open $<3", "open $<3"},  // no end: not padding
    };
    for (const Case& c : cases) EXPECT_EQ(without_padding(c.terminfo), c.sent) << c.terminfo;
}

// TERM as it is for the time of the test; nullptr unsets it.
class TermVariable {
public:
    explicit TermVariable(const char* value) {
        if (const char* old = std::getenv("TERM")) saved_ = old;
        if (value == nullptr) unsetenv("TERM");
        else setenv("TERM", value, 1);
    }
    ~TermVariable() {
        if (saved_) setenv("TERM", saved_->c_str(), 1);
        else unsetenv("TERM");
    }

private:
    std::optional<std::string> saved_;
};

// A terminal that terminfo does not describe is told apart from one without colours.
TEST(TerminalDescription, a_terminal_type_that_terminfo_lacks_is_unknown) {
    const struct {
        const char* term;
        bool known;
        int colours;
    } cases[] = {
        {"xterm-256color", true, 256},
        {"vt100", true, -1},
        {"wup-no-such-terminal", false, -1},
        {"", false, -1},
        {nullptr, false, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.term == nullptr ? "(unset)" : c.term);
        const TermVariable term(c.term);
        const TerminalDescription description = read_terminal_description();
        EXPECT_EQ(description.known, c.known);
        EXPECT_EQ(description.colours, c.colours);
    }
}

// The entry for `name` as curses would have it set up, for the time of the test.
class TerminalEntry {
public:
    explicit TerminalEntry(const char* name) : previous_(cur_term) {
        int error = 0;
        ok_ = setupterm(name, -1, &error) == OK;
    }
    ~TerminalEntry() {
        if (ok_) del_curterm(set_curterm(previous_));
    }
    bool ok() const { return ok_; }
    std::string capability(const char* name) const {
        const char* value = tigetstr(name);
        return value == nullptr || value == reinterpret_cast<const char*>(-1) ? "" : value;
    }

private:
    TERMINAL* previous_;
    bool ok_ = false;
};

// Without an alternate screen (the Linux console, a VT100) the normal screen is the edit
// screen: it is cleared instead.
TEST(TerminalDescription, leaving_gives_the_normal_screen_and_the_cursor_of_the_terminals_own_shape_back) {
    for (const char* name : {"xterm-256color", "tmux-256color", "vt100", "linux"}) {
        SCOPED_TRACE(name);
        const TerminalEntry entry(name);
        if (!entry.ok()) continue;  // not installed here
        for (const bool shaped : {false, true}) {
            const std::string bytes = leaving_bytes(shaped);
            EXPECT_EQ(bytes.find("$<"), std::string::npos) << "padding is sent as text";
            EXPECT_EQ(bytes.find(default_cursor_shape) != std::string::npos, shaped);
            // A steady block (what Se is in the xterm entries) is never what is left behind.
            EXPECT_EQ(bytes.find("\x1b[2 q"), std::string::npos);
            const std::string rmcup = without_padding(entry.capability("rmcup"));
            if (!rmcup.empty()) {
                EXPECT_TRUE(bytes.ends_with(rmcup));
            }
            const std::string no_paste = without_padding(entry.capability("BD"));
            if (!no_paste.empty()) {
                EXPECT_NE(bytes.find(no_paste), std::string::npos) << "bracketed paste stays on";
            }
            const std::string clear = without_padding(entry.capability("clear"));
            EXPECT_EQ(bytes.find(clear) != std::string::npos, entry.capability("smcup").empty());
            EXPECT_NE(bytes.find(without_padding(entry.capability("cnorm"))), std::string::npos);
            EXPECT_TRUE(bytes.starts_with(without_padding(entry.capability("sgr0"))));
        }
    }
}

}  // namespace
}  // namespace wup::platform
