/*
 * Checks text output, the boxes that open and close in steps, and the screen save by comparing the
 * test machine's video memory with an expected picture. The fixture fills the screen with a
 * pattern and keeps a copy in `before`; a test then draws through the editor and either counts the
 * cells that changed or compares the whole screen. For the animations the machine keeps a screen
 * for each frame pause, and expect_screen works out what that screen must hold from `before`, the
 * frame's rectangle and, while a box closes, the larger rectangle already wiped.
 */
#include "core/screen_output.h"

#include <gtest/gtest.h>

#include <string>

#include "document/document_memory.h"
#include "support/test_editor.h"

namespace wup {
namespace {

using Screen = platform::Video::ScreenMemory;

// Both ends are inclusive: {11, 13, 36, 43} is 3 rows by 8 columns, and its interior is row 12,
// columns 37 to 42. A rectangle of four -1 values contains no screen cell, which is how the tests
// ask for "no frame".
struct Rectangle {
    int top;
    int bottom;
    int left;
    int right;
    bool contains(int row, int column) const {
        return row >= top && row <= bottom && column >= left && column <= right;
    }
};

platform::CharacterCell cell_of(const Screen& screen, int row, int column) {
    // A cell takes two bytes in video memory, the character first and its attribute after it.
    const std::size_t at = platform::cell_offset(row, column);
    return {screen[at], screen[at + 1]};
}

// What a double-line frame on rectangle `r` puts in cell (row, column), which lies on its edge.
std::uint8_t frame_character(const Rectangle& r, int row, int column) {
    // The top and bottom rows are decided first because they own the corners; whatever is left on
    // the edge can only be a vertical side.
    if (row == r.top) return column == r.left ? 0xC9 : column == r.right ? 0xBB : 0xCD;
    if (row == r.bottom) return column == r.left ? 0xC8 : column == r.right ? 0xBC : 0xCD;
    return 0xBA;
}

// Checks every cell of the screen: on the frame `frame` with `frame_attribute`; inside it
// blank in `frame_attribute`, or as in `before` when `interior_kept`; in `ring` (when given,
// the rest of a larger rectangle) blank in `ring_attribute`; everywhere else as in `before`.
void expect_screen(const Screen& screen, const Screen& before, const Rectangle& frame, std::uint8_t frame_attribute,
                   bool interior_kept, const Rectangle* ring = nullptr, std::uint8_t ring_attribute = 0) {
    // Counting stops both loops at five faults, so a box drawn in the wrong place does not report
    // hundreds of cells.
    int faults = 0;
    for (int row = 0; row < 25 && faults < 5; ++row) {
        for (int column = 0; column < 80 && faults < 5; ++column) {
            platform::CharacterCell expected = cell_of(before, row, column);
            const bool inside = row > frame.top && row < frame.bottom && column > frame.left && column < frame.right;
            // The edge is what the rectangle contains but the strict comparisons above leave out.
            if (frame.contains(row, column) && !inside) {
                expected = {frame_character(frame, row, column), frame_attribute};
            } else if (inside) {
                if (!interior_kept) expected = {' ', frame_attribute};
            } else if (ring != nullptr && ring->contains(row, column)) {
                expected = {' ', ring_attribute};
            }
            const platform::CharacterCell actual = cell_of(screen, row, column);
            if (actual != expected) {
                ++faults;
                ADD_FAILURE() << "cell " << row << ", " << column << ": character " << int{actual.character}
                              << " attribute " << int{actual.attribute} << ", expected " << int{expected.character}
                              << " attribute " << int{expected.attribute};
            }
        }
    }
}

class ScreenOutputTest : public ::testing::Test {
protected:
    ScreenOutputTest() {
        // A screen where every cell differs from its neighbours, so that a stray write shows.
        auto memory = t.machine.video().memory();
        for (std::size_t i = 0; i < memory.size(); i += 2) {
            // Letters repeat after 26 cells and attributes after 7. The cell one row down is 80
            // further on, a shift of 2 letters and 3 attributes, so vertical neighbours differ
            // too. No cell starts as a space, so a blank written by a box always counts as a
            // change.
            memory[i] = static_cast<std::uint8_t>('a' + (i / 2) % 26);
            memory[i + 1] = static_cast<std::uint8_t>(0x01 + (i / 2) % 7);
        }
        before = snapshot();
    }

    // Returns a copy, so later drawing does not alter a screen already taken.
    Screen snapshot() const {
        Screen copy;
        const auto memory = t.machine.video().memory();
        std::copy(memory.begin(), memory.end(), copy.begin());
        return copy;
    }

    // Counts a cell once, whether its character, its attribute or both differ from `reference`.
    std::size_t changed_cells(const Screen& reference) const {
        const Screen now = snapshot();
        std::size_t changed = 0;
        for (std::size_t i = 0; i < now.size(); i += 2) {
            if (now[i] != reference[i] || now[i + 1] != reference[i + 1]) ++changed;
        }
        return changed;
    }

