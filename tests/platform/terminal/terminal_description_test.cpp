#include "platform/terminal/terminal_description.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "term_variable.h"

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
        const TerminfoEntry entry;
        EXPECT_EQ(entry.description().known, c.known);
        EXPECT_EQ(entry.description().capabilities.colors, c.colours);
    }
}

// Each string goes to the screen writer under its own name, without the padding the entry
// asks for (a VT100's), and each flag as the entry has it.
TEST(TerminalDescription, an_entry_gives_each_string_without_its_padding_and_each_flag) {
    using Field = std::string TerminalCapabilities::*;
    struct Case {
        const char* term;
        std::vector<std::pair<Field, std::string>> strings;
        bool am, xenl, bce, msgr;
        int colours;
    };
    const Case cases[] = {
        {"vt100",
         {{&TerminalCapabilities::cup, "\x1b[%i%p1%d;%p2%dH"},
          {&TerminalCapabilities::el, "\x1b[K"},
          {&TerminalCapabilities::sgr0, "\x1b[m\x0f"},
          {&TerminalCapabilities::smacs, "\x0e"},
          {&TerminalCapabilities::enacs, "\x1b(B\x1b)0"},
          {&TerminalCapabilities::smcup, ""},
          {&TerminalCapabilities::rep, ""},
          {&TerminalCapabilities::setaf, ""}},
         true, true, false, true, -1},
        {"linux",
         {{&TerminalCapabilities::ich1, "\x1b[@"},
          {&TerminalCapabilities::ich, "\x1b[%p1%d@"},
          {&TerminalCapabilities::dch1, "\x1b[P"},
          {&TerminalCapabilities::setaf, "\x1b[3%p1%dm"},
          {&TerminalCapabilities::op, "\x1b[39;49m"},
          {&TerminalCapabilities::enacs, "\x1b)0"},
          {&TerminalCapabilities::smcup, ""}},
         true, true, true, true, 8},
        {"xterm-256color",
         {{&TerminalCapabilities::cuu, "\x1b[%p1%dA"},
          {&TerminalCapabilities::cud, "\x1b[%p1%dB"},
          {&TerminalCapabilities::hpa, "\x1b[%i%p1%dG"},
          {&TerminalCapabilities::vpa, "\x1b[%i%p1%dd"},
          {&TerminalCapabilities::sgr0, "\x1b(B\x1b[m"},
          {&TerminalCapabilities::smcup, "\x1b[?1049h\x1b[22;0;0t"},
          {&TerminalCapabilities::smir, "\x1b[4h"},
          {&TerminalCapabilities::rmir, "\x1b[4l"},
          {&TerminalCapabilities::rep, "%p1%c\x1b[%p2%{1}%-%db"},
          {&TerminalCapabilities::ich1, ""}},
         true, true, true, true, 256},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.term);
        const TermVariable term(c.term);
        const TerminfoEntry entry;
        if (!entry.description().known) continue;  // not installed here
        const TerminalCapabilities& got = entry.description().capabilities;
        for (std::size_t i = 0; i < c.strings.size(); ++i) {
            EXPECT_EQ(got.*c.strings[i].first, c.strings[i].second) << "string " << i;
        }
        EXPECT_EQ(got.am, c.am);
        EXPECT_EQ(got.xenl, c.xenl);
        EXPECT_EQ(got.bce, c.bce);
        EXPECT_EQ(got.msgr, c.msgr);
        EXPECT_EQ(got.colors, c.colours);
    }
}

// Without an alternate screen (the Linux console, a VT100), or where the terminal ignores the
// one its entry offers (GNU screen), the normal screen is the edit screen: it is cleared
// before the alternate screen is left.
TEST(TerminalDescription, leaving_gives_the_normal_screen_and_the_cursor_of_the_terminals_own_shape_back) {
    for (const char* name : {"xterm-256color", "tmux-256color", "screen", "vt100", "linux"}) {
        SCOPED_TRACE(name);
        const TermVariable term(name);
        const TerminfoEntry entry;
        if (!entry.description().known) continue;  // not installed here
        const TerminalCapabilities& c = entry.description().capabilities;
        for (const bool shaped : {false, true}) {
            const std::string bytes = leaving_bytes(c, shaped);
            EXPECT_EQ(bytes.find("$<"), std::string::npos) << "padding is sent as text";
            EXPECT_EQ(bytes.find(default_cursor_shape) != std::string::npos, shaped);
            // A steady block (what Se is in the xterm entries) is never what is left behind.
            EXPECT_EQ(bytes.find("\x1b[2 q"), std::string::npos);
            if (!c.rmcup.empty()) {
                EXPECT_TRUE(bytes.ends_with(c.rmcup));
            }
            if (!c.BD.empty()) {
                EXPECT_NE(bytes.find(c.BD), std::string::npos) << "bracketed paste stays on";
            }
            const std::size_t cleared = bytes.find(c.clear);
            ASSERT_NE(cleared, std::string::npos);
            if (!c.rmcup.empty()) {
                EXPECT_LT(cleared, bytes.rfind(c.rmcup));
            }
            EXPECT_NE(bytes.find(c.cnorm), std::string::npos);
            EXPECT_NE(bytes.find(giving_back_xterm_modes), std::string::npos) << "Alt and the wheel stay the editor's";
            // Insert mode, where an update cut short left it on, goes first.
            EXPECT_TRUE(bytes.starts_with(c.rmir + c.sgr0));
        }
    }
}

}  // namespace
}  // namespace wup::platform
