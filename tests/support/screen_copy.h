// A copy of the whole screen, its 4000 bytes of characters and attributes, to compare with
// what the screen shows after an operation.
#pragma once

#include <algorithm>

#include "platform/machine.h"
#include "platform/video.h"

namespace wup::test_support {

inline platform::Video::ScreenMemory screen_of(const platform::Machine& machine) {
    platform::Video::ScreenMemory copy{};
    std::ranges::copy(machine.video().memory(), copy.begin());
    return copy;
}

}  // namespace wup::test_support
