/*
 * Checks the way from a PC text attribute to the colour numbers of a terminal. The number of
 * colours reported by terminfo picks a depth, the depth decides how each of the 16 PC colours is
 * expressed, and terminal_attribute() splits the attribute byte and applies that to both halves.
 * The expected values are fixed tables, so a change of mapping has to be made here too.
 */
#include "platform/terminal/colour_map.h"

#include <gtest/gtest.h>

namespace wup::platform {
namespace {

TEST(ColourMap, each_pc_colour_has_its_rgb_ansi_and_palette_colour) {
    struct Case {
        int pc;
        Rgb rgb;
        int ansi8;
        int ansi16;
        int palette;
    };
    // PC numbers hold blue in bit 0 and red in bit 2, ANSI numbers the other way round, so PC 1
    // becomes 4 and PC 4 becomes 1. The palette column is the nearest entry of the 6x6x6 cube or
    // the grey ramp: brown has the levels 3, 1 and 0, which gives 16 + 3 * 36 + 1 * 6 + 0 = 130.
    const Case cases[] = {
        {0, {0x00, 0x00, 0x00}, 0, 0, 16},   {1, {0x00, 0x00, 0xAA}, 4, 4, 19},
        {2, {0x00, 0xAA, 0x00}, 2, 2, 34},   {3, {0x00, 0xAA, 0xAA}, 6, 6, 37},
        {4, {0xAA, 0x00, 0x00}, 1, 1, 124},  {5, {0xAA, 0x00, 0xAA}, 5, 5, 127},
        {6, {0xAA, 0x55, 0x00}, 3, 3, 130},  {7, {0xAA, 0xAA, 0xAA}, 7, 7, 248},
        {8, {0x55, 0x55, 0x55}, 0, 8, 240},  {9, {0x55, 0x55, 0xFF}, 4, 12, 63},
        {10, {0x55, 0xFF, 0x55}, 2, 10, 83}, {11, {0x55, 0xFF, 0xFF}, 6, 14, 87},
        {12, {0xFF, 0x55, 0x55}, 1, 9, 203}, {13, {0xFF, 0x55, 0xFF}, 5, 13, 207},
        {14, {0xFF, 0xFF, 0x55}, 3, 11, 227}, {15, {0xFF, 0xFF, 0xFF}, 7, 15, 231},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pc);
        EXPECT_EQ(pc_colour_rgb(c.pc), c.rgb);
        EXPECT_EQ(terminal_colour(c.pc, ColourDepth::eight), c.ansi8);
        EXPECT_EQ(terminal_colour(c.pc, ColourDepth::sixteen), c.ansi16);
        EXPECT_EQ(terminal_colour(c.pc, ColourDepth::palette256), c.palette);
    }
}

TEST(ColourMap, brown_stays_brown_in_the_256_colour_palette) {
    const int brown = terminal_colour(6, ColourDepth::palette256);
    // Not the theme's yellow (3, 11) nor a yellow of the colour cube.
    EXPECT_EQ(brown, 130);
    // PC colour 14 is yellow and must remain a different entry, 227.
    EXPECT_NE(brown, terminal_colour(14, ColourDepth::palette256));
}

TEST(ColourMap, the_256_colour_palette_never_uses_the_themes_sixteen_colours) {
    for (int pc = 0; pc < 16; ++pc) {
        SCOPED_TRACE(pc);
        // Entries 0 to 15 are the ones a theme can redefine, so the range starts right after them.
        EXPECT_GE(terminal_colour(pc, ColourDepth::palette256), 16);
        EXPECT_LE(terminal_colour(pc, ColourDepth::palette256), 255);
    }
}

TEST(ColourMap, direct_colour_sends_the_pc_rgb_values_and_black_as_rgb_too) {
    // At this depth the number is the colour itself, with red in the high byte: AA, 55, 00.
    EXPECT_EQ(terminal_colour(6, ColourDepth::direct), 0xAA5500);
    EXPECT_EQ(terminal_colour(15, ColourDepth::direct), 0xFFFFFF);
    EXPECT_EQ(terminal_colour(1, ColourDepth::direct), 0x0000AA);
    // 0 would be the theme's black: the nearest value that is always RGB.
    EXPECT_EQ(terminal_colour(0, ColourDepth::direct), 0x010101);
}

TEST(ColourMap, a_terminal_without_colours_keeps_its_own) {
    // -1 stands for the terminal's default colour and is returned for foreground and background
    // alike.
    EXPECT_EQ(terminal_colour(4, ColourDepth::none), -1);
}

TEST(ColourMap, the_attribute_gives_foreground_background_bold_and_blink) {
    struct Case {
        std::uint8_t attribute;
        ColourDepth depth;
        TerminalAttribute expected;
    };
    // Bits 0 to 3 are the foreground, 4 to 6 the background and bit 7 is blinking. 0x1E is thus
    // colour 14 on colour 1: 11 on 4 with sixteen colours, but 3 on 4 with bold when there are
    // only eight. The last row shows that brightness is kept as bold even without colours.
    const Case cases[] = {
        {0x07, ColourDepth::sixteen, {7, 0, false, false}},
        {0x1E, ColourDepth::sixteen, {11, 4, false, false}},  // yellow on blue
        {0x1E, ColourDepth::eight, {3, 4, true, false}},      // bright folds onto bold
        {0x74, ColourDepth::eight, {1, 7, false, false}},     // red on light grey
        {0x8E, ColourDepth::sixteen, {11, 0, false, true}},   // blinking yellow on black
        {0x8E, ColourDepth::eight, {3, 0, true, true}},
        {0xF1, ColourDepth::palette256, {19, 248, false, true}},  // bit 7 blinks, no bright background
        {0x4E, ColourDepth::direct, {0xFFFF55, 0xAA0000, false, false}},
        {0x0C, ColourDepth::palette256, {203, 16, false, false}},
        {0x0C, ColourDepth::none, {-1, -1, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << int(c.attribute) << " depth " << int(c.depth));
        EXPECT_EQ(terminal_attribute(c.attribute, c.depth), c.expected);
    }
}

TEST(ColourMap, the_depth_follows_the_terminfo_colour_count) {
    struct Case {
        int colours;
        ColourDepth depth;
    };
    // A count between two depths falls to the lower one: 88 is treated as sixteen, and 0xFFFFFF,
    // one short of the full range, still as the 256-colour palette.
    const Case cases[] = {
        {-2, ColourDepth::none},     {-1, ColourDepth::none},       {2, ColourDepth::none},
        {8, ColourDepth::eight},     {16, ColourDepth::sixteen},    {88, ColourDepth::sixteen},
        {256, ColourDepth::palette256}, {0xFFFFFF, ColourDepth::palette256},
        {0x1000000, ColourDepth::direct},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colours);
        EXPECT_EQ(colour_depth_for(c.colours), c.depth);
    }
}

}  // namespace
}  // namespace wup::platform
