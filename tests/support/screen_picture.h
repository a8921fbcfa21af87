// A part of the screen as a picture: its rows in the screen's own glyphs (written as UTF-8,
// ╔═╗ for the frame characters) and beside them the same rows with one letter per cell that
// stands for the cell's attribute.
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

inline std::string cp437_of(std::string_view utf8) {
    std::string bytes;
    const auto decoded = platform::utf8_decode(utf8);
    if (!decoded) return "<not UTF-8>";
    for (const char32_t glyph : *decoded) bytes += static_cast<char>(platform::unicode_to_cp437(glyph).value_or('?'));
    return bytes;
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
        const auto utf8 = [](const std::string& bytes) {
            return platform::cp437_to_utf8(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
        };
        seen << "  " << utf8(text) << "   " << letters << "\n";
        wanted << "  " << utf8(expected) << "   " << expected_letters << "\n";
    }
    if (same) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the screen from row " << picture.row << ", column " << picture.column
                                         << " shows\n" << seen.str() << "instead of\n" << wanted.str();
}

}  // namespace wup::test_support
