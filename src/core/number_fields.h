// The number conversion fields shared by the redraw, the status line and the calculator.
#pragma once

#include <array>
#include <cstdint>

namespace wup {

struct NumberFields {
    std::array<std::uint8_t, 8> number_text{};
    std::int32_t number_value = 0;
    std::array<std::uint8_t, 10> decimal_text{};
    std::uint16_t decimal_length = 0;
    bool two_digit = false;
};

}  // namespace wup
