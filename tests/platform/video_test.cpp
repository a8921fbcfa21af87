/*
 * Checks a text screen held in memory, with operations like those of the video BIOS: setting a
 * mode, scrolling a rectangle, and writing and reading at the cursor or at a given cell. They all
 * work on the same 25 by 80 cells. The scroll cases start from a screen on which each cell tells
 * its origin, so a moved cell can be traced. Positions off the screen are tolerated: writes there
 * do nothing, and reads give a blank with attribute 0x07.
 */
#include "platform/video.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace wup::platform {
namespace {

// Blanks made by a scroll carry this attribute, not the 0x07 that setting a mode leaves.
constexpr std::uint8_t fill = 0x1E;
constexpr CharacterCell blank{0x20, fill};

// Every cell names where it came from: the character its row ('A' + row), the attribute
// its column.
Video marked_screen() {
    Video video;
    for (int row = 0; row < screen_rows; ++row) {
        for (int column = 0; column < screen_columns; ++column) {
            // Rows run from 'A' to 'Y', so no marked cell can be taken for a blank.
            video.set_cell(row, column, {static_cast<std::uint8_t>('A' + row), static_cast<std::uint8_t>(column)});
        }
    }
    return video;
}

// The mark that belongs to a place: row 5, column 10 gives 'F' and 10.
CharacterCell from_row(int row, int column) {
    return {static_cast<std::uint8_t>('A' + row), static_cast<std::uint8_t>(column)};
}

TEST(Video, setting_a_mode_clears_the_screen_and_homes_the_cursor) {
    Video video = marked_screen();
    video.set_cursor_position({5, 7});
    video.set_mode(7);
    EXPECT_EQ(video.mode(), 7);
    EXPECT_EQ(video.cursor_position(), (CursorPosition{0, 0}));
    for (int row = 0; row < screen_rows; ++row) {
        for (int column = 0; column < screen_columns; ++column) {
            ASSERT_EQ(video.cell(row, column), (CharacterCell{0x20, 0x07})) << row << "," << column;
        }
    }
}

TEST(Video, scrolling_up_moves_rows_inside_the_rectangle_and_blanks_the_freed_ones) {
    // Probes just outside the rectangle show that its neighbours stayed where they were.
    struct Probe {
        int row;
        int column;
        CharacterCell cell;
    };
    struct Case {
        const char* what;
        std::uint8_t lines;
        int top, left, bottom, right;
        std::vector<Probe> probes;
    };
    // Both corners belong to the rectangle: rows 2 to 5 are four rows, so scrolling by 3 keeps
    // only row 5, now in row 2. A count of 0 blanks the whole rectangle, as does one above its
    // height.
    const Case cases[] = {
        {"0 lines blanks the rectangle", 0, 2, 3, 5, 10,
         {{2, 3, blank}, {5, 10, blank}, {1, 3, from_row(1, 3)}, {6, 10, from_row(6, 10)},
          {2, 2, from_row(2, 2)}, {2, 11, from_row(2, 11)}}},
        {"1 line", 1, 2, 3, 5, 10,
         {{2, 3, from_row(3, 3)}, {4, 10, from_row(5, 10)}, {5, 3, blank}, {5, 10, blank},
          {6, 3, from_row(6, 3)}, {2, 11, from_row(2, 11)}, {1, 5, from_row(1, 5)}}},
        {"3 lines of a 4-row rectangle", 3, 2, 3, 5, 10,
         {{2, 3, from_row(5, 3)}, {3, 3, blank}, {5, 10, blank}, {6, 3, from_row(6, 3)}}},
        {"more lines than rows", 10, 2, 3, 5, 10, {{2, 3, blank}, {5, 10, blank}, {6, 3, from_row(6, 3)}}},
        {"a rectangle past every edge is clipped", 0, -3, -3, 30, 90, {{0, 0, blank}, {24, 79, blank}}},
        {"clipped at the bottom right", 1, 20, 70, 40, 100,
         {{20, 70, from_row(21, 70)}, {23, 79, from_row(24, 79)}, {24, 70, blank}, {24, 79, blank},
          {20, 69, from_row(20, 69)}}},
        {"reversed corners change nothing", 0, 5, 10, 2, 3, {{2, 3, from_row(2, 3)}, {5, 10, from_row(5, 10)}}},
        {"a rectangle off the screen changes nothing", 0, 25, 0, 30, 79, {{24, 0, from_row(24, 0)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a new screen, as a scroll destroys marks.
        Video video = marked_screen();
        video.scroll_up(c.lines, fill, c.top, c.left, c.bottom, c.right);
        for (const Probe& probe : c.probes) {
            EXPECT_EQ(video.cell(probe.row, probe.column), probe.cell) << probe.row << "," << probe.column;
        }
    }
}

TEST(Video, writing_at_the_cursor_repeats_into_the_next_rows_and_stops_at_the_screen_end) {
    const CharacterCell x{'x', 0x4E};
    Video video;
    video.set_cursor_position({0, 78});
    video.write_cell_at_cursor(x, 3);
    EXPECT_EQ(video.cell(0, 78), x);
    EXPECT_EQ(video.cell(0, 79), x);
    EXPECT_EQ(video.cell(1, 0), x);
    EXPECT_EQ(video.cell(1, 1), (CharacterCell{0x20, 0x07}));
    EXPECT_EQ(video.cursor_position(), (CursorPosition{0, 78}));  // the cursor does not move
    EXPECT_EQ(video.read_cell_at_cursor(), x);

    video.set_cursor_position({24, 78});
    // Only two cells are left from here, so the write must stop at the end of screen memory long
    // before the count runs out.
    video.write_cell_at_cursor(x, 0xFFFF);
    EXPECT_EQ(video.cell(24, 78), x);
    EXPECT_EQ(video.cell(24, 79), x);
    EXPECT_EQ(video.cell(24, 77), (CharacterCell{0x20, 0x07}));

    video.set_cursor_position({10, 10});
    video.write_cell_at_cursor(x, 0);
    // A count of 0 writes nothing, unlike a scroll, where 0 lines stands for the whole rectangle.
    EXPECT_EQ(video.cell(10, 10), (CharacterCell{0x20, 0x07}));
}

TEST(Video, a_cursor_off_the_screen_writes_nothing) {
    for (CursorPosition position : {CursorPosition{25, 0}, CursorPosition{0, 80}, CursorPosition{255, 255}}) {
        SCOPED_TRACE(testing::Message() << int{position.row} << "," << int{position.column});
        Video video;
        video.set_cursor_position(position);
        video.write_cell_at_cursor({'x', 0x4E}, 10);
        EXPECT_EQ(video.cursor_position(), position);  // kept as given, as the BIOS does
        EXPECT_EQ(video.read_cell_at_cursor(), (CharacterCell{0x20, 0x07}));
        Video untouched;
        // Comparing all of the memory catches a stray write anywhere, such as column 80 of row 0
        // landing in row 1.
        EXPECT_TRUE(std::ranges::equal(video.memory(), untouched.memory()));
    }
}

TEST(Video, cells_are_laid_out_as_in_screen_memory_and_off_screen_cells_are_ignored) {
    Video video;
    video.set_cell(3, 5, {'q', 0x17});
    // A row takes 160 bytes, so this cell begins at 480 + 10 = 490, with the character before the
    // attribute.
    EXPECT_EQ(video.memory()[3 * 160 + 5 * 2], 'q');
    EXPECT_EQ(video.memory()[3 * 160 + 5 * 2 + 1], 0x17);

    const Video before = video;
    video.set_cell(-1, 0, {'x', 1});
    video.set_cell(25, 0, {'x', 1});
    video.set_cell(0, 80, {'x', 1});
    EXPECT_TRUE(std::ranges::equal(video.memory(), before.memory()));
    EXPECT_EQ(video.cell(0, -1), (CharacterCell{0x20, 0x07}));
}

}  // namespace
}  // namespace wup::platform
