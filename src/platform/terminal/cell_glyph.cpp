/*
 * Turns a code page 437 byte into a glyph in order of preference: Unicode whenever utf8 is set,
 * then a line-drawing piece, then ASCII. The codeset test is separate and works on the name alone;
 * nothing here keeps state.
 */
#include "platform/terminal/cell_glyph.h"

#include <cctype>
#include <optional>

#include "platform/codepage437.h"

namespace wup::platform {

namespace {

std::optional<LineGlyph> line_glyph(std::uint8_t byte) {
    using enum LineGlyph;
    switch (byte) {
    case 0xB3: case 0xBA: return vline;
    case 0xC4: case 0xCD: return hline;
    case 0xDA: case 0xC9: case 0xD5: case 0xD6: return ulcorner;
    case 0xBF: case 0xBB: case 0xB7: case 0xB8: return urcorner;
    case 0xC0: case 0xC8: case 0xD3: case 0xD4: return llcorner;
    case 0xD9: case 0xBC: case 0xBD: case 0xBE: return lrcorner;
    case 0xC3: case 0xCC: case 0xC6: case 0xC7: return ltee;
    case 0xB4: case 0xB9: case 0xB5: case 0xB6: return rtee;
    case 0xC1: case 0xCA: case 0xCF: case 0xD0: return btee;
    case 0xC2: case 0xCB: case 0xD1: case 0xD2: return ttee;
    case 0xC5: case 0xCE: case 0xD7: case 0xD8: return plus;
    case 0xB0: return board;
    case 0xB1: case 0xB2: return ckboard;
    // Half blocks and the small square (0xFE) become a full block too, so their shape is lost.
    case 0xDB: case 0xDC: case 0xDD: case 0xDE: case 0xDF: case 0xFE: return block;
    // The triangles stand for arrows too: the margin markers and the page-break mark.
    case 0x18: case 0x1E: return uarrow;
    case 0x19: case 0x1F: return darrow;
    case 0x1B: case 0x11: return larrow;
    case 0x1A: case 0x10: return rarrow;
    default: return std::nullopt;
    }
}

}  // namespace

CellGlyph cell_glyph(std::uint8_t byte, bool utf8) {
    if (utf8) return {CellGlyph::Kind::unicode, cp437_to_unicode(byte)};
    // The blank only fills the unused character field; operator== compares it as well, so it must
    // stay equal for equal pieces.
    if (const auto line = line_glyph(byte)) return {CellGlyph::Kind::line_drawing, U' ', *line};
    return {CellGlyph::Kind::ascii, static_cast<char32_t>(cp437_to_ascii(byte))};
}

bool is_utf8_codeset(std::string_view codeset) {
    std::string_view rest = codeset;
    // Strips word from the front of rest, ignoring case, and leaves rest untouched on a mismatch.
    // Only the codeset's side is upper-cased, so word must be given in capitals.
    auto take = [&rest](std::string_view word) {
        if (rest.size() < word.size()) return false;
        for (std::size_t i = 0; i < word.size(); ++i) {
            if (std::toupper(static_cast<unsigned char>(rest[i])) != word[i]) return false;
        }
        rest.remove_prefix(word.size());
        return true;
    };
    if (!take("UTF")) return false;
    if (!rest.empty() && rest.front() == '-') rest.remove_prefix(1);
    // "utf-8" and "UTF8" both leave "8"; "UTF-16" leaves "16" and fails.
    return rest == "8";
}

}  // namespace wup::platform
