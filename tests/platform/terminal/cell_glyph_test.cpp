/*
 * Checks how a byte of code page 437 becomes something a terminal can show. The flag passed to
 * cell_glyph() picks the way: with UTF-8 the answer is a Unicode character, without it either a
 * line drawing piece or a plain ASCII character. A last test covers the check of the codeset's
 * name.
 */
#include "platform/terminal/cell_glyph.h"

#include <gtest/gtest.h>

namespace wup::platform {
namespace {

CellGlyph unicode(char32_t c) { return {CellGlyph::Kind::unicode, c}; }
CellGlyph ascii(char c) { return {CellGlyph::Kind::ascii, static_cast<char32_t>(c)}; }
// The character of a line drawing glyph is a blank and the piece alone tells what to draw. The two
// helpers above leave the piece at its default.
CellGlyph line(LineGlyph piece) { return {CellGlyph::Kind::line_drawing, U' ', piece}; }

TEST(CellGlyph, a_utf8_terminal_shows_the_code_page_437_glyphs) {
    struct Case {
        std::uint8_t byte;
        char32_t glyph;
    };
    // Bytes below 0x20 have pictures too, such as 0x11 and 0x1F for arrows, so they must not pass
    // through as control codes. Byte 0 is shown as a blank, and ASCII letters stay what they are.
    const Case cases[] = {
        {0x00, U' '},     {0x41, U'A'},     {0x11, U'\u25C4'}, {0x1F, U'\u25BC'}, {0x0F, U'\u263C'},
        {0xC9, U'\u2554'}, {0xCD, U'\u2550'}, {0xB3, U'\u2502'}, {0xB1, U'\u2592'}, {0xFA, U'\u00B7'},
        {0x82, U'\u00E9'}, {0x7F, U'\u2302'},
    };
    for (const Case& c : cases) {
        // Without the cast the byte would be printed as a character and the hex setting would have
        // no effect.
        SCOPED_TRACE(testing::Message() << std::hex << int(c.byte));
        EXPECT_EQ(cell_glyph(c.byte, true), unicode(c.glyph));
    }
}

TEST(CellGlyph, without_utf8_frames_shades_blocks_and_arrows_use_the_line_drawing_set) {
    struct Case {
        std::uint8_t byte;
        LineGlyph piece;
    };
    // Several bytes share a piece, so the mapping can't be reversed: 0xC9 and 0xDA, the double and
    // the single corner, both give ulcorner.
    const Case cases[] = {
        // The double frame of every box and of the edit screen.
        {0xC9, LineGlyph::ulcorner}, {0xBB, LineGlyph::urcorner}, {0xC8, LineGlyph::llcorner},
        {0xBC, LineGlyph::lrcorner}, {0xCD, LineGlyph::hline},    {0xBA, LineGlyph::vline},
        // Single lines: the split view's dividers and the Enter symbol's corner.
        {0xB3, LineGlyph::vline},    {0xC4, LineGlyph::hline},    {0xD9, LineGlyph::lrcorner},
        {0xDA, LineGlyph::ulcorner}, {0xC5, LineGlyph::plus},     {0xC3, LineGlyph::ltee},
        // Mixed pieces take the single piece of their shape; the ruler tick is a tee.
        {0xD1, LineGlyph::ttee},     {0xB5, LineGlyph::rtee},     {0xD3, LineGlyph::llcorner},
        {0xCA, LineGlyph::btee},     {0xD8, LineGlyph::plus},
        {0xB0, LineGlyph::board},    {0xB1, LineGlyph::ckboard},  {0xB2, LineGlyph::ckboard},
        {0xDB, LineGlyph::block},    {0xDC, LineGlyph::block},    {0xFE, LineGlyph::block},
        {0x18, LineGlyph::uarrow},   {0x19, LineGlyph::darrow},   {0x1A, LineGlyph::rarrow},
        {0x1B, LineGlyph::larrow},   {0x1F, LineGlyph::darrow},   {0x10, LineGlyph::rarrow},
        {0x11, LineGlyph::larrow},   {0x1E, LineGlyph::uarrow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << int(c.byte));
        EXPECT_EQ(cell_glyph(c.byte, false), line(c.piece));
    }
}

TEST(CellGlyph, without_utf8_other_glyphs_show_as_their_nearest_ascii) {
    struct Case {
        std::uint8_t byte;
        char shown;
    };
    const Case cases[] = {
        {0x00, ' '}, {0x20, ' '}, {0x41, 'A'}, {0x7E, '~'}, {0x82, 'e'}, {0xFA, '.'}, {0x01, '@'}, {0xFF, ' '},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << int(c.byte));
        EXPECT_EQ(cell_glyph(c.byte, false), ascii(c.shown));
    }
}

TEST(CellGlyph, no_byte_reaches_the_terminal_as_a_control_character) {
    // The counter is an int because an 8-bit one would wrap from 255 to 0 and the loop would never
    // end.
    for (int byte = 0; byte < 256; ++byte) {
        SCOPED_TRACE(byte);
        const CellGlyph wide = cell_glyph(static_cast<std::uint8_t>(byte), true);
        EXPECT_GE(wide.character, U' ');
        // 0x7F is DEL and 0x80 to 0x9F are the C1 control codes. A byte such as 0x82 would land
        // there if it were passed on as its own number.
        EXPECT_FALSE(wide.character >= 0x7F && wide.character < 0xA0);
        const CellGlyph narrow = cell_glyph(static_cast<std::uint8_t>(byte), false);
        // Line drawing pieces are skipped, as their character is not what gets drawn.
        if (narrow.kind == CellGlyph::Kind::ascii) {
            EXPECT_GE(narrow.character, U' ');
            EXPECT_LE(narrow.character, U'~');
        }
    }
}

TEST(CellGlyph, utf8_is_recognised_in_the_spellings_of_the_c_library) {
    // Letter case and the hyphen don't matter, but the whole name has to match: UTF-80 begins like
    // UTF-8 and is still refused.
    EXPECT_TRUE(is_utf8_codeset("UTF-8"));
    EXPECT_TRUE(is_utf8_codeset("utf-8"));
    EXPECT_TRUE(is_utf8_codeset("UTF8"));
    EXPECT_FALSE(is_utf8_codeset("ANSI_X3.4-1968"));
    EXPECT_FALSE(is_utf8_codeset("ISO-8859-1"));
    EXPECT_FALSE(is_utf8_codeset("UTF-16"));
    EXPECT_FALSE(is_utf8_codeset("UTF-80"));
    EXPECT_FALSE(is_utf8_codeset(""));
}

}  // namespace
}  // namespace wup::platform
