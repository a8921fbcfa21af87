/*
 * Opens the key help panel on a screen of known cells and checks what it draws, which keys close
 * it and what it leaves behind. PanelEditor fills the screen and places the cursor, then a test
 * queues keys and calls keys_panel, or dispatch_key with F7. Without a closing key the call ends
 * in ScriptEnded, which leaves the panel on screen to be compared with panel_picture(). With one,
 * the screen is compared with a copy taken beforehand: blanked inside the box if there is one
 * document, fully restored if there are two.
 */
#include <gtest/gtest.h>

#include "app/main_loop.h"

#include <string>
#include <vector>

#include "dialogs/file_dialogs.h"
#include "document/document_memory.h"
#include "platform/keyboard_layout.h"
#include "support/screen_copy.h"
#include "support/screen_picture.h"
#include "support/test_editor.h"

namespace wup {
namespace {

namespace keys = platform::keys;
using platform::CursorPosition;
using platform::ScriptEnded;
using test_support::screen_of;
using test_support::ScreenPicture;

// The panel's box in its final frame: rows 5 to 19, columns 6 to 73, with its 13 rows of text
// from row 6, column 9 in black on grey, two blanks in the box colour either side.
ScreenPicture panel_picture() {
    // Starts at row 5, column 6 and covers 15 rows of 68 cells. The three b cells at each end of a
    // text row are the frame and the two blanks beside it, which leaves 62 cells in the text
    // colour.
    return {
        5, 6,
        {
            "╔══════════════════════════════════════════════════════════════════╗",
            "║                              KEYS                                ║",
            "║   F1 - Save file                      ALT+D - Date insert        ║",
            "║   F2 - Print file                     ALT+F - Find text          ║",
            "║   F3 - Move left-margin ◄──           ALT+L - Delete line        ║",
            "║   F4 - Move left-margin ──►           ALT+M - Mark block         ║",
            "║   F5 - Move right-margin ◄──          ALT+P - Paste block        ║",
            "║   F6 - Move right-margin ──►          ALT+R - Reset              ║",
            "║   F7 - This display panel             ALT+S - Swap windows       ║",
            "║   F8 - Load file                      ALT+T - Time insert        ║",
            "║   F9 - Shell to DOS                   ALT+W - Create/exp window  ║",
            "║   F10  Hex Calculator                 ALT+X - Exit               ║",
            "║   CTRL+HOME - Start of doc.           CTRL+END - End of doc.     ║",
            "║                      ──── Esc-Cancel ────                        ║",
            "╚══════════════════════════════════════════════════════════════════╝",
        },
        {
            "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb",
            "bbbkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkbbb",
            "bbbkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkbbb",
            "bbbkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkbbb",
            "bbbkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkbbb",
            "bbbkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkbbb",
            "bbbkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkbbb",
            "bbbkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkbbb",
            "bbbkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkbbb",
            "bbbkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkbbb",
            "bbbkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkbbb",
            "bbbkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkbbb",
            "bbbkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkbbb",
            "bbbkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkbbb",
            "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb",
        },
        {{'b', 0x71}, {'k', 0x70}}};
}

// The final frame of the panel's box, inclusive.
constexpr int box_top = 5;
constexpr int box_bottom = 19;
constexpr int box_left = 6;
constexpr int box_right = 73;

// Both edges count as inside, so the frame itself is expected to be blanked with the rest when the
// panel closes.
bool in_box(int row, int column) {
    return row >= box_top && row <= box_bottom && column >= box_left && column <= box_right;
}

// Has to be built before a test copies the screen, since the constructor overwrites every cell.
struct PanelEditor : test_support::TestEditor {
    PanelEditor() {
        // Cells that differ from each other, so that any cell moved or lost shows.
        for (int row = 0; row < platform::screen_rows; ++row) {
            for (int column = 0; column < platform::screen_columns; ++column) {
                // Neighbours in a row differ by one letter and neighbours in a column by seven, so
                // a shift by one cell in either direction changes what is seen. Row 2, column 1,
                // for example, holds (14 + 1) % 26 = 15, the letter p.
                const auto character = static_cast<std::uint8_t>('a' + (row * 7 + column) % 26);
                // 1Eh has background 1; the box colour left behind on closing is derived from it.
                machine.video().set_cell(row, column, {character, 0x1E});
            }
        }
        // The cursor stands on a cell of another colour than the edit window's first cell.
        machine.video().set_cell(15, 60, {'C', 0x4F});
        // Far from row 2, column 1, where the cursor waits while the panel is up, so that parking
        // it and putting it back can be told apart.
        machine.video().set_cursor_position({15, 60});
    }
};

TEST(KeysPanel, the_panel_shows_its_13_rows_at_rows_6_to_18_from_column_9_in_black_on_grey) {
    PanelEditor run;
    // No key is queued, so the first read ends the call after the box has finished growing.
    EXPECT_THROW(keys_panel(run.editor), ScriptEnded);  // waiting for Esc with the panel up
    EXPECT_TRUE(shows(run.machine, panel_picture()));
    EXPECT_EQ(run.machine.frame_pauses(), 6u);  // the box grew in six steps
}

TEST(KeysPanel, keys_other_than_esc_leave_the_panel_up) {
    PanelEditor run;
    // Includes F7 itself, a keystroke with E0h as its character byte, and Alt and Ctrl
    // combinations; the typed text follows them in the same script.
    run.machine.press({keys::f(7), keys::enter, keys::f(9), keys::tab, keys::backspace, keys::down,
                       static_cast<Keystroke>(0x48E0), platform::alt_keystroke('x'), platform::ctrl_keystroke('a')});
    run.machine.type("q ");
    EXPECT_THROW(keys_panel(run.editor), ScriptEnded);
    // An empty script shows that the panel read these keys and went on waiting, rather than
    // stopping at one of them.
    EXPECT_EQ(run.machine.keys_left(), 0u);
    EXPECT_TRUE(shows(run.machine, panel_picture()));
    EXPECT_EQ(run.machine.video().cursor_position(), (CursorPosition{2, 1}));
}

TEST(KeysPanel, esc_leaves_the_box_blank_in_the_background_of_the_edit_windows_first_cell) {
    PanelEditor run;
    // Has to be copied before the panel opens, as the reference for the cells outside the box.
    const auto before = screen_of(run.machine);
    // The Enter before Esc must be passed over, and the x after it must stay in the script.
    run.machine.press({keys::enter, keys::escape, 'x'});
    EXPECT_EQ(keys_panel(run.editor), Next::redraw);
    EXPECT_EQ(run.machine.keys_left(), 1u);  // nothing after Esc was read

    // Row 2, column 1 is yellow on blue: the box leaves blue behind, not the red of the cell
    // the cursor stood on before F7.
    EXPECT_EQ(run.editor.state.box_background, 0x10);
    const auto after = screen_of(run.machine);
    for (int row = 0; row < platform::screen_rows; ++row) {
        for (int column = 0; column < platform::screen_columns; ++column) {
            // A cell takes two bytes in the copy, the character at this offset and its attribute
            // in the next one.
            const std::size_t at = platform::cell_offset(row, column);
            if (in_box(row, column)) {
                // With one document the covered text does not come back here; the box is left as
                // blanks for the redraw that the result asks for.
                ASSERT_EQ(after[at], ' ') << row << "," << column;
                ASSERT_EQ(after[at + 1], 0x10) << row << "," << column;
            } else {
                ASSERT_EQ(after[at], before[at]) << row << "," << column;
                ASSERT_EQ(after[at + 1], before[at + 1]) << row << "," << column;
            }
        }
    }
}

TEST(KeysPanel, a_key_with_the_escape_character_closes_it_whatever_its_scan_code) {
    PanelEditor run;
    // Has the character byte of Esc, 1Bh, under a different scan code, so a comparison of the
    // whole keystroke with keys::escape would miss it.
    run.machine.press(platform::make_keystroke(0x1A, 0x1B));  // Ctrl+[
    EXPECT_EQ(keys_panel(run.editor), Next::redraw);
    // This cell holds the K of the panel's title while it is up, and the fixture had put the
    // letter b there, so a blank can only come from the box being closed.
    EXPECT_EQ(run.machine.character(6, 37), ' ');
}

TEST(KeysPanel, the_cursor_is_parked_on_row_2_column_1_meanwhile_and_put_back_afterwards) {
    PanelEditor run;
    EXPECT_THROW(keys_panel(run.editor), ScriptEnded);
    EXPECT_EQ(run.machine.video().cursor_position(), (CursorPosition{2, 1}));

    // A fresh editor, because the first run was cut short by the exception with its panel still
    // open.
    PanelEditor closed;
    closed.machine.press(keys::escape);
    keys_panel(closed.editor);
    EXPECT_EQ(closed.machine.video().cursor_position(), (CursorPosition{15, 60}));
}

TEST(KeysPanel, with_a_second_document_the_saved_screen_comes_back_unchanged) {
    PanelEditor run;
    // Given before the copy below is taken, so that whatever this does to the screen is part of
    // the reference. The test stops if it fails, as a single document would leave blanks instead
    // of the saved screen.
    ASSERT_TRUE(test_support::give_second_document(run.editor));
    const auto before = screen_of(run.machine);
    run.machine.press(keys::escape);
    // Goes through the key dispatcher instead of calling keys_panel, so this also covers F7 being
    // tied to the panel and its result being passed on.
    EXPECT_EQ(dispatch_key(run.editor, keys::f(7)), Next::redraw);
    // Compares characters and attributes of the whole screen, the area under the box included.
    EXPECT_EQ(screen_of(run.machine), before);
    EXPECT_EQ(run.machine.video().cursor_position(), (CursorPosition{15, 60}));
}

}  // namespace
}  // namespace wup
