#include "core/number_conversion.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace wup {

namespace {

constexpr std::uint8_t minus_sign = '-';

bool is_digit(std::uint8_t byte) { return byte >= '0' && byte <= '9'; }

}  // namespace

void text_to_number(NumberFields& fields) {
    const auto& text = fields.number_text;
    // A minus sign anywhere in the field makes the number negative, even after its digits.
    const bool negative = std::find(text.begin(), text.end(), minus_sign) != text.end();

    // The number is the run of digits nearest the end of the field; eight digits at most, so
    // it cannot overflow.
    std::size_t position = text.size();
    while (position > 0 && !is_digit(text[position - 1])) --position;
    std::int32_t value = 0;
    std::int32_t weight = 1;
    while (position > 0 && is_digit(text[position - 1])) {
        value += (text[position - 1] - '0') * weight;
        weight *= 10;
        --position;
    }
    fields.number_value = negative ? -value : value;
}

void number_to_text(NumberFields& fields, std::uint32_t value) {
    std::array<std::uint8_t, 10> reversed{};
    std::size_t count = 0;
    do {
        reversed[count++] = static_cast<std::uint8_t>('0' + value % 10);
        value /= 10;
    } while (value != 0);

    // Only the digits are written: the bytes past the new length keep what they held.
    if (fields.two_digit && count == 1) {
        fields.decimal_text[0] = '0';
        fields.decimal_text[1] = reversed[0];
        fields.decimal_length = 2;
        return;
    }
    for (std::size_t i = 0; i < count; ++i) fields.decimal_text[i] = reversed[count - 1 - i];
    fields.decimal_length = static_cast<std::uint16_t>(count);
}

}  // namespace wup