    test_support::TestEditor t;
    Screen before{};
};

TEST_F(ScreenOutputTest, write_text_of_no_bytes_writes_nothing) {
    write_text(t.editor, std::string_view{}, 0x70, 5, 5);
    EXPECT_EQ(changed_cells(before), 0u);
}

TEST_F(ScreenOutputTest, write_text_runs_on_at_the_start_of_the_next_row) {
    const std::string text = "ABCDEFGHIJKLMNOPQRST";
    // Columns 70 to 79 take the first ten letters; the other ten go to row 8 from column 0.
    write_text(t.editor, text, 0x74, 7, 70);
    EXPECT_EQ(t.machine.text(7, 70, 10), "ABCDEFGHIJ");
    EXPECT_EQ(t.machine.text(8, 0, 10), "KLMNOPQRST");
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(t.machine.attribute(7, 70 + i), 0x74);
        EXPECT_EQ(t.machine.attribute(8, i), 0x74);
    }
    EXPECT_EQ(changed_cells(before), 20u);
}

TEST_F(ScreenOutputTest, write_text_stops_at_the_end_of_the_screen) {
    // Five cells remain from column 75 of the last row, so "56789" is dropped instead of wrapping
    // to the top.
    write_text(t.editor, "0123456789", 0x70, 24, 75);
    EXPECT_EQ(t.machine.text(24, 75, 5), "01234");
    EXPECT_EQ(changed_cells(before), 5u);
    // Both starts lie beyond the 2000 cells of the screen: row 200 plainly, and row 24 with column
    // 255 at 24 * 80 + 255 = 2175. The count must therefore stay at the five cells from the first
    // call.
    write_text(t.editor, "far away", 0x70, 200, 0);
    write_text(t.editor, "far away", 0x70, 24, 255);
    EXPECT_EQ(changed_cells(before), 5u);
}

TEST_F(ScreenOutputTest, write_text_shows_control_bytes_as_glyphs) {
    const std::uint8_t enter_symbol[] = {0x11, 0xC4, 0xD9};
    write_text(t.editor, enter_symbol, 0x70, 20, 3);
    EXPECT_EQ(t.machine.text(20, 3, 3), "\x11\xC4\xD9");
}

TEST_F(ScreenOutputTest, open_box_grows_the_save_dialog_frame_by_frame) {
    t.machine.record_frames(true);
    open_box(t.editor, boxes::save_dialog);
    // Each step moves the edges out by one row and ten columns on every side.
    const Rectangle frames[] = {{11, 13, 36, 43}, {10, 14, 26, 53}, {9, 15, 16, 63}};
    // Three frames but two recorded screens: open_box pauses between frames and returns without a
    // pause after the last, so that one is read from the live screen.
    ASSERT_EQ(t.machine.frames().size(), 2u);
    {
        SCOPED_TRACE("frame 0: its interior is not blanked");
        expect_screen(t.machine.frames()[0], before, frames[0], 0x71, true);
    }
    {
        SCOPED_TRACE("frame 1");
        expect_screen(t.machine.frames()[1], before, frames[1], 0x71, false);
    }
    SCOPED_TRACE("frame 2, on screen when open_box returns");
    expect_screen(snapshot(), before, frames[2], 0x71, false);
}

TEST_F(ScreenOutputTest, close_box_shrinks_the_box_and_leaves_its_rectangle_blank) {
    open_box(t.editor, boxes::save_dialog);
    // Switched on after the box is open, so the recorded screens belong to close_box alone.
    t.machine.record_frames(true);
    close_box(t.editor, boxes::save_dialog, 0x07);
    const Rectangle frames[] = {{11, 13, 36, 43}, {10, 14, 26, 53}, {9, 15, 16, 63}};
    // Closing also pauses on the smallest frame before wiping it, hence one more screen than
    // opening gives.
    ASSERT_EQ(t.machine.frames().size(), 3u);
    {
        SCOPED_TRACE("frame 2");
        expect_screen(t.machine.frames()[0], before, frames[2], 0x71, false);
    }
    {
        SCOPED_TRACE("frame 1, the edge of frame 2 already gone");
        expect_screen(t.machine.frames()[1], before, frames[1], 0x71, false, &frames[2], 0x07);
    }
    {
        SCOPED_TRACE("frame 0");
        // Unlike frame 0 on opening, the interior is blank here, because the larger frames cleared
        // it when the box grew.
        expect_screen(t.machine.frames()[2], before, frames[0], 0x71, false, &frames[2], 0x07);
    }
    SCOPED_TRACE("after close: nothing but blanks in F, and nothing outside changed");
    const Rectangle none{-1, -1, -1, -1};
    expect_screen(snapshot(), before, none, 0, true, &frames[2], 0x07);
}

TEST_F(ScreenOutputTest, a_box_without_steps_is_a_single_frame_around_the_old_interior) {
    // The last two values are the step count, 0, and the attribute, 0x4E.
    const Box box{13, 40, 3, 1, 10, 0, 0x4E};
    const Rectangle frame{11, 13, 36, 43};
    open_box(t.editor, box);
    EXPECT_EQ(t.machine.frame_pauses(), 0u);
    expect_screen(snapshot(), before, frame, 0x4E, true);
    close_box(t.editor, box, 0x30);
    // The count runs on from open_box, which added nothing, so this single pause is close_box's
    // own.
    EXPECT_EQ(t.machine.frame_pauses(), 1u);
    const Rectangle none{-1, -1, -1, -1};
    expect_screen(snapshot(), before, none, 0, true, &frame, 0x30);
}

TEST_F(ScreenOutputTest, every_box_of_the_editor_ends_at_its_final_rectangle) {
    struct Case {
        const char* name;
        Box box;
        Rectangle final_frame;
    };
    const Case cases[] = {
        {"file picker", boxes::file_picker, {6, 18, 32, 47}},
        {"keys panel", boxes::keys_panel, {5, 19, 6, 73}},
        {"printer error", boxes::printer_error, {11, 13, 24, 55}},
        {"exit prompt", boxes::exit_prompt, {10, 14, 23, 56}},
        {"size limit", boxes::size_limit, {11, 13, 20, 59}},
        {"allocation error", boxes::allocation_error, {11, 13, 16, 63}},
        {"find and replace", boxes::find_replace, {8, 16, 17, 62}},
        {"replace question", boxes::replace_question, {16, 18, 25, 54}},
        {"no match", boxes::no_match, {11, 13, 28, 51}},
        {"block selection", boxes::block_selection, {9, 15, 30, 49}},
        {"help missing", boxes::help_missing, {11, 13, 20, 59}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new editor for each box, so neither the pause count nor the drawing of the previous
        // box carries over.
        test_support::TestEditor fresh;
        const Screen blank = [&] {
            Screen s;
            const auto memory = fresh.machine.video().memory();
            std::copy(memory.begin(), memory.end(), s.begin());
            return s;
        }();
        open_box(fresh.editor, c.box);
        EXPECT_EQ(fresh.machine.frame_pauses(), c.box.steps);
        Screen after;
        const auto memory = fresh.machine.video().memory();
        std::copy(memory.begin(), memory.end(), after.begin());
        // Without steps no larger frame is drawn to clear the middle, so the old interior is
        // expected to remain.
        expect_screen(after, blank, c.final_frame, c.box.attribute, c.box.steps == 0);
    }
}

TEST_F(ScreenOutputTest, step_counts_beyond_twelve_are_held_to_twelve_and_stay_on_the_screen) {
    const Box huge{13, 40, 3, 1, 10, 200, 0x71};
    open_box(t.editor, huge);
    EXPECT_EQ(t.machine.frame_pauses(), 12u);
    close_box(t.editor, huge, 0x07);
    // The counter is cumulative: 12 pauses from opening, then 13 from closing, one for each of
    // frames 12 down to 0.
    EXPECT_EQ(t.machine.frame_pauses(), 12u + 13u);
    // Frame 12 reaches past every edge of the screen; what is on it is blank.
    const Rectangle whole{0, 24, 0, 79};
    const Rectangle none{-1, -1, -1, -1};
    expect_screen(snapshot(), before, none, 0, true, &whole, 0x07);
}

TEST_F(ScreenOutputTest, open_box_keeps_the_background_colour_under_the_cursor) {
    struct Case {
        std::uint8_t attribute;
        std::uint8_t background;
    };
    // The background is bits 4 to 6 of the attribute: 0x1E gives 0x10, and 0xF7 gives 0x70 because
    // the top bit is dropped.
    for (const Case& c : {Case{0x1E, 0x10}, Case{0xF7, 0x70}, Case{0x07, 0x00}, Case{0x4E, 0x40}}) {
        SCOPED_TRACE(int{c.attribute});
        // Row 3 lies above the final frame of this box, rows 11 to 13, so the box does not draw
        // over the cell under the cursor.
        t.machine.video().set_cell(3, 60, {'q', c.attribute});
        t.machine.video().set_cursor_position({3, 60});
        open_box(t.editor, boxes::no_match);
        EXPECT_EQ(t.editor.state.box_background, c.background);
        EXPECT_EQ(t.machine.video().cursor_position(), (platform::CursorPosition{3, 60}));
    }
}

TEST_F(ScreenOutputTest, restore_screen_gives_back_the_saved_screen) {
    // The save area comes with the second document; without it save_screen and restore_screen
    // change nothing, as the next test shows, and the comparison below would fail for the wrong
    // reason.
    ASSERT_TRUE(test_support::give_second_document(t.editor));
    save_screen(t.editor);
    open_box(t.editor, boxes::keys_panel);
    write_text(t.editor, "over the box", 0x74, 12, 20);
    restore_screen(t.editor);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(ScreenOutputTest, without_the_save_area_saving_and_restoring_do_nothing) {
    save_screen(t.editor);
    // Drawn after the save, so a restore that did take effect would remove the word and be
    // noticed.
    write_text(t.editor, "drawn", 0x70, 0, 0);
    const Screen drawn = snapshot();
    restore_screen(t.editor);
    EXPECT_EQ(snapshot(), drawn);
}

}  // namespace
}  // namespace wup
