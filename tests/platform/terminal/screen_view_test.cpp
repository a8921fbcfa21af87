/*
 * Checks how the 25-row screen is shown in a terminal that may have only 24 rows, where the margin
 * row is folded into the ruler. Two tests look at the choice of fit and the cursor's move on their
 * own. The others run the whole path: edit_screen builds video memory, folded turns it into the
 * 24-row view, a ScreenWriter makes bytes of it and an Emulator interprets them, after which its
 * cells are compared with the view. Writer and emulator both keep the previous frame, so they must
 * have the same size and the emulator must get the output of each update in order.
 */
#include "platform/terminal/screen_view.h"

#include <gtest/gtest.h>

#include <string>

#include "emulated_terminal.h"
#include "platform/terminal/screen_writer.h"

namespace wup::platform {
namespace {

constexpr std::uint8_t frame = 0x01, marker = 0x0C, ruler = 0x0E, text = 0x07, status = 0x70;
// A background to be ORed into an attribute: the low four bits, the character's colour, survive.
// On a ruler digit 0x0E becomes 0x7E, on a marker 0x0C becomes 0x7C.
constexpr std::uint8_t cursor_mark = 0x70;

// A cell is two bytes, the character and then its attribute. Nothing stops at the row's end, so
// the caller keeps column plus length within 80.
void put(Video::ScreenMemory& screen, int row, int column, std::string_view characters, std::uint8_t attribute) {
    for (const char character : characters) {
        screen[cell_offset(row, column)] = static_cast<std::uint8_t>(character);
        screen[cell_offset(row, column) + 1] = attribute;
        ++column;
    }
}

// The edit screen as the editor draws it: the margin row with its markers at `left` and
// `right`, the ruler with the cursor's column marked, text rows 2 to 21 from `first_line`,
// the bottom frame and the two status rows.
Video::ScreenMemory edit_screen(int first_line, int left = 1, int right = 75, int cursor_column = 1) {
    Video::ScreenMemory screen{};
    for (int row = 0; row < screen_rows; ++row) put(screen, row, 0, std::string(80, ' '), 0x02);
    put(screen, 0, 0, "\x0F" + std::string(78, '\xFA') + "\x0F", frame);
    // The markers replace cells of the row drawn above, so they have to come after it.
    put(screen, 0, left, "\x1F", marker);
    put(screen, 0, right, "\x1F", marker);
    put(screen, 1, 0, "\xC9", frame);
    for (int column = 1; column < 79; ++column) {
        // Each tenth column carries its tens digit, the others a tick: column 40 gives '4', column
        // 75 a tick.
        const bool digit = column % 10 == 0;
        put(screen, 1, column, digit ? std::string(1, static_cast<char>('0' + column / 10 % 10)) : "\xD1",
            digit ? ruler : frame);
    }
    put(screen, 1, 79, "\xBB", frame);
    // Done after the ruler is drawn, since put would overwrite the attribute. A tick's 0x01
    // becomes 0x71 and its character stays.
    screen[cell_offset(1, cursor_column) + 1] |= cursor_mark;
    for (int row = 2; row <= 21; ++row) {
        put(screen, row, 0, "\xBA", frame);
        put(screen, row, 1, std::string(78, ' '), text);
        // Row 2 shows first_line itself and row 21 shows first_line + 19, so raising first_line by
        // one looks like a scroll by one row.
        put(screen, row, 1, "Line " + std::to_string(first_line + row - 2), text);
        put(screen, row, 79, "\xBA", frame);
    }
    put(screen, 22, 0, "\xC8" + std::string(78, '\xCD') + "\xBC", frame);
    put(screen, 23, 0, std::string(80, ' '), status);
    put(screen, 23, 1, "80 bytes", status);
    put(screen, 24, 0, std::string(80, ' '), status);
    put(screen, 24, 1, "Line: " + std::to_string(first_line), status);
    return screen;
}

Video::ScreenMemory folded(const Video::ScreenMemory& screen) {
    // Starts zeroed, so cells that the fold does not write have a fixed value.
    Video::ScreenMemory view{};
    fold_margin_row(screen, view);
    return view;
}

TEST(ScreenView, a_terminal_of_24_rows_leaves_out_the_margin_row_and_a_smaller_one_shows_nothing) {
    // Sizes are given as rows, then columns. 80 columns are required whatever the height, and
    // extra rows or columns do not change the fit: 50 by 200 is still whole.
    const struct {
        TerminalSize size;
        ScreenFit fit;
    } cases[] = {
        {{25, 80}, ScreenFit::whole},
        {{50, 200}, ScreenFit::whole},
        {{24, 80}, ScreenFit::without_margin_row},
        {{24, 132}, ScreenFit::without_margin_row},
        {{23, 80}, ScreenFit::too_small},
        {{24, 79}, ScreenFit::too_small},
        {{25, 79}, ScreenFit::too_small},
        {{0, 0}, ScreenFit::too_small},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.size.columns) + " x " + std::to_string(c.size.rows));
        EXPECT_EQ(screen_fit(c.size), c.fit);
    }
}

