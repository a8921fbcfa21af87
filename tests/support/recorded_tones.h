// The tones a test machine played, as a test compares them.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/test/test_machine.h"

namespace wup::test_support {

// The divisor of each tone, in the order they were played.
inline std::vector<std::uint16_t> tone_divisors(const platform::TestMachine& machine) {
    std::vector<std::uint16_t> divisors;
    for (const platform::RecordedTone& tone : machine.tones()) divisors.push_back(tone.divisor);
    return divisors;
}

}  // namespace wup::test_support
