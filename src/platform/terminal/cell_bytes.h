// The bytes a terminal is sent for each of the 256 characters and the 256 attributes of the
// text screen, worked out once per run from its description.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/colour_map.h"
#include "platform/terminal/terminal_capabilities.h"

namespace wup::platform {

struct GlyphBytes {
    std::array<char, 4> bytes{};
    std::uint8_t length = 0;
    bool alternate = false;  // a piece of the terminal's line-drawing set (smacs)
};
using GlyphTable = std::array<GlyphBytes, 256>;
// UTF-8 in a UTF-8 locale; otherwise ASCII and the pieces of the line-drawing set the
// terminal has (acsc), with ASCII standing in for the ones it lacks.
GlyphTable glyph_table(const TerminalCapabilities& capabilities, bool utf8);

// The bytes that, sent just after a character, make it show in `count` cells in all, the
// cursor going on as writing them would: the repeat of rep, where the terminal's rep writes
// its character first (%p1%c) and then repeats it, as ECMA-48 REP does. Entry `count` for 2
// to `longest`; none at all when the terminal has no rep of that form.
std::vector<std::string> repeat_strings(const TerminalCapabilities& capabilities, int longest);

struct ColourSequences {
    std::string full;        // from the normal attributes on (sgr0 first)
    std::string colours;     // foreground and background, in one sequence
    std::string foreground;
    std::string background;
};
using ColourSequenceTable = std::array<ColourSequences, 256>;
ColourSequenceTable colour_sequences(const TerminalCapabilities& capabilities, ColourDepth depth,
                                     const AttributeTable& attributes);

// One SGR sequence (ESC [ ... m) for several that follow each other; an empty parameter
// list counts as 0. Other bytes stay as they are.
std::string joined_sgr(std::string_view text);

}  // namespace wup::platform
