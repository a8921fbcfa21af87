// A part of the screen as a picture: its rows in the screen's own glyphs (written as UTF-8,
// ╔═╗ for the frame characters) and beside them the same rows with one letter per cell that
// stands for the cell's attribute. A cell of character 00h, which shows as a blank but is not
// one, is drawn as ␀.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/codepage437.h"
#include "platform/test/test_machine.h"

namespace wup::test_support {

struct AttributeLetter {
    char letter;
    std::uint8_t attribute;
};

struct ScreenPicture {
    int row = 0;
    int column = 0;
    std::vector<std::string_view> glyphs;      // one string per screen row
    std::vector<std::string_view> attributes;  // one letter per cell
    std::vector<AttributeLetter> legend;
};

namespace detail {

inline constexpr char32_t zero_cell = U'\u2400';

inline std::string cp437_of(std::string_view utf8) {
    std::string bytes;
    const auto decoded = platform::utf8_decode(utf8);
    if (!decoded) return "<not UTF-8>";
    for (const char32_t glyph : *decoded) {
        bytes += glyph == zero_cell ? '\0' : static_cast<char>(platform::unicode_to_cp437(glyph).value_or('?'));
    }
    return bytes;
}

inline std::string utf8_of(const std::string& cells) {
    std::string text;
    for (const char cell : cells) {
        const auto byte = static_cast<std::uint8_t>(cell);
        text += platform::utf8_encode(byte == 0 ? zero_cell : platform::cp437_to_unicode(byte));
    }
    return text;
}

inline char letter_of(const ScreenPicture& picture, std::uint8_t attribute) {
    for (const AttributeLetter& entry : picture.legend) {
        if (entry.attribute == attribute) return entry.letter;
    }
    return '?';
}

}  // namespace detail

// Passes when the screen shows the picture from its row and column; otherwise the message
// shows the rows that stand there, drawn the same way.
inline ::testing::AssertionResult shows(const platform::TestMachine& machine, const ScreenPicture& picture) {
    std::ostringstream seen;
    std::ostringstream wanted;
    bool same = picture.glyphs.size() == picture.attributes.size();
    for (std::size_t i = 0; i < picture.glyphs.size(); ++i) {
        const std::string expected = detail::cp437_of(picture.glyphs[i]);
        const int row = picture.row + static_cast<int>(i);
        const std::string text = machine.text(row, picture.column, static_cast<int>(expected.size()));
        std::string letters;
        for (std::size_t c = 0; c < expected.size(); ++c) {
            letters += detail::letter_of(picture, machine.attribute(row, picture.column + static_cast<int>(c)));
        }
        const std::string_view expected_letters = i < picture.attributes.size() ? picture.attributes[i] : "";
        same = same && text == expected && letters == expected_letters;
        seen << "  " << detail::utf8_of(text) << "   " << letters << "\n";
        wanted << "  " << detail::utf8_of(expected) << "   " << expected_letters << "\n";
    }
    if (same) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the screen from row " << picture.row << ", column " << picture.column
                                         << " shows\n" << seen.str() << "instead of\n" << wanted.str();
}

}  // namespace wup::test_support
