/*
 * Checks the conversions between code page 437, Unicode, UTF-8 and plain ASCII. Single bytes are
 * taken to their glyphs and back, whole console output is turned into UTF-8, and UTF-8 is decoded
 * strictly, with malformed input giving no result instead of a partial one. The tests share no
 * state and can run in any order.
 */
#include "platform/codepage437.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace wup::platform {
namespace {

struct Glyph {
    std::uint8_t byte;
    char32_t unicode;
};

TEST(CodePage437, bytes_show_as_their_pc_glyphs) {
    const Glyph glyphs[] = {
        {0x00, U' '}, {0x01, U'☺'}, {0x0F, U'☼'}, {0x10, U'►'}, {0x11, U'◄'}, {0x1A, U'→'}, {0x1B, U'←'},
        {0x1F, U'▼'}, {0x20, U' '}, {0x41, U'A'}, {0x7E, U'~'}, {0x7F, U'⌂'}, {0x80, U'Ç'}, {0x9B, U'¢'},
        {0xB0, U'░'}, {0xB3, U'│'}, {0xBA, U'║'}, {0xBB, U'╗'}, {0xBC, U'╝'}, {0xC4, U'─'}, {0xC8, U'╚'},
        {0xC9, U'╔'}, {0xCD, U'═'}, {0xD1, U'╤'}, {0xD9, U'┘'}, {0xDB, U'█'}, {0xE0, U'α'}, {0xE1, U'ß'},
        {0xF9, U'∙'}, {0xFA, U'·'}, {0xFE, U'■'}, {0xFF, U'\u00A0'},
    };
    for (const Glyph& glyph : glyphs) {
        SCOPED_TRACE(static_cast<int>(glyph.byte));
        EXPECT_EQ(cp437_to_unicode(glyph.byte), glyph.unicode);
    }
}

TEST(CodePage437, every_byte_but_the_blank_has_a_glyph_of_its_own_and_maps_back) {
    std::set<char32_t> seen;
    // The count starts at 1 because bytes 0x00 and 0x20 both show as a blank; 0xFF does not clash
    // with them, as it is the no-break space. The counter is an int since a std::uint8_t would
    // wrap to 0 and never reach 0x100.
    for (int byte = 1; byte < 0x100; ++byte) {
        const char32_t glyph = cp437_to_unicode(static_cast<std::uint8_t>(byte));
        EXPECT_TRUE(seen.insert(glyph).second) << "byte " << byte << " repeats a glyph";
        // The glyphs of the control codes stand for themselves only when typed as such.
        if (byte >= 0x20) {
            EXPECT_EQ(unicode_to_cp437(glyph), byte) << "byte " << byte;
        }
    }
}

TEST(CodePage437, ascii_keeps_its_codes_and_unknown_glyphs_have_none) {
    EXPECT_EQ(unicode_to_cp437(U'\r'), 0x0D);
    EXPECT_EQ(unicode_to_cp437(U'x'), 'x');
    EXPECT_EQ(unicode_to_cp437(U'é'), 0x82);
    EXPECT_EQ(unicode_to_cp437(U'☺'), 0x01);
    EXPECT_EQ(unicode_to_cp437(U'€'), std::nullopt);
    EXPECT_EQ(unicode_to_cp437(U'\U0001F600'), std::nullopt);
}

TEST(CodePage437, console_text_becomes_utf8_with_its_line_ends_kept) {
    // CR, LF, tab, bell and backspace pass through as controls, although the code page also has
    // glyphs for them. Byte 0x11 is not among these and becomes its glyph; 0x00 becomes a blank.
    const std::vector<std::uint8_t> text{'a', 0x0D, 0x0A, 0x09, 0x07, 0x08, 0xC4, 0xB3, 0x11, 0x00};
    EXPECT_EQ(cp437_to_utf8(text), "a\r\n\t\a\b─│◄ ");
}

TEST(CodePage437, utf8_text_decodes_to_its_code_points_and_malformed_text_to_nothing) {
    struct Case {
        std::string_view text;
        std::optional<std::u32string> decoded;
    };
    // The refused sequences are those that simple bit arithmetic would let through or misread: C1
    // 81 would give 0x41, a second spelling of A; ED A0 80 would give 0xD800; F4 90 80 80 would
    // give 0x110000. In the last case C3 calls for a continuation byte and "(" is none.
    const Case cases[] = {
        {"", U""},
        {"a\r\n", U"a\r\n"},
        {"╔═╗ é", U"╔═╗ é"},
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
        {"\xE2\x95", std::nullopt},          // cut short
        {"\x95", std::nullopt},              // a continuation byte alone
        {"\xC1\x81", std::nullopt},          // an overlong A
        {"\xED\xA0\x80", std::nullopt},      // a surrogate
        {"\xF4\x90\x80\x80", std::nullopt},  // past U+10FFFF
        {"\xFF", std::nullopt},
        {"\xC3(", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(utf8_decode(c.text), c.decoded);
    }
}

TEST(CodePage437, the_nearest_ascii_draws_frames_and_blocks) {
    const std::pair<std::uint8_t, char> cases[] = {
        {0x00, ' '}, {'A', 'A'}, {0xC4, '-'}, {0xCD, '='}, {0xB3, '|'}, {0xBA, '|'}, {0xC9, '+'},
        {0xD9, '+'}, {0xDB, '#'}, {0xB0, '#'}, {0x82, 'e'}, {0x1A, '>'}, {0x1F, 'v'}, {0xFE, '#'},
    };
    for (const auto& [byte, ascii] : cases) {
        // Cast to int, because a std::uint8_t would be printed as a character.
        SCOPED_TRACE(static_cast<int>(byte));
        EXPECT_EQ(cp437_to_ascii(byte), ascii);
    }
    // The table above fixes the look of chosen glyphs; this loop holds all 256 bytes to printable
    // ASCII, so that even a control code or an accented letter comes out as one visible character
    // or a blank.
    for (int byte = 0; byte < 0x100; ++byte) {
        const char ascii = cp437_to_ascii(static_cast<std::uint8_t>(byte));
        EXPECT_TRUE(ascii >= 0x20 && ascii < 0x7F) << "byte " << byte;
    }
}

}  // namespace
}  // namespace wup::platform