TEST(ScreenView, the_cursor_moves_up_a_row_and_on_the_margin_row_stands_on_the_ruler) {
    // Without the margin row the shown row is one less but stops at 0, so rows 0 and 1 both land
    // on the top row. The column stays, and a whole fit changes nothing.
    const struct {
        CursorPosition at;
        ScreenFit fit;
        CursorPosition shown;
    } cases[] = {
        {{2, 1}, ScreenFit::without_margin_row, {1, 1}},
        {{24, 79}, ScreenFit::without_margin_row, {23, 79}},
        {{1, 40}, ScreenFit::without_margin_row, {0, 40}},
        {{0, 1}, ScreenFit::without_margin_row, {0, 1}},  // the help viewer parks it there
        {{2, 1}, ScreenFit::whole, {2, 1}},
        {{0, 1}, ScreenFit::whole, {0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.at.row) + "," + std::to_string(c.at.column));
        EXPECT_EQ(shown_cursor(c.at, c.fit), c.shown);
    }
}

// In a terminal of 24 rows the ruler is the top row; the markers stand on it in their own
// colour, the rest of the screen follows one row up.
TEST(ScreenView, the_margin_markers_stand_on_the_ruler_row_of_a_24_row_terminal) {
    const TerminalCapabilities xterm = xterm_256();
    ScreenWriter writer(xterm, ColourDepth::palette256, true, {fewest_rows, screen_columns});
    Emulator terminal(true, fewest_rows);
    // The left marker and the cursor's column are both 1, so that marker, cursor mark and ruler
    // tick meet in one cell.
    const Video::ScreenMemory screen = edit_screen(1, 1, 75, 1);
    writer.update(folded(screen), shown_cursor({2, 1}, ScreenFit::without_margin_row), CursorStyle::block);
    terminal.feed(writer.output());

    const AttributeTable colours = attribute_table(ColourDepth::palette256);
    // The expected colours come from the table for the depth the writer was given, indexed by the
    // whole attribute, so a lost cursor mark shows up as a wrong background.
    auto expect_cell = [&](int row, int column, char32_t character, std::uint8_t attribute) {
        SCOPED_TRACE("row " + std::to_string(row) + " column " + std::to_string(column));
        const Emulator::Cell cell = terminal.cell(row, column);
        EXPECT_EQ(cell.character, character);
        EXPECT_EQ(cell.foreground, colours[attribute].foreground);
        EXPECT_EQ(cell.background, colours[attribute].background);
    };
    // The left marker is on the cursor's column: its mark shows beneath it.
    expect_cell(0, 1, U'▼', static_cast<std::uint8_t>(cursor_mark | marker));
    // The ruler has a tick in column 75; the marker takes its place, with no cursor mark under it.
    expect_cell(0, 75, U'▼', marker);
    expect_cell(0, 2, U'╤', frame);
    expect_cell(0, 10, U'1', ruler);
    expect_cell(0, 0, U'╔', frame);
    expect_cell(0, 79, U'╗', frame);
    expect_cell(1, 1, U'L', text);   // "Line 1", the first text row
    expect_cell(21, 0, U'╚', frame);
    // Screen row 24 is shown on row 23. The text starts in column 1 and "Line: " takes six cells,
    // which puts the digit in column 7.
    expect_cell(23, 7, U'1', status);  // "Line: 1" on the last row
    EXPECT_EQ(terminal.cursor(), (CursorPosition{1, 1}));
    EXPECT_EQ(terminal.difference(folded(screen), ColourDepth::palette256), "");
}

