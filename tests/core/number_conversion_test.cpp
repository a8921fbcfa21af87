/*
 * Checks the conversion of a typed number field to a value and of a value to decimal digits. Both
 * work on one NumberFields: text_to_number reads number_text and sets number_value, number_to_text
 * fills decimal_text and decimal_length. The tables also pin what a conversion must leave as it
 * was, by looking at the fields that belong to the other direction.
 */
#include "core/number_conversion.h"

#include <gtest/gtest.h>

#include <string>

namespace wup {
namespace {

using namespace std::string_literals;

struct TextCase {
    std::string field;  // exactly 8 bytes, position 1 first
    std::int32_t value;
};

// The digits are found from the end of the field: "12 34" gives 34, and "AB12CD" skips the letters
// and gives 12. A minus sign counts before or after them, so "12-" gives -12.
TEST(TextToNumber, takes_the_digits_nearest_the_end_and_any_minus_sign) {
    const TextCase cases[] = {
        {"12\0\0\0\0\0\0"s, 12},
        {"  123   "s, 123},
        {"12 34\0\0\0"s, 34},
        {"-7\0\0\0\0\0\0"s, -7},
        {"5-3\0\0\0\0\0"s, -3},
        {"-\0\0\0\0\0\0\0"s, 0},
        {"ABC\0\0\0\0\0"s, 0},
        {"99999999"s, 99999999},
        {"\0\0\0\0\0\0\0\0"s, 0},
        {"7\0\0\0\0\0\0\0"s, 7},
        {"\0\0\0\0\0\0\0" "4"s, 4},
        {"12-\0\0\0\0\0"s, -12},
        {"AB12CD\0\0"s, 12},
        {"\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF"s, 0},
        {"00000042"s, 42},
    };
    for (const TextCase& c : cases) {
        ASSERT_EQ(c.field.size(), 8u);
        SCOPED_TRACE(c.field);
        NumberFields fields;
        // A value no case expects, so that a field without digits must be seen to store 0.
        fields.number_value = 555;
        std::copy(c.field.begin(), c.field.end(), fields.number_text.begin());
        const auto text_before = fields.number_text;
        text_to_number(fields);
        EXPECT_EQ(fields.number_value, c.value);
        EXPECT_EQ(fields.number_text, text_before);
        EXPECT_EQ(fields.decimal_length, 0);
    }
}

struct DigitsCase {
    std::uint32_t value;
    bool two_digit;
    std::string text;
};

// two_digit sets a least width of two, so 7 becomes "07", while longer numbers are not cut.
TEST(NumberToText, writes_decimal_digits_without_leading_zeros) {
    const DigitsCase cases[] = {
        {0, false, "0"},
        {0, true, "00"},
        {7, true, "07"},
        {7, false, "7"},
        {10, false, "10"},
        {10, true, "10"},
        {80, false, "80"},
        {64002, false, "64002"},
        {1000000, true, "1000000"},
        {4294967295u, false, "4294967295"},
        {4294967295u, true, "4294967295"},
    };
    for (const DigitsCase& c : cases) {
        SCOPED_TRACE(c.value);
        NumberFields fields;
        fields.two_digit = c.two_digit;
        number_to_text(fields, c.value);
        ASSERT_EQ(fields.decimal_length, c.text.size());
        const auto digits = fields.decimal_text.begin();
        EXPECT_EQ(std::string(digits, digits + fields.decimal_length), c.text);
        EXPECT_EQ(fields.two_digit, c.two_digit);
        EXPECT_EQ(fields.number_value, 0);
    }
}

// Writing 12 over 98765 replaces two characters and leaves 765, so readers must stop at
// decimal_length.
TEST(NumberToText, a_short_number_leaves_the_older_digits_past_its_length) {
    NumberFields fields;
    number_to_text(fields, 98765);
    number_to_text(fields, 12);
    EXPECT_EQ(fields.decimal_length, 2);
    EXPECT_EQ(std::string(fields.decimal_text.begin(), fields.decimal_text.begin() + 5), "12765");
    EXPECT_EQ(fields.decimal_text[5], 0);
}

}  // namespace
}  // namespace wup
