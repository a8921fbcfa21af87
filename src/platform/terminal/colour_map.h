// PC text attributes as terminal colours.
#pragma once

#include <array>
#include <cstdint>

namespace wup::platform {

// The sixteen PC colours: 0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown,
// 7 light grey, 8 to 15 their bright forms.
struct Rgb {
    std::uint8_t red = 0, green = 0, blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};
Rgb pc_colour_rgb(int pc_colour);

// How many colours the terminal shows, as its terminfo entry tells.
enum class ColourDepth { none, eight, sixteen, palette256, direct };
// The depth for a terminfo entry's number of colours (tigetnum("colors"): negative when the
// entry has none).
ColourDepth colour_depth_for(int terminfo_colours);

// The terminal colour number that shows a PC colour at the given depth: the ANSI index
// (eight: bright colours fold onto 0-7), the nearest entry of the 256-colour palette
// (16-255, so brown stays brown), or the 24-bit RGB value for direct colour; -1 (the
// terminal's own colour) when it shows none.
int terminal_colour(int pc_colour, ColourDepth depth);

struct TerminalAttribute {
    int foreground = 0;  // terminal colour number
    int background = 0;
    bool bold = false;   // bright foreground on a terminal with eight colours or none
    bool blink = false;  // attribute bit 7
    friend bool operator==(const TerminalAttribute&, const TerminalAttribute&) = default;
};
TerminalAttribute terminal_attribute(std::uint8_t pc_attribute, ColourDepth depth);

// The terminal colours of all 256 PC attributes at one depth, worked out once: the screen
// looks a cell's colours up here instead of searching the palette for every cell.
using AttributeTable = std::array<TerminalAttribute, 256>;
AttributeTable attribute_table(ColourDepth depth);

}  // namespace wup::platform