// The writer keeps to the 24 rows: scrolling the text rows, paging, a box over the text,
// the markers moving and the cursor on every row leave the terminal showing the view.
TEST(ScreenView, every_change_of_the_screen_shows_one_row_up_in_a_24_row_terminal) {
    for (const TerminalCapabilities& capabilities : {xterm_256(), lines_only(), plain_terminal()}) {
        const ColourDepth depth = colour_depth_for(capabilities.colors);
        SCOPED_TRACE(capabilities.colors);
        // One writer and one emulator serve all the steps, so each update after the first starts
        // from what the step before left on the terminal.
        ScreenWriter writer(capabilities, depth, true, {fewest_rows, screen_columns});
        Emulator terminal(true, fewest_rows);
        // Built with the same arguments as the steps before and after it, so that opening and
        // closing the box changes only the box's cells.
        Video::ScreenMemory box = edit_screen(5, 10, 60, 30);
        for (int row = 10; row <= 14; ++row) put(box, row, 23, std::string(34, ' '), 0x71);
        put(box, 11, 29, " CAUTION: SAVE FILE ", 0x74);
        const struct {
            Video::ScreenMemory screen;
            CursorPosition cursor;
        } steps[] = {
            {edit_screen(1), {2, 1}},
            {edit_screen(2), {21, 1}},   // scrolled up by a row
            {edit_screen(1), {2, 1}},    // and down
            {edit_screen(21), {2, 1}},   // a page further
            {edit_screen(5, 10, 60, 30), {9, 30}},
            {box, {13, 25}},
            {edit_screen(5, 10, 60, 30), {24, 79}},
            {edit_screen(5), {0, 1}},
        };
        for (const auto& step : steps) {
            // The screen and the cursor must be folded alike, or the cursor would stand a row away
            // from its text.
            writer.update(folded(step.screen), shown_cursor(step.cursor, ScreenFit::without_margin_row),
                          CursorStyle::block);
            terminal.feed(writer.output());
            // Emptied once fed, so the next feed carries only the bytes of its own step.
            writer.clear_output();
            // The last argument says whether the bottom right cell is compared. A terminal that
            // wraps at the margin (am) without holding the wrap back (xenl) would scroll when that
            // cell is written, so there it is left out. The assertion ends the test at the first
            // mismatch, because later steps build on this one.
            ASSERT_EQ(terminal.difference(folded(step.screen), depth, capabilities.xenl || !capabilities.am), "");
            ASSERT_EQ(terminal.cursor(), shown_cursor(step.cursor, ScreenFit::without_margin_row));
        }
    }
}

// Growing to 25 rows shows the margin row again; shrinking back folds it once more.
TEST(ScreenView, a_resize_between_24_and_25_rows_repaints_the_screen_as_the_new_size_shows_it) {
    const TerminalCapabilities xterm = xterm_256();
    ScreenWriter writer(xterm, ColourDepth::palette256, true, {fewest_rows, screen_columns});
    Emulator terminal(true, fewest_rows);
    const Video::ScreenMemory screen = edit_screen(3, 5, 70, 12);
    // The cursor is given as already folded: row 1 here is row 2 of the screen, as in the
    // full-size update below.
    writer.update(folded(screen), {1, 12}, CursorStyle::block);
    terminal.feed(writer.output());
    writer.clear_output();

    terminal.resize(screen_rows);
    // The writer must know the new size before the update, which now passes the unfolded screen
    // with its margin row.
    writer.set_size({screen_rows, screen_columns});
    writer.update(screen, {2, 12}, CursorStyle::block);
    terminal.feed(writer.output());
    writer.clear_output();
    EXPECT_EQ(terminal.difference(screen, ColourDepth::palette256), "");
    EXPECT_EQ(terminal.cell(0, 5).character, U'▼');
    // With the margin row back, the marker stands above the ruler and the tick it had covered in
    // column 5 is visible again.
    EXPECT_EQ(terminal.cell(1, 5).character, U'╤');

    terminal.resize(fewest_rows);
    writer.set_size({fewest_rows, screen_columns});
    writer.update(folded(screen), {1, 12}, CursorStyle::block);
    terminal.feed(writer.output());
    EXPECT_EQ(terminal.difference(folded(screen), ColourDepth::palette256), "");
    // Row 0 is the ruler once more, with the marker in place of its tick.
    EXPECT_EQ(terminal.cell(0, 5).character, U'▼');
    EXPECT_EQ(terminal.cursor(), (CursorPosition{1, 12}));
}

}  // namespace
}  // namespace wup::platform
