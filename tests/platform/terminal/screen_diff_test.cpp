/*
 * Feeds video memory to a ScreenDiff frame by frame and checks which cells come back as changes.
 * The diff carries state: a call to changes() compares the memory with the frame of the call
 * before and then remembers it. Most tests therefore begin with a call whose result they drop,
 * just to set that baseline. What is written to the video in between, or a call to invalidate(),
 * decides what the next call returns.
 */
#include "platform/terminal/screen_diff.h"

#include <gtest/gtest.h>

namespace wup::platform {
namespace {

TEST(ScreenDiff, the_first_frame_sends_every_cell_in_screen_order) {
    Video video;
    video.set_cell(0, 0, {'A', 0x1E});
    ScreenDiff diff;
    const std::vector<CellChange> changes = diff.changes(video.memory());
    ASSERT_EQ(changes.size(), static_cast<std::size_t>(screen_rows * screen_columns));
    EXPECT_EQ(changes.front(), (CellChange{0, 0, {'A', 0x1E}}));
    // The order runs along a row before going down, so index 80 is row 1, column 0.
    EXPECT_EQ(changes[80], (CellChange{1, 0, {0x20, 0x07}}));
    EXPECT_EQ(changes.back(), (CellChange{24, 79, {0x20, 0x07}}));
}

TEST(ScreenDiff, an_unchanged_frame_sends_nothing) {
    Video video;
    ScreenDiff diff;
    diff.changes(video.memory());
    EXPECT_TRUE(diff.changes(video.memory()).empty());
    EXPECT_TRUE(diff.changes(video.memory()).empty());
}

TEST(ScreenDiff, a_cell_counts_as_changed_when_its_character_or_its_attribute_differs) {
    struct Case {
        int row, column;
        CharacterCell cell;
    };
    // A fresh Video holds blanks of attribute 0x07, so {'x', 0x07} differs in the character byte
    // alone and {0x20, 0x71} in the attribute byte alone.
    const Case cases[] = {
        {0, 0, {'x', 0x07}},    // character only
        {12, 40, {0x20, 0x71}},  // attribute only
        {24, 79, {0xC9, 0x01}},  // the last cell
        {3, 0, {0x00, 0x07}},    // a NUL is a different cell from a blank
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << "," << c.column);
        Video video;
        ScreenDiff diff;
        diff.changes(video.memory());
        video.set_cell(c.row, c.column, c.cell);
        const std::vector<CellChange> expected = {
            {static_cast<std::uint8_t>(c.row), static_cast<std::uint8_t>(c.column), c.cell}};
        EXPECT_EQ(diff.changes(video.memory()), expected);
        // The change just reported is now part of the remembered frame, so it is not sent twice.
        EXPECT_TRUE(diff.changes(video.memory()).empty());
    }
}

TEST(ScreenDiff, a_cell_changed_and_changed_back_before_the_next_frame_sends_nothing) {
    Video video;
    ScreenDiff diff;
    diff.changes(video.memory());
    video.set_cell(5, 5, {'q', 0x4E});
    // This puts back the blank of the baseline: frames are compared, not the writes between them.
    video.set_cell(5, 5, {0x20, 0x07});
    EXPECT_TRUE(diff.changes(video.memory()).empty());
}

TEST(ScreenDiff, after_invalidate_every_cell_is_sent_again) {
    Video video;
    ScreenDiff diff;
    diff.changes(video.memory());
    diff.invalidate();
    EXPECT_EQ(diff.changes(video.memory()).size(), static_cast<std::size_t>(screen_rows * screen_columns));
    EXPECT_TRUE(diff.changes(video.memory()).empty());
}

}  // namespace
}  // namespace wup::platform
