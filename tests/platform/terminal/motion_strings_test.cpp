/*
 * Checks the strings MotionStrings builds to insert and delete characters, using an xterm's
 * capabilities and copies with some entries cleared or replaced. One character should need no
 * count, several should use the counted form, and singles are repeated where no counted form is
 * left.
 */
#include "platform/terminal/motion_strings.h"

#include <gtest/gtest.h>

#include <string>

#include "emulated_terminal.h"

namespace wup::platform {
namespace {

TEST(MotionStrings, characters_are_inserted_and_deleted_in_the_shortest_form) {
    const TerminalCapabilities xterm = xterm_256();
    TerminalCapabilities singles_only = xterm;
    singles_only.ich.clear();
    singles_only.dch.clear();
    singles_only.ich1 = "\x1b[@";
    TerminalCapabilities counted_only = xterm;
    // Without dch1 a single delete has to come from dch, whose count of 1 can go because CSI P
    // defaults to one.
    counted_only.dch1.clear();
    // A counted form that is not the standard one keeps its count.
    TerminalCapabilities other_form = xterm;
    other_form.dch1.clear();
    // The tail after @ makes this form non-standard, so for one character %p1%d still writes its
    // 1.
    other_form.ich = "\x1b[%p1%d@\x1b[A";
    other_form.dch = "\x1b[%p1%dp";
    struct Case {
        const char* name;
        const TerminalCapabilities& capabilities;
        int count;
        std::string insert, remove;
    };
    const Case cases[] = {
        {"one on an xterm: no count", xterm, 1, "\x1b[@", "\x1b[P"},
        {"two on an xterm", xterm, 2, "\x1b[2@", "\x1b[2P"},
        {"three, singles only", singles_only, 3, "\x1b[@\x1b[@\x1b[@", "\x1b[P\x1b[P\x1b[P"},
        {"one, counted forms only", counted_only, 1, "\x1b[@", "\x1b[P"},
        {"one in another form", other_form, 1, "\x1b[1@\x1b[A", "\x1b[1p"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MotionStrings motions(c.capabilities, screen_rows, screen_columns);
        EXPECT_EQ(motions.insert_chars(c.count), c.insert);
        EXPECT_EQ(motions.delete_chars(c.count), c.remove);
    }
}

}  // namespace
}  // namespace wup::platform
