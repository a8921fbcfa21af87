#include "platform/terminal/colour_map.h"

#include <array>

namespace wup::platform {

namespace {

constexpr std::array<Rgb, 16> pc_palette = {{
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
}};

// The PC numbers its colours blue, green, red from bit 0; ANSI numbers them red, green, blue.
constexpr std::array<int, 8> ansi_of_pc = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr int direct_colours = 1 << 24;

// The colours of the 256-colour palette from 16 on, which terminals leave at their standard
// values (0 to 15 are the user's theme): a 6 x 6 x 6 cube, then 24 greys.
Rgb palette_rgb(int index) {
    if (index >= 232) {
        const auto grey = static_cast<std::uint8_t>(8 + 10 * (index - 232));
        return {grey, grey, grey};
    }
    constexpr std::array<std::uint8_t, 6> levels = {0, 95, 135, 175, 215, 255};
    const int cube = index - 16;
    return {levels[cube / 36], levels[cube / 6 % 6], levels[cube % 6]};
}

int distance(Rgb a, Rgb b) {
    const int red = a.red - b.red, green = a.green - b.green, blue = a.blue - b.blue;
    return red * red + green * green + blue * blue;
}

int nearest_palette_entry(Rgb colour) {
    int best = 16;
    for (int index = 17; index < 256; ++index) {
        if (distance(palette_rgb(index), colour) < distance(palette_rgb(best), colour)) best = index;
    }
    return best;
}

}  // namespace

Rgb pc_colour_rgb(int pc_colour) { return pc_palette[static_cast<std::size_t>(pc_colour & 15)]; }

ColourDepth colour_depth_for(int terminfo_colours) {
    // Only an entry whose colour numbers are RGB values can send them: COLORTERM may say the
    // terminal takes 24-bit colour, but with a 256-colour entry the numbers stay palette indexes.
    if (terminfo_colours >= direct_colours) return ColourDepth::direct;
    if (terminfo_colours >= 256) return ColourDepth::palette256;
    if (terminfo_colours >= 16) return ColourDepth::sixteen;
    if (terminfo_colours >= 8) return ColourDepth::eight;
    return ColourDepth::none;
}

int terminal_colour(int pc_colour, ColourDepth depth) {
    pc_colour &= 15;
    const int ansi = ansi_of_pc[static_cast<std::size_t>(pc_colour & 7)];
    switch (depth) {
    case ColourDepth::none:
        return -1;
    case ColourDepth::eight:
        return ansi;
    case ColourDepth::sixteen:
        return pc_colour >= 8 ? ansi + 8 : ansi;
    case ColourDepth::palette256:
        return nearest_palette_entry(pc_colour_rgb(pc_colour));
    case ColourDepth::direct: {
        const Rgb rgb = pc_colour_rgb(pc_colour);
        const int value = rgb.red << 16 | rgb.green << 8 | rgb.blue;
        // Direct-colour entries send the values 0 to 7 as the theme's eight colours, which
        // may make black a dark grey; 010101h is black to the eye and always sent as RGB.
        return value < 8 ? 0x010101 : value;
    }
    }
    return -1;
}

namespace {

TerminalAttribute attribute_of(std::uint8_t pc_attribute, ColourDepth depth, const std::array<int, 16>& colours) {
    const int foreground = pc_attribute & 0x0F;
    const int background = (pc_attribute >> 4) & 0x07;
    TerminalAttribute out;
    out.foreground = colours[static_cast<std::size_t>(foreground)];
    out.background = colours[static_cast<std::size_t>(background)];
    out.bold = foreground >= 8 && (depth == ColourDepth::eight || depth == ColourDepth::none);
    out.blink = (pc_attribute & 0x80) != 0;
    return out;
}

std::array<int, 16> terminal_colours(ColourDepth depth) {
    std::array<int, 16> colours{};
    for (int pc_colour = 0; pc_colour < 16; ++pc_colour) {
        colours[static_cast<std::size_t>(pc_colour)] = terminal_colour(pc_colour, depth);
    }
    return colours;
}

}  // namespace

TerminalAttribute terminal_attribute(std::uint8_t pc_attribute, ColourDepth depth) {
    return attribute_of(pc_attribute, depth, terminal_colours(depth));
}

// The sixteen colours are worked out once; the 256 attributes are made of them.
AttributeTable attribute_table(ColourDepth depth) {
    const std::array<int, 16> colours = terminal_colours(depth);
    AttributeTable table;
    for (std::size_t attribute = 0; attribute < table.size(); ++attribute) {
        table[attribute] = attribute_of(static_cast<std::uint8_t>(attribute), depth, colours);
    }
    return table;
}

}  // namespace wup::platform
