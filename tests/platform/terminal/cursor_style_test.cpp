/*
 * Checks the two steps from a cursor given in scan lines to what the terminal is told.
 * cursor_style turns a shape and a position into a block, an underline or hidden, and
 * cursor_output turns that style into a visibility and, if the terminal can set shapes, a shape
 * number. The cases sit in tables, and a trace names the row that fails.
 */
#include "platform/terminal/cursor_style.h"

#include <gtest/gtest.h>

namespace wup::platform {
namespace {

constexpr CursorShape insert_shape{7, 1};
constexpr CursorShape overwrite_shape{6, 7};
constexpr CursorPosition inside{2, 1};

TEST(CursorStyle, the_shape_gives_a_block_or_an_underline) {
    struct Case {
        CursorShape shape;
        CursorStyle style;
    };
    // {5, 7} and {4, 7} mark the boundary: three lines at the bottom still make an underline, four
    // make a block.
    const Case cases[] = {
        {insert_shape, CursorStyle::block},    // wraps round the cell: tall
        {overwrite_shape, CursorStyle::underline},
        {{7, 7}, CursorStyle::underline},      // the picker's and help viewer's one-line cursor
        {{5, 7}, CursorStyle::underline},
        {{0, 7}, CursorStyle::block},
        {{4, 7}, CursorStyle::block},          // half the cell
        {{0, 1}, CursorStyle::block},          // thin but at the top: no underline for it
        {{13, 14}, CursorStyle::underline},    // scan lines of a 16-line cell
        {{0, 15}, CursorStyle::block},
    };
    for (const Case& c : cases) {
        // int() keeps byte-sized values from being printed as characters.
        SCOPED_TRACE(testing::Message() << int(c.shape.start) << "," << int(c.shape.end));
        EXPECT_EQ(cursor_style(c.shape, inside), c.style);
    }
}

TEST(CursorStyle, insert_and_overwrite_cursors_look_different) {
    EXPECT_NE(cursor_style(insert_shape, inside), cursor_style(overwrite_shape, inside));
}

TEST(CursorStyle, bit_5_of_the_start_line_or_a_position_off_the_screen_hides_the_cursor) {
    struct Case {
        CursorShape shape;
        CursorPosition position;
        CursorStyle style;
    };
    const Case cases[] = {
        {{0x26, 7}, inside, CursorStyle::hidden},
        {{0x20, 0}, inside, CursorStyle::hidden},
        {{0x27, 1}, inside, CursorStyle::hidden},
        {overwrite_shape, {25, 0}, CursorStyle::hidden},
        {overwrite_shape, {0, 80}, CursorStyle::hidden},
        {overwrite_shape, {255, 255}, CursorStyle::hidden},
        {overwrite_shape, {24, 79}, CursorStyle::underline},
        {{0x46, 7}, inside, CursorStyle::underline},  // bit 6 alone does not hide it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << int(c.shape.start) << " at " << std::dec
                                        << int(c.position.row) << "," << int(c.position.column));
        EXPECT_EQ(cursor_style(c.shape, c.position), c.style);
    }
}

TEST(CursorStyle, the_terminal_gets_a_blinking_decscusr_shape_or_else_a_visibility) {
    struct Case {
        CursorStyle style;
        bool sets_shape;
        CursorOutput output;
    };
    // The second number is the DECSCUSR parameter, 1 for a blinking block and 3 for a blinking
    // underline. Without shapes, visibility 2 against 1 still tells a block from an underline.
    const Case cases[] = {
        {CursorStyle::block, true, {1, 1}},
        {CursorStyle::underline, true, {1, 3}},
        {CursorStyle::hidden, true, {0, std::nullopt}},
        {CursorStyle::block, false, {2, std::nullopt}},
        {CursorStyle::underline, false, {1, std::nullopt}},
        {CursorStyle::hidden, false, {0, std::nullopt}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.style) << " " << c.sets_shape);
        EXPECT_EQ(cursor_output(c.style, c.sets_shape), c.output);
    }
}

}  // namespace
}  // namespace wup::platform
