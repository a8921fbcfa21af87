// The calculator's data: the typed expression, its two operands and the last result.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/video.h"

namespace wup {

// An operand position that holds no character.
constexpr std::uint8_t operand_empty_mark = 0xE0;
// Eight digits fill 32 bits; the text has room for the ninth that overflows.
constexpr std::size_t operand_text_bytes = 10;
constexpr std::size_t calculator_input_bytes = 40;

// One bit per operator, in the order the operation is looked up: the lowest set bit counts.
namespace operator_bit {
constexpr std::uint8_t divide = 0x01;
constexpr std::uint8_t multiply = 0x02;
constexpr std::uint8_t add = 0x04;
constexpr std::uint8_t subtract = 0x08;
constexpr std::uint8_t bitwise_and = 0x10;
constexpr std::uint8_t bitwise_or = 0x20;
}  // namespace operator_bit

struct CalculatorState {
    // The typed characters from the field's first column; positions never typed hold 0.
    std::array<std::uint8_t, calculator_input_bytes> input{};
    // Always the cursor's distance from the field's first column.
    std::uint16_t input_length = 0;
    std::array<std::uint8_t, operand_text_bytes> first_text{};
    std::array<std::uint8_t, operand_text_bytes> second_text{};
    // The result of an operation replaces the first value.
    std::uint32_t first_value = 0;
    std::uint32_t second_value = 0;
    std::uint32_t remainder = 0;  // of the last division
    std::uint8_t operator_mask = 0;
    bool decimal_mode = false;  // the input holds a semicolon

    // As found when F10 was pressed, and given back when the calculator closes.
    platform::CursorPosition saved_cursor;
    bool saved_two_digit = false;
};

}  // namespace wup
