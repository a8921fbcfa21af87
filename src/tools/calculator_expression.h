// Reading and working out the calculator's expression: two unsigned 32-bit operands in
// hexadecimal, or in decimal when a semicolon was typed, and one operator.
#pragma once

#include <array>
#include <cstdint>

#include "core/number_fields.h"
#include "tools/calculator_state.h"

namespace wup {

enum class Calculation {
    result,                  // the result is in the first value (and the remainder)
    invalid_format,          // empty input, or a character the expression cannot hold
    invalid_decimal_format,  // a letter digit in decimal mode
    overflow,                // more than 8 digits, or the operation does not fit 32 bits
};

// Clears the expression, its operands, the result and the number text field.
void reset_expression(CalculatorState& calculator, NumberFields& numbers);

// Reads the input's first input_length characters into the operands and carries out the
// operation. Decimal operands go through the number text field. The checks run character by
// character, so the first bad character decides the outcome.
Calculation evaluate_expression(CalculatorState& calculator, NumberFields& numbers);

// The last expression divided: its remainder is shown beside the quotient.
constexpr bool is_division(const CalculatorState& calculator) {
    return (calculator.operator_mask & -calculator.operator_mask) == operator_bit::divide;
}

// The result in hexadecimal as the panel shows it: upper case, leading pairs of zeros left
// out but two digits kept, so 2, 4, 6 or 8 digits.
struct HexText {
    std::array<std::uint8_t, 8> digits{};
    std::uint8_t length = 0;
};
HexText hex_text(std::uint32_t value);

// The low 16 bits as four groups of four binary digits with "_" between the second and the
// third: 17 characters.
std::array<std::uint8_t, 17> bit_pattern_text(std::uint32_t value);

}  // namespace wup
