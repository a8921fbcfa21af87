// What every dialog's refusal sounds like: the refusal beep, then the message left on the
// screen for a number of clock ticks.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "platform/test/test_machine.h"

namespace wup::test_support {

// One refusal beep (divisor 880, 2 ticks, which lasts 3 ticks), then more than `pause`
// ticks more before the dialog went on.
inline void expect_refusal_with_pause(platform::TestMachine& machine, std::uint16_t pause) {
    ASSERT_EQ(machine.tones().size(), 1u);
    const platform::RecordedTone beep = machine.tones()[0];
    EXPECT_EQ(beep.divisor, 880);
    EXPECT_EQ(beep.ticks, 2);
    EXPECT_GE(machine.ticks(), beep.at_tick + 3 + pause + 1);
}

// The refusal beeps among the tones played.
inline int refusal_beeps(const platform::TestMachine& machine) {
    return static_cast<int>(std::ranges::count_if(
        machine.tones(), [](const platform::RecordedTone& tone) { return tone.divisor == 880 && tone.ticks == 2; }));
}

}  // namespace wup::test_support
