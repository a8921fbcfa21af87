/*
 * Drives the block commands with scripted keys: Alt+M starts a selection at the cursor, the arrows
 * stretch it, Enter opens a box where 1 cuts and 2 copies, and Alt+P pastes. A selection lives on
 * the screen as highlighted cells, and the capture reads it from there into the block buffer with
 * a CR after each row, which is why some tests paint cells themselves. A paste feeds the buffer
 * back as typed keys, so insert mode, margins and refusals apply to it. The block stays in the
 * editor state between runs of the main loop.
 */
#include "editing/blocks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main_loop.h"
#include "document/document_memory.h"
#include "editing/editing.h"
#include "platform/keyboard_layout.h"
#include "support/edited_document.h"
#include "support/test_editor.h"

namespace wup {
namespace {

using platform::CursorPosition;
using platform::Keystroke;
using test_support::document_of_size;
using test_support::EditedDocument;
using test_support::Placement;
using test_support::Window;
namespace keys = platform::keys;
using Screen = platform::Video::ScreenMemory;

constexpr Keystroke R = keys::right;
constexpr Keystroke L = keys::left;
constexpr Keystroke U = keys::up;
constexpr Keystroke D = keys::down;
constexpr Keystroke mark = keys::alt('m');
constexpr Keystroke paste = keys::alt('p');
// The digits mean cut and copy while the select box is waiting; they follow the Enter that ends a
// selection.
constexpr Keystroke cut = platform::keystroke_for('1');
constexpr Keystroke copy = platform::keystroke_for('2');

constexpr std::uint8_t highlight = 0x70;
// This and the next value are compared with tone_divisors(), so they are divisors and not
// frequencies.
constexpr std::uint16_t refusal = 880;
constexpr std::uint16_t bell = 750;

std::vector<Keystroke> operator+(std::vector<Keystroke> a, const std::vector<Keystroke>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Runs the main loop from `first` (a redraw of the window) until the keys run out.
void run_keys(EditedDocument& t, const std::vector<Keystroke>& keys, Next first = Next::redraw) {
    // The whole script is queued before the loop starts, so these keys do not depend on what the
    // editor does in between.
    for (Keystroke key : keys) t.machine.press(key);
    try {
        // The loop is left by exception: the test machine throws ScriptEnded when the editor asks
        // for a key and none remain. The editor keeps its state, so a test can call run_keys again
        // and carry on from there.
        run_main_loop(t.editor, first);
    } catch (const platform::ScriptEnded&) {
    }
    t.expect_invariants();
}

// The screen each time the program waits for a key: entry i is the screen before key i.
std::vector<Screen>& log_screens(EditedDocument& t) {
    // One log serves the whole thread. A further call clears it, so a reference from an earlier
    // call then shows the new document's screens.
    static thread_local std::vector<Screen> log;
    log.clear();
    // The wait that finds the script at its end is logged too, so a run of n keys leaves n + 1
    // screens, the last one showing the result of the last key.
    t.machine.on_wait_key([&t] {
        Screen copy{};
        std::ranges::copy(t.machine.video().memory(), copy.begin());
        log.push_back(copy);
    });
    return log;
}

platform::CharacterCell cell_of(const Screen& screen, int row, int column) {
    // Screen memory holds two bytes per cell, the character and then its attribute.
    const std::size_t at = platform::cell_offset(row, column);
    return {screen[at], screen[at + 1]};
}

// Tests the three background bits alone, so the foreground colour and the top bit do not matter.
// 0x1E gives 0x10 and the select box's 0x4E gives 0x40, so neither passes for the highlight.
bool highlighted(std::uint8_t attribute) { return (attribute & 0x70) == 0x70; }

// Cells of the text rows that show the highlight, anywhere from column 0 to 79.
int highlighted_cells(const platform::Video& video) {
    int count = 0;
    // Columns 0 and 79 lie outside the 78 text columns but are counted too, so a highlight that
    // strays there is found.
    for (int row = 2; row <= 21; ++row) {
        for (int column = 0; column < platform::screen_columns; ++column) {
            count += highlighted(video.cell(row, column).attribute) ? 1 : 0;
        }
    }
    return count;
}

std::string block_of(const Editor& editor) {
    const BlockBuffer& block = editor.state.block;
    // Bytes beyond the length may remain from an earlier, longer block and are not part of this
    // one.
    return std::string(block.bytes.begin(), block.bytes.begin() + block.length);
}

void give_block(Editor& editor, std::string_view bytes) {
    // Fills the buffer without a capture. captured_rows is left as it was, so this suits pastes
    // and not a check of the row count; the bytes must fit the buffer.
    BlockBuffer& block = editor.state.block;
    std::ranges::copy(bytes, block.bytes.begin());
    block.length = static_cast<std::uint16_t>(bytes.size());
}

// Lines of 78 letters, one letter per line, so that every cell shows where it came from.
std::string lettered_lines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += std::string(78, static_cast<char>('a' + i % 26)) + "\r\n";
    return text;
}

struct Rectangle {
    int top;
    int bottom;
    int left;
    int right;
    // Both edges belong to the rectangle, so a single cell has top equal to bottom and left equal
    // to right.
    bool contains(int row, int column) const { return row >= top && row <= bottom && column >= left && column <= right; }
};

TEST(BlockSelection, the_arrow_keys_grow_and_shrink_the_rectangle_right_and_down_of_the_anchor) {
    struct Case {
        const char* name;
        CursorPosition anchor;
        std::vector<Keystroke> keys;
        Rectangle selected;
    };
    // The anchor is the fixed top left corner. From (5, 10), two Rights and a Down give rows 5 to
    // 6 and columns 10 to 12. Up gives back a row if the anchor is on row 3, where three Downs and
    // two Ups end at row 4, but not if it is on row 2, where the same keys end at row 5. The grey
    // keys carry E0h in the low byte where other keys have a character.
    const Case cases[] = {
        {"Right and Down grow it", {5, 10}, {R, R, D}, {5, 6, 10, 12}},
        {"Right stops at column 78", {5, 76}, {R, R, R, R}, {5, 5, 76, 78}},
        {"Down stops at row 21", {19, 10}, {D, D, D, D}, {19, 21, 10, 10}},
        {"Left and Up give back the last column and row", {5, 10}, {R, R, D, D, L, U}, {5, 6, 10, 11}},
        {"Left and Up never pass the anchor", {5, 10}, {R, D, L, L, U, U}, {5, 5, 10, 10}},
        {"anchored on row 2, Up does not shrink it", {2, 10}, {D, D, D, U, U}, {2, 5, 10, 10}},
        {"anchored on row 3, Up does", {3, 10}, {D, D, D, U, U}, {3, 4, 10, 10}},
        {"other keys are ignored", {5, 10}, {R, platform::keystroke_for('x'), keys::home, mark, paste, D}, {5, 6, 10, 11}},
        {"the grey arrow keys act as the keypad's", {5, 10}, {0x4DE0, 0x50E0, 0x4DE0, 0x4BE0}, {5, 6, 10, 11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditedDocument t;
        t.give_document(lettered_lines(25));
        // A colour of its own for the text makes an unselected cell distinguishable from the
        // highlight and from a default colour.
        t.editor.state.config.screen_colour = 0x1E;
        t.place({.row = c.anchor.row, .column = c.anchor.column});
        const std::string text = t.text();
        std::vector<Screen>& screens = log_screens(t);
        run_keys(t, std::vector<Keystroke>{mark} + c.keys + std::vector<Keystroke>{keys::escape});

        // The screen as the last arrow key left it, before Esc.
        ASSERT_EQ(screens.size(), c.keys.size() + 3);
        const Screen& selecting = screens[c.keys.size() + 1];
        for (int row = 2; row <= 21; ++row) {
            for (int column = 1; column <= 78; ++column) {
                const platform::CharacterCell cell = cell_of(selecting, row, column);
                EXPECT_EQ(cell.attribute, c.selected.contains(row, column) ? highlight : 0x1E) << row << "," << column;
                // Compared with the screen after the run: selecting may change a cell's colour but
                // not its character.
                EXPECT_EQ(cell.character, t.machine.character(row, column)) << row << "," << column;
            }
        }
        // Esc captures nothing and leaves no highlight behind.
        EXPECT_EQ(highlighted_cells(t.machine.video()), 0);
        EXPECT_EQ(t.editor.state.block.length, 0);
        EXPECT_EQ(t.text(), text);
        EXPECT_FALSE(t.editor.state.active.modified);
        // The arrows moved the selection's corner, not the cursor, which is still at the anchor
        // when the selection ends.
        EXPECT_EQ(t.cursor(), c.anchor);
    }
}

TEST(BlockSelection, esc_empties_the_block_so_that_a_later_paste_does_nothing) {
    EditedDocument t;
    t.give_document("abcdef\r\nghijkl\r\nmn");
    t.place({.row = 2, .column = 2});
    run_keys(t, {mark, R, D, keys::enter, copy});
    ASSERT_EQ(block_of(t.editor), "bc\rhi\r");

    // The first run left a block behind. If Esc merely closed the selection, Alt+P would type "bc"
    // and "hi" here. The Down after it shows that the next key is taken from the keyboard and not
    // from a paste still going on.
    run_keys(t, {mark, R, keys::escape, paste, keys::down});
    EXPECT_EQ(t.editor.state.block.length, 0);
    EXPECT_FALSE(t.editor.state.injected.paste.active);
    EXPECT_EQ(t.text(), "abcdef\r\nghijkl\r\nmn\r\n");
    EXPECT_FALSE(t.editor.state.active.modified);
    EXPECT_EQ(t.cursor(), (CursorPosition{3, 2}));  // the key after Alt+P came from the keyboard
}

// The column of a cell and the scroll column together give the character: with scroll_column 3,
// column 1 shows the d of "abcdefgh", so two cells give "de". Blank cells past a line's end are
// dropped, while a space that belongs to the line is kept, even at the end of a row, as in "  b ".
TEST(BlockCapture, copy_keeps_what_the_selected_cells_show_and_leaves_the_text_alone) {
    struct Case {
        const char* name;
        std::string document;
        Placement at;
        std::vector<Keystroke> keys;
        std::string block;
        // Counts captured rows, including those that gave a bare CR.
        std::uint16_t rows;
    };
    const Case cases[] = {
        {"3 columns by 2 rows from under b", "abcdef\r\nghijkl\r\nmn", {.row = 2, .column = 2}, {R, R, D}, "bcd\rhij\r", 2},
        {"a row past a line's end keeps its visible characters", "abcdef\r\ngh\r\nmn", {.row = 2, .column = 2},
         {R, R, D}, "bcd\rh\r", 2},
        {"a line that ends left of the selection gives a bare CR", "abcdef\r\ng\r\nmn", {.row = 2, .column = 2},
         {R, R, D}, "bcd\r\r", 2},
        {"a row below the last line gives a bare CR", "abcdef\r\ngh", {.row = 2, .column = 2}, {R, R, D, D},
         "bcd\rh\r\r", 3},
        {"spaces are characters", "a  b c\r\nx", {.row = 2, .column = 2}, {R, R, R}, "  b \r", 1},
        {"the cells show the scrolled window", "abcdefgh\r\nx", {.row = 2, .column = 1, .scroll_column = 3}, {R},
         "de\r", 1},
        {"a single cell", "abc\r\nx", {.row = 2, .column = 3}, {}, "c\r", 1},
        {"the largest rectangle", lettered_lines(25), {.row = 2, .column = 1}, std::vector<Keystroke>(77, R) + std::vector<Keystroke>(19, D),
         [] {
             // Rows 2 to 21 at full text width: 20 * (78 + 1) = 1580 bytes.
             std::string rows;
             for (int i = 0; i < 20; ++i) rows += std::string(78, static_cast<char>('a' + i)) + "\r";
             return rows;
         }(),
         20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditedDocument t;
        t.give_document(c.document);
        t.place(c.at);
        const std::string text = t.text();
        run_keys(t, std::vector<Keystroke>{mark} + c.keys + std::vector<Keystroke>{keys::enter, copy});

        EXPECT_EQ(block_of(t.editor), c.block);
        EXPECT_EQ(t.editor.state.block.captured_rows, c.rows);
        EXPECT_EQ(t.text(), text);
        EXPECT_FALSE(t.editor.state.active.modified);
        EXPECT_EQ(t.cursor(), (CursorPosition{c.at.row, c.at.column}));
        EXPECT_EQ(highlighted_cells(t.machine.video()), 0);
    }
}

// The cut starts at the anchor's line and takes as many lines as rows were captured, however few
// columns were selected. It stops short of the last line: from "ab" and "cd", two rows are
// captured but just "ab" goes. The scroll column plays no part in which lines go.
TEST(BlockCut, removes_one_whole_line_per_captured_row_but_never_the_last_line) {
    struct Case {
        const char* name;
        std::string document;
        Placement at;
        std::vector<Keystroke> keys;
        std::string block;
        std::string text;
    };
    const Case cases[] = {
        {"both lines from line 0, whatever columns were selected", "abcdef\r\nghijkl\r\nmn", {.row = 2, .column = 2},
         {R, R, D}, "bcd\rhij\r", "mn\r\n"},
        {"the lines from the anchor's line down", "aa\r\nbb\r\ncc\r\ndd\r\nee", {.row = 3, .column = 1}, {D},
         "b\rc\r", "aa\r\ndd\r\nee\r\n"},
        {"whole lines in a window scrolled right", "abcdefgh\r\nijklmnop\r\nqr\r\nst",
         {.row = 2, .column = 2, .scroll_column = 4}, {R, D}, "fg\rno\r", "qr\r\nst\r\n"},
        {"the last line stays", "ab\r\ncd", {.row = 2, .column = 1}, {D}, "a\rc\r", "cd\r\n"},
        {"rows below the last line remove nothing", "ab\r\ncd\r\n", {.row = 3, .column = 1}, {D, D}, "c\r\r\r",
         "ab\r\n\r\n"},
        {"a selection below the last line removes nothing", "ab\r\ncd", {.row = 4, .column = 1}, {D}, "\r\r",
         "ab\r\ncd\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditedDocument t;
        t.give_document(c.document);
        t.place(c.at);
        run_keys(t, std::vector<Keystroke>{mark} + c.keys + std::vector<Keystroke>{keys::enter, cut});

        EXPECT_EQ(block_of(t.editor), c.block);
        EXPECT_EQ(t.text(), c.text);
        // Cut marks the document as modified even in the case where the selection lies below the
        // last line and the text stays the same.
        EXPECT_TRUE(t.editor.state.active.modified);
        EXPECT_EQ(t.cursor(), (CursorPosition{c.at.row, c.at.column}));
        EXPECT_EQ(t.editor.state.active.scroll_column, c.at.scroll_column);
    }
}

// The box's final frame, rows 9 to 15 and columns 30 to 49.
const char* const select_box[] = {
    "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB",
    "\xBA      SELECT      \xBA",
    "\xBA \xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4 \xBA",
    "\xBA     1.) Cut      \xBA",
    "\xBA     2.) Copy     \xBA",
    "\xBA                  \xBA",
    "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC",
};

bool select_box_shown(const Screen& screen) {
    for (int i = 0; i < 7; ++i) {
        for (int column = 30; column <= 49; ++column) {
            const platform::CharacterCell cell = cell_of(screen, 9 + i, column);
            // The frame characters are above 7Fh and may be negative as plain char, so they are
            // converted before being compared with the screen's unsigned byte.
            if (cell.character != static_cast<std::uint8_t>(select_box[i][column - 30]) || cell.attribute != 0x4E) {
                return false;
            }
        }
    }
    return true;
}

TEST(BlockSelectBox, stays_on_the_screen_until_cut_or_copy_is_chosen) {
    // Keys other than 1 and 2 change nothing, with or without the screen save area: the box
    // stays, and so does the highlight under it.
    struct Case {
        const char* name;
        bool second_present;
        Keystroke choice;
        std::string text;
    };
    const Case cases[] = {
        {"copy without a second document", false, copy, "abcdef\r\nghijkl\r\nmn\r\n"},
        {"copy with the screen save area", true, copy, "abcdef\r\nghijkl\r\nmn\r\n"},
        {"cut with the screen save area", true, cut, "ghijkl\r\nmn\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditedDocument t;
        t.give_document("abcdef\r\nghijkl\r\nmn");
        if (c.second_present) {
            ASSERT_TRUE(test_support::give_second_document(t.editor));
        }
        t.place({.row = 2, .column = 2});
        std::vector<Screen>& screens = log_screens(t);
        // Enter is key 2 and the choice is key 6. In between, 3, Esc and Down must be ignored; Esc
        // cancels a selection but not this box.
        run_keys(t, {mark, R, keys::enter, platform::keystroke_for('3'), keys::escape, keys::down, c.choice});

        ASSERT_EQ(screens.size(), 8u);
        // Screens 3 to 6 are those shown before the three ignored keys and before the choice. Cell
        // (2, 2) is outside the box, so its highlight can be seen the whole time.
        for (std::size_t waiting = 3; waiting <= 6; ++waiting) {
            SCOPED_TRACE(waiting);
            EXPECT_TRUE(select_box_shown(screens[waiting]));
            EXPECT_EQ(cell_of(screens[waiting], 2, 2).attribute, highlight);
        }
        EXPECT_EQ(block_of(t.editor), "bc\r");
        EXPECT_EQ(t.text(), c.text);
        EXPECT_EQ(t.editor.state.active.modified, c.choice == cut);
        EXPECT_EQ(t.cursor(), (CursorPosition{2, 2}));
        // Once chosen, the box is gone: the saved screen comes back, or the redraw paints over it.
        EXPECT_FALSE(select_box_shown(screens[7]));
    }
}

// The split view as the redraw leaves it with the left window active: the dividers in
// columns 39 and 40 and the right window's text were drawn before and stay as they are.
void show_split_view(EditedDocument& t) {
    // A fatal assertion returns from the function it stands in, which therefore has to return
    // void.
    ASSERT_TRUE(test_support::give_second_document(t.editor));
    platform::Video& video = t.machine.video();
    for (int row = 2; row <= 21; ++row) {
        for (int column = 39; column <= 40; ++column) video.set_cell(row, column, {0xB3, 0x01});
        for (int column = 41; column <= 78; ++column) {
            // Each row gets its own letter, C on row 2 to V on row 21, so a captured cell tells
            // its row.
            video.set_cell(row, column, {static_cast<std::uint8_t>('A' + row), 0x07});
        }
    }
}

TEST(BlockCapture, a_selection_across_the_dividers_captures_what_they_show) {
    EditedDocument t;
    t.give_document(lettered_lines(5));
    show_split_view(t);
    t.place({.row = 2, .column = 37, .window = Window::left});
    // Five Rights from column 37 reach column 42: two cells of the left window, the two dividers
    // and two cells of the right window.
    run_keys(t, {mark, R, R, R, R, R, D, keys::enter, copy});
    // The literal is split after \xB3 because C and D are hex digits and would be read as part of
    // the escape.
    EXPECT_EQ(block_of(t.editor), "aa\xB3\xB3" "CC\rbb\xB3\xB3" "DD\r");
}

// The redraw repaints only the active window: the highlight of cells beside it must not be
// taken for part of the next selection.
TEST(BlockCapture, cells_left_highlighted_beside_the_window_are_not_captured_again) {
    // Both ways of ending a selection have to clean up beside the window: the capture goes by the
    // colour of the cells, and would pick up what was left there.
    for (const Keystroke first_end : {copy, keys::escape}) {
        SCOPED_TRACE(first_end == copy ? "after a copy" : "after Esc");
        EditedDocument t;
        t.give_document(lettered_lines(6));
        show_split_view(t);
        t.place({.row = 2, .column = 36, .window = Window::left});
        // Columns 36 to 43 on two rows, so the selection runs over both dividers and into the
        // right window.
        std::vector<Keystroke> first = {mark, R, R, R, R, R, R, R, D, keys::enter, copy};
        if (first_end == keys::escape) first = {mark, R, R, R, R, R, R, R, D, keys::escape};
        run_keys(t, first);
        EXPECT_EQ(highlighted_cells(t.machine.video()), 0);
        // The dividers it ran across get their own colour back, the right window's text the
        // screen colour.
        for (const int row : {2, 3}) {
            // The redraw does not repaint these columns, so the colours must have been put back
            // when the selection ended.
            EXPECT_EQ(t.machine.attribute(row, 39), 0x01);
            EXPECT_EQ(t.machine.attribute(row, 40), 0x01);
            EXPECT_EQ(t.machine.attribute(row, 41), 0x07);
        }

        // One cell three lines further down, then Cut: one line goes, not three.
        run_keys(t, {D, D, D, mark, keys::enter, cut});
        EXPECT_EQ(block_of(t.editor), "d\r");
        EXPECT_EQ(t.editor.state.block.captured_rows, 1);
        EXPECT_EQ(t.text(), lettered_lines(3) + std::string(78, 'e') + "\r\n" + std::string(78, 'f') + "\r\n\r\n");
    }
}

// The buffer holds 1600 bytes and a row's CR has to fit as well. Columns 0 to 78 make 79
// characters, so 20 rows of 80 bytes fill it. If the last row runs on to column 79, it would need
// 81 bytes, so its last character is given up for the CR.
TEST(BlockCapture, a_capture_never_holds_more_than_the_buffer_and_ends_with_a_cr) {
    // Cells highlighted by hand in columns first to last of every text row.
    struct Case {
        const char* name;
        int last_column_of_last_row;  // the other rows end at column 78
        std::uint16_t length;
        std::uint16_t rows;
    };
    const Case cases[] = {
        // 20 rows of 79 characters and a CR fill the buffer exactly.
        {"exactly 1600 bytes", 78, 1600, 20},
        // The last row reaches the screen's last cell: its last character would leave no room
        // for its CR.
        {"the last row cut short", 79, 1600, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditedDocument t;
        t.give_document("abc");
        t.place({.row = 2, .column = 1});
        for (int row = 2; row <= 21; ++row) {
            const int last = row == 21 ? c.last_column_of_last_row : 78;
            for (int column = 0; column <= last; ++column) {
                t.machine.video().set_cell(row, column, {static_cast<std::uint8_t>('A' + row), highlight});
            }
        }
        // The keys for the selection and the box are queued first, because dispatching Alt+M reads
        // them itself before it returns. Going through the main loop would start with a redraw,
        // which would paint over the cells set by hand.
        t.machine.press({keys::enter, copy});
        EXPECT_EQ(dispatch_key(t.editor, mark), Next::redraw);

        const std::string block = block_of(t.editor);
        EXPECT_EQ(block.size(), c.length);
        EXPECT_EQ(t.editor.state.block.captured_rows, c.rows);
        // Row 2 was painted with 'A' + 2 = C.
        EXPECT_EQ(block.substr(0, 80), std::string(79, 'C') + "\r");
        // The twentieth row starts at 19 * 80 = 1520; row 21 was painted with 'A' + 21 = V.
        EXPECT_EQ(block.substr(1520), std::string(79, 'V') + "\r");
    }

    // Every cell highlighted: the text rows run into each other as one row.
    EditedDocument t;
    t.give_document("abc");
    t.place({.row = 2, .column = 1});
    for (int row = 2; row <= 21; ++row) {
        // A row ends at a cell without highlight. Here column 79 is followed directly by column 0
        // of the next row, so no gap ends a row and the 1600 cells form one run.
        for (int column = 0; column < 80; ++column) t.machine.video().set_cell(row, column, {'x', highlight});
    }
    t.machine.press({keys::enter, cut});
    EXPECT_EQ(dispatch_key(t.editor, mark), Next::redraw);
    // One character is dropped to make room for the single CR: 1599 + 1 = 1600.
    EXPECT_EQ(block_of(t.editor), std::string(1599, 'x') + "\r");
    EXPECT_EQ(t.editor.state.block.captured_rows, 1);
    EXPECT_EQ(t.text(), "abc\r\n");  // the last line stays
}

TEST(BlockCapture, a_run_of_highlighted_cells_up_to_the_last_text_cell_still_ends_with_a_cr) {
    EditedDocument t;
    t.give_document("abc");
    t.place({.row = 21, .column = 76});
    // The run reaches the last cell of the text area, so no plain cell follows to end it; the CR
    // has to be added when the scan runs out.
    for (int column = 76; column < 80; ++column) t.machine.video().set_cell(21, column, {'x', highlight});
    t.machine.press({keys::enter, copy});
    EXPECT_EQ(dispatch_key(t.editor, mark), Next::redraw);
    EXPECT_EQ(block_of(t.editor), "xxxx\r");
    EXPECT_EQ(t.editor.state.block.captured_rows, 1);
}

// A CR in the block acts as Enter, after which the next row starts at the paste column again and
// not at the left margin. In the insert case the rest of the line moves down behind two spaces of
// margin as "  9ABCDEFGHIJ", and column 10 falls after the F, giving "  9ABCDEFhij". After the
// last CR there is no further row, so the cursor is left at the left margin, column 3.
TEST(Paste, types_the_block_in_the_current_mode_each_row_from_the_paste_column) {
    const std::string l = "0123456789ABCDEFGHIJ";
    const std::string three_lines = l + "\r\n" + l + "\r\n" + l + "\r\nend";
    struct Case {
        const char* name;
        std::string document;
        std::string block;
        Placement at;
        std::string text;
        CursorPosition cursor;
        // Empty means that the paste must be silent.
        std::vector<std::uint16_t> tones = {};
    };
    const Case cases[] = {
        {"overwrite mode writes over each line from the paste column", three_lines, "bcd\rhij\r",
         {.row = 2, .column = 10, .insert_mode = false, .left_margin = 5},
         "012345678bcdCDEFGHIJ\r\n012345678hijCDEFGHIJ\r\n" + l + "\r\nend\r\n", {4, 5}},
        {"insert mode splits at each CR and inserts at the paste column of the new line", three_lines, "bcd\rhij\r",
         {.row = 2, .column = 10, .left_margin = 3},
         "012345678bcd\r\n  9ABCDEFhij\r\n  GHIJ\r\n" + l + "\r\n" + l + "\r\nend\r\n", {4, 3}},
        {"a paste column past a line's end pads with spaces", "ab\r\ncd\r\nend", "bcd\rhij\r",
         {.row = 2, .column = 6, .insert_mode = false}, "ab   bcd\r\ncd   hij\r\nend\r\n", {4, 1}},
        {"the margin bell rings on every row", three_lines, "bcd\rhij\r",
         {.row = 2, .column = 44, .insert_mode = false, .right_margin = 45},
         l + std::string(23, ' ') + "bcd\r\n" + l + std::string(23, ' ') + "hij\r\n" + l + "\r\nend\r\n", {4, 1},
         {bell, bell}},
        {"on the last line every byte is refused", "abc\r\nend", "b\rh\r", {.row = 3, .column = 2, .insert_mode = false},
         "abc\r\nend\r\n", {3, 2}, {refusal, refusal, refusal, refusal}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditedDocument t;
        t.give_document(c.document);
        t.place(c.at);
        give_block(t.editor, c.block);
        run_keys(t, {paste});

        EXPECT_EQ(t.text(), c.text);
        EXPECT_EQ(t.cursor(), c.cursor);
        EXPECT_EQ(t.tone_divisors(), c.tones);
        // The flag is expected in the refused case as well, where not a byte of the text changed.
        EXPECT_TRUE(t.editor.state.active.modified);
        EXPECT_FALSE(t.editor.state.injected.paste.active);
        // The tones differ by cause: one bell for each of the two rows that pass the margin, one
        // refusal for each of the four bytes typed on the last line.
        EXPECT_EQ(block_of(t.editor), c.block);  // it can be pasted again
    }
}

TEST(Paste, a_copied_block_goes_in_wherever_the_cursor_stands_as_often_as_wanted) {
    EditedDocument t;
    t.give_document("abcdef\r\nghijkl\r\n\r\n\r\n\r\n");
    t.place({.row = 2, .column = 2});
    // Home puts the cursor on row 4, column 1. Each paste types two rows with two CRs, so the
    // second one starts on row 6 and ends on row 8, and the four splits leave the empty lines
    // below in place.
    run_keys(t, {mark, R, R, D, keys::enter, copy, D, D, keys::home, paste, paste});
    EXPECT_EQ(t.text(), "abcdef\r\nghijkl\r\nbcd\r\nhij\r\nbcd\r\nhij\r\n\r\n\r\n\r\n\r\n");
    EXPECT_EQ(t.cursor(), (CursorPosition{8, 1}));
}

// As a keystroke's low byte E0h also marks the grey keys, so a pasted E0h must still be taken as a
// character. The literals are split where a following letter would be read as a hex digit.
TEST(Paste, every_copied_byte_comes_back_the_grey_keys_code_e0h_too) {
    // E0h shows as alpha; 08h, 09h and 1Bh would act as keys, so the line holds none.
    const std::string line = "a\xE0" "b\xE0" "c\xFF" "d\x7F" "e";
    EditedDocument t;
    t.give_document(line + "\r\n\r\n\r\n");
    t.place({.row = 2, .column = 1});
    // Eight Rights select the nine characters of the line.
    run_keys(t, {mark, R, R, R, R, R, R, R, R, keys::enter, copy, D, paste});
    EXPECT_EQ(block_of(t.editor), line + "\r");
    EXPECT_EQ(t.text(), line + "\r\n" + line + "\r\n\r\n\r\n\r\n");
    EXPECT_EQ(t.cursor(), (CursorPosition{4, 1}));
}

TEST(Paste, keys_typed_during_a_paste_come_after_it) {
    EditedDocument t;
    t.give_document("0123\r\nend");
    t.place({.row = 2, .column = 1});
    give_block(t.editor, "bcd\r");
    // Alt+P just arms the paste: it returns before a byte of the block has been typed, which gives
    // the test the moment to put a key into the keyboard buffer.
    ASSERT_EQ(dispatch_key(t.editor, paste), Next::key_entry);
    // Typed while the block is being pasted: the key waits in the keyboard buffer.
    t.machine.type_ahead(platform::keystroke_for('Z'));
    // Resumes at key entry, where the dispatch left off, with no keys added. The block is read
    // before the waiting Z, which therefore lands after the block's CR, in front of 0123.
    run_keys(t, {}, Next::key_entry);
    EXPECT_EQ(t.text(), "bcd\r\nZ0123\r\nend\r\n");
    EXPECT_EQ(t.cursor(), (CursorPosition{3, 2}));
}

TEST(Paste, the_size_limit_box_stops_the_paste_and_drops_the_keys_waiting) {
    EditedDocument t;
    // Just at the point where one more byte is still accepted but the one after it is not.
    t.give_document(document_of_size("abc\r\ndef\r\n", 63950));
    t.place({.row = 2, .column = 2});
    give_block(t.editor, "bcd\rhij\r");
    ASSERT_EQ(dispatch_key(t.editor, paste), Next::key_entry);
    t.machine.type_ahead(platform::keystroke_for('Z'));
    run_keys(t, {}, Next::key_entry);
    // 'b' takes the byte count past the limit; 'c' brings up the box and nothing more is typed.
    EXPECT_EQ(t.text().substr(0, 10), "abbc\r\ndef\r");
    // The single inserted 'b' adds one byte to 63950. The size is tested before a byte goes in, so
    // 'c' leaves the count unchanged.
    EXPECT_EQ(t.editor.state.active.byte_count, 63951u);
    EXPECT_EQ(t.machine.console(), std::vector<std::uint8_t>{0x07});
    // Both sources of input must be dry: the rest of the block is given up, and the text checked
    // above holds no trace of the Z.
    EXPECT_FALSE(t.editor.state.injected.paste.active);
    EXPECT_EQ(t.cursor(), (CursorPosition{2, 3}));
}

}  // namespace
}  // namespace wup
