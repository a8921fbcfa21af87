// What the terminal shows for a code page 437 byte: its Unicode glyph in a UTF-8 locale;
// otherwise a piece of the terminal's line-drawing set for frames, shades, blocks and
// arrows, and the nearest ASCII character for everything else.
#pragma once

#include <cstdint>
#include <string_view>

namespace wup::platform {

// The line-drawing characters a terminal without Unicode has (the ACS_ names of curses).
// That set has single lines only, so double and mixed frame pieces take the single piece
// of the same shape.
enum class LineGlyph {
    hline, vline, ulcorner, urcorner, llcorner, lrcorner, ltee, rtee, btee, ttee, plus,
    board, ckboard, block, uarrow, darrow, larrow, rarrow,
};

struct CellGlyph {
    enum class Kind { unicode, line_drawing, ascii };
    Kind kind = Kind::ascii;
    char32_t character = U' ';             // unicode and ascii
    LineGlyph line = LineGlyph::hline;     // line_drawing
    friend bool operator==(const CellGlyph&, const CellGlyph&) = default;
};

CellGlyph cell_glyph(std::uint8_t byte, bool utf8);

// Whether a locale's character set (nl_langinfo(CODESET)) is UTF-8.
bool is_utf8_codeset(std::string_view codeset);

}  // namespace wup::platform
