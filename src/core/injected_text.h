// Simulated keystrokes that the main loop takes before the keyboard: the paste of the block
// buffer, and the time and date texts.
#pragma once

#include <array>
#include <cstdint>

namespace wup {

struct Injection {
    bool active = false;
    std::uint16_t position = 0;
};

struct InjectedText {
    Injection paste;
    std::uint8_t paste_column = 0;  // the cursor column when the paste started
    Injection time;
    Injection date;
    std::array<std::uint8_t, 8> time_text{};
    std::array<std::uint8_t, 8> date_text{};
};

}  // namespace wup
