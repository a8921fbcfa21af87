#include "tools/calculator_expression.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "core/number_conversion.h"

namespace wup {

namespace {

constexpr std::uint8_t decimal_marker = ';';
// Eight hexadecimal digits fill 32 bits; a ninth is an overflow.
constexpr std::size_t operand_digits = 8;

// The operator characters in the order of their mask bits.
constexpr std::string_view operator_characters = "/*+-&@";

constexpr std::string_view hex_digit_characters = "0123456789ABCDEF";

// The position in the operator list becomes the bit: '+' stands at index 2 and gives mask 4. The
// list and the operator_bit constants must therefore change together.
std::optional<std::uint8_t> operator_mask_of(std::uint8_t character) {
    const std::size_t at = operator_characters.find(static_cast<char>(character));
    if (at == std::string_view::npos) return std::nullopt;
    return static_cast<std::uint8_t>(1u << at);
}

std::optional<std::uint8_t> hex_digit_value(std::uint8_t character) {
    if (character >= '0' && character <= '9') return static_cast<std::uint8_t>(character - '0');
    if (character >= 'A' && character <= 'F') return static_cast<std::uint8_t>(character - 'A' + 10);
    if (character >= 'a' && character <= 'f') return static_cast<std::uint8_t>(character - 'a' + 10);
    return std::nullopt;
}

bool is_decimal_digit(std::uint8_t character) { return character >= '0' && character <= '9'; }

using OperandText = std::array<std::uint8_t, operand_text_bytes>;

// The characters stand from the first position on, up to the first empty one.
std::uint32_t hex_value(const OperandText& text) {
    std::uint32_t value = 0;
    // Stopping after eight digits keeps the value within 32 bits; "1F" gives 1 * 16 + 15 = 31.
    for (std::size_t i = 0; i < operand_digits && text[i] != operand_empty_mark; ++i) {
        value = value * 16 + hex_digit_value(text[i]).value_or(0);
    }
    return value;
}

std::uint32_t decimal_value(const OperandText& text, NumberFields& numbers) {
    // The copy takes the whole width of number_text, empty marks included, so an operand text must
    // be at least that long.
    std::copy_n(text.begin(), numbers.number_text.size(), numbers.number_text.begin());
    text_to_number(numbers);
    // Eight decimal digits at most: never negative.
    return static_cast<std::uint32_t>(numbers.number_value);
}

// Carries out the operation on the two values; false when it overflows.
bool operate(CalculatorState& calculator) {
    const std::uint32_t first = calculator.first_value;
    const std::uint32_t second = calculator.second_value;
    const std::uint8_t mask = calculator.operator_mask;
    // Without an operator the first value stays as it is, so a single number is simply converted
    // between the bases.
    if (mask == 0) return true;
    // Keeps the lowest set bit only, the same choice is_division makes, so the remainder is shown
    // exactly when the division branch is taken.
    const std::uint8_t lowest = static_cast<std::uint8_t>(mask & -mask);
    std::uint64_t result = 0;
    switch (lowest) {
        case operator_bit::divide:
            // A zero divisor is reported to the user as an overflow.
            if (second == 0) return false;
            calculator.remainder = first % second;
            result = first / second;
            break;
        // A product with a zero operand is 0; only a product beyond 32 bits overflows.
        case operator_bit::multiply: result = std::uint64_t{first} * second; break;
        case operator_bit::add: result = std::uint64_t{first} + second; break;
        case operator_bit::subtract:
            // Values are unsigned, so a difference below zero counts as an overflow: 3-5 fails.
            if (second > first) return false;
            result = first - second;
            break;
        case operator_bit::bitwise_and: result = first & second; break;
        case operator_bit::bitwise_or: result = first | second; break;
        default: return true;
    }
    // The 64-bit result still holds the carry: FFFFFFFF+1 gives 100000000h and is refused before
    // the first value is overwritten.
    if (result > UINT32_MAX) return false;
    calculator.first_value = static_cast<std::uint32_t>(result);
    return true;
}

}  // namespace

void reset_expression(CalculatorState& calculator, NumberFields& numbers) {
    calculator.input.fill(0);
    calculator.input_length = 0;
    calculator.first_text.fill(operand_empty_mark);
    calculator.second_text.fill(operand_empty_mark);
    calculator.first_value = 0;
    calculator.second_value = 0;
    calculator.remainder = 0;
    calculator.operator_mask = 0;
    calculator.decimal_mode = false;
    numbers.number_text.fill(0);
}

Calculation evaluate_expression(CalculatorState& calculator, NumberFields& numbers) {
    const std::size_t length = std::min<std::size_t>(calculator.input_length, calculator.input.size());
    if (length == 0) return Calculation::invalid_format;
    const auto typed = std::span(calculator.input).first(length);
    // The marker is looked for before any digit is read, because it comes after the digits it
    // governs. Reading stops at it, so whatever follows is ignored.
    calculator.decimal_mode = std::ranges::find(typed, decimal_marker) != typed.end();

    OperandText* operand = &calculator.first_text;
    std::size_t position = 0;
    for (const std::uint8_t character : typed) {
        if (character == decimal_marker) break;
        if (const auto mask = operator_mask_of(character)) {
            // A later operator replaces an earlier one, and the second operand is written
            // again from its first position.
            calculator.operator_mask = *mask;
            operand = &calculator.second_text;
            position = 0;
            continue;
        }
        // This check comes first, so "G;" is an invalid format while "1A;" is an invalid decimal
        // format. A cell passed over without typing holds 0 and is refused here too.
        if (!hex_digit_value(character)) return Calculation::invalid_format;
        if (calculator.decimal_mode && !is_decimal_digit(character)) return Calculation::invalid_decimal_format;
        (*operand)[position++] = character;
        // The ninth digit is stored before this test, so an operand text needs room for at least
        // nine characters.
        if (position > operand_digits) return Calculation::overflow;
    }

    if (calculator.decimal_mode) {
        calculator.first_value = decimal_value(calculator.first_text, numbers);
        calculator.second_value = decimal_value(calculator.second_text, numbers);
    } else {
        calculator.first_value = hex_value(calculator.first_text);
        calculator.second_value = hex_value(calculator.second_text);
    }
    return operate(calculator) ? Calculation::result : Calculation::overflow;
}

HexText hex_text(std::uint32_t value) {
    HexText text;
    std::size_t digits = operand_digits;
    // Whole pairs of leading zeros go, but one pair stays.
    while (digits > 2 && (value >> ((digits - 2) * 4)) == 0) digits -= 2;
    for (std::size_t i = 0; i < digits; ++i) {
        text.digits[i] = static_cast<std::uint8_t>(hex_digit_characters[(value >> ((digits - 1 - i) * 4)) & 0xF]);
    }
    text.length = static_cast<std::uint8_t>(digits);
    return text;
}

std::array<std::uint8_t, 17> bit_pattern_text(std::uint32_t value) {
    std::array<std::uint8_t, 17> text{};
    std::size_t at = 0;
    for (int bit = 15; bit >= 0; --bit) {
        // The separator goes in before bit 7, between the high and low byte: 5 gives
        // "00000000_00000101".
        if (bit == 7) text[at++] = '_';
        text[at++] = ((value >> bit) & 1) != 0 ? '1' : '0';
    }
    return text;
}

}  // namespace wup
