/*
 * Calls the beep functions on a test machine and compares the tones it recorded, as divisor and
 * tick pairs, with the expected list, so a missing, extra or misplaced tone fails.
 */
#include "core/beep.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "support/test_editor.h"

namespace wup {
namespace {

using Tones = std::vector<std::pair<std::uint16_t, std::uint16_t>>;  // divisor, ticks

Tones played(const platform::TestMachine& machine) {
    Tones tones;
    for (const platform::RecordedTone& tone : machine.tones()) tones.emplace_back(tone.divisor, tone.ticks);
    return tones;
}

TEST(Beep, each_named_beep_plays_its_tones_in_order) {
    struct Case {
        const char* name;
        void (*sound)(Editor&);
        Tones tones;
    };
    const Case cases[] = {
        {"refusal beep", refusal_beep, {{880, 2}}},
        {"margin bell", margin_bell, {{750, 1}}},
        {"error triple", error_triple, {{900, 1}, {700, 1}, {900, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new machine for each case keeps the tones of the case before out of its list.
        test_support::TestEditor t;
        c.sound(t.editor);
        EXPECT_EQ(played(t.machine), c.tones);
    }
}

TEST(Beep, a_beep_plays_the_divisor_for_the_ticks_given) {
    test_support::TestEditor t;
    beep(t.editor, 1193, 18);
    // The largest 16-bit divisor and a length of zero ticks must both be recorded unchanged.
    beep(t.editor, 0xFFFF, 0);
    EXPECT_EQ(played(t.machine), (Tones{{1193, 18}, {0xFFFF, 0}}));
}

}  // namespace
}  // namespace wup
