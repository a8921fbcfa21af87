#include "platform/terminal/screen_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "emulated_terminal.h"

namespace wup::platform {
namespace {

constexpr std::uint8_t frame = 0x1F, text = 0x17, ruler = 0x1E, status = 0x70;

void put_text(Video::ScreenMemory& screen, int row, int column, std::string_view characters, std::uint8_t attribute) {
    for (const char character : characters) {
        screen[cell_offset(row, column)] = static_cast<std::uint8_t>(character);
        screen[cell_offset(row, column) + 1] = attribute;
        ++column;
    }
}

// An edit window: ruler on row 1, text rows 2 to 21 in a frame, a status line.
Video::ScreenMemory edit_screen(int first_line, int shift = 0) {
    Video::ScreenMemory screen{};
    for (int row = 0; row < screen_rows; ++row) put_text(screen, row, 0, std::string(80, ' '), text);
    std::string ruler_cells(78, '\xC4');
    for (int column = 0; column < 78; ++column) {
        if ((column + shift) % 10 == 9) ruler_cells[static_cast<std::size_t>(column)] = static_cast<char>('0' + (column + shift + 1) / 10 % 10);
    }
    put_text(screen, 1, 0, "\xDA", frame);
    put_text(screen, 1, 1, ruler_cells, ruler);
    put_text(screen, 1, 79, "\xBF", frame);
    for (int row = 2; row <= 21; ++row) {
        put_text(screen, row, 0, "\xB3", frame);
        put_text(screen, row, 79, "\xB3", frame);
        const std::string line = "Line " + std::to_string(first_line + row - 2) + " of the text";
        if (static_cast<int>(line.size()) > shift) put_text(screen, row, 1, std::string_view(line).substr(static_cast<std::size_t>(shift)), text);
    }
    put_text(screen, 24, 0, std::string(80, ' '), status);
    put_text(screen, 24, 1, "Line " + std::to_string(first_line), status);
    return screen;
}

// The margin row above the ruler: ☼ at both ends, · between, the left margin's marker at
// column 1 and the right margin's at `right_marker`.
constexpr std::uint8_t margin_line = 0x01, marker = 0x0C;
void put_margin_row(Video::ScreenMemory& screen, int right_marker) {
    put_text(screen, 0, 0, "\x0F" + std::string(78, '\xFA') + "\x0F", margin_line);
    put_text(screen, 0, 1, "\x1F", marker);
    put_text(screen, 0, right_marker, "\x1F", marker);
}

bool writes_last_cell(const TerminalCapabilities& capabilities) { return !capabilities.am || capabilities.xenl; }

struct Step {
    Video::ScreenMemory before;
    Video::ScreenMemory after;
    CursorPosition cursor;
};

// What the writer sends for `after` once the terminal shows `before`; the emulator must
// then show `after`.
std::string bytes_for(const TerminalCapabilities& capabilities, const Step& step, bool utf8 = true,
                      bool line_feed_keeps_column = false) {
    const ColourDepth depth = colour_depth_for(capabilities.colors);
    ScreenWriter writer(capabilities, depth, utf8);
    writer.set_line_feed_keeps_column(line_feed_keeps_column);
    Emulator emulator(utf8);
    writer.update(step.before, step.cursor, CursorStyle::block);
    emulator.feed(writer.output());
    writer.clear_output();
    writer.update(step.after, step.cursor, CursorStyle::block);
    const std::string bytes(writer.output());
    emulator.feed(bytes);
    if (utf8) {
        EXPECT_EQ(emulator.difference(step.after, depth, writes_last_cell(capabilities)), "");
        EXPECT_EQ(emulator.cursor(), step.cursor);
    }
    return bytes;
}

Step typed_cell() {
    Step step{edit_screen(1), edit_screen(1), {2, 14}};
    put_text(step.after, 2, 13, "x", text);
    return step;
}

Step recoloured_word() {
    Step step{edit_screen(1), edit_screen(1), {2, 1}};
    put_text(step.after, 3, 1, "Line", 0x4F);
    return step;
}

// The text of one row moved a column to the left, as typing past the window's edge does.
Step shifted_row() {
    Step step{edit_screen(1), edit_screen(1), {2, 78}};
    const Video::ScreenMemory shifted = edit_screen(1, 1);
    std::copy_n(shifted.begin() + static_cast<std::ptrdiff_t>(cell_offset(2, 0)), 160,
                step.after.begin() + static_cast<std::ptrdiff_t>(cell_offset(2, 0)));
    return step;
}

// The change undone, as moving left of the window's edge undoes typing past it: the cursor
// at the window's first column.
Step moved_back(Step step) {
    std::swap(step.before, step.after);
    step.cursor = {2, 1};
    return step;
}

Step shifted_row_right() { return moved_back(shifted_row()); }

Step scrolled_up() { return {edit_screen(1), edit_screen(2), {21, 1}}; }
Step scrolled_down() { return {edit_screen(2), edit_screen(1), {2, 1}}; }
Step paged_down() { return {edit_screen(1), edit_screen(20), {2, 1}}; }

// The window moved `columns` to the right, as typing past its edge does: the right margin's
// marker as many cells to the left.
Step marker_moved_left(int columns = 1) {
    Step step{edit_screen(1), edit_screen(1), {2, 78}};
    put_margin_row(step.before, 49 + columns);
    put_margin_row(step.after, 49);
    return step;
}

Step marker_moved_right() { return moved_back(marker_moved_left()); }

// Three characters put in at the start of a line.
Step three_put_in() {
    Step step{edit_screen(1), edit_screen(1), {2, 4}};
    put_text(step.after, 2, 1, "abcLine 1 of the text", text);
    return step;
}

// Every row of the window moved a column sideways, as Right or Left at its edge does.
Step window_moved(bool right) {
    const Step step{edit_screen(1), edit_screen(1, 1), {2, 78}};
    return right ? moved_back(step) : step;
}

// Mostly blank: a full repaint stays short enough to read.
Video::ScreenMemory quiet_screen() {
    Video::ScreenMemory screen{};
    for (int row = 0; row < screen_rows; ++row) put_text(screen, row, 0, std::string(80, ' '), text);
    put_text(screen, 0, 0, "Hi", ruler);
    put_text(screen, 24, 78, "\xB3", frame);
    return screen;
}

TEST(ScreenWriter, sends_only_what_changed_in_the_fewest_bytes_on_an_xterm) {
    const TerminalCapabilities xterm = xterm_256();
    struct Case {
        const char* name;
        Step step;
        std::string bytes;
    };
    const Case cases[] = {
        // The cursor is just after the cell: one step back.
        {"one cell", typed_cell(), "\010\033[38;5;248;48;5;19mx"},
        // One sequence for both colours; no reset at the end.
        {"a word recoloured", recoloured_word(), "\033[1B\033[38;5;231;48;5;124mLine\033[3;2H"},
        // One character deleted at the first changed cell and one inserted just before the
        // frame, so that the frame stays in place.
        {"a row shifted left by one", shifted_row(), "\015\033[C\033[P\033[77C\033[@\033[38;5;248;48;5;19m \010"},
        // The cells the insertion would push out of place are deleted first.
        {"a row shifted right by one", shifted_row_right(), "\033[77C\033[P\015\033[C\033[@\033[38;5;248;48;5;19mL\010"},
        // The region of the text rows scrolls; the new row is blank in the text's colour.
        {"text rows scrolled up by one", scrolled_up(),
         "\033[3;22r\033[22;1H\033[38;5;248;48;5;19m\012\033[CLine 21 of the text\015\033[38;5;231m\342\224\202"
         "\033[78C\342\224\202\033[25;7H\033[38;5;16;48;5;248m2\033[22;2H"},
        {"text rows scrolled down by one", scrolled_down(),
         "\033[3;22r\033[3;1H\033[38;5;248;48;5;19m\033M\033[CLine 1 of the text\015\033[38;5;231m\342\224\202"
         "\033[78C\342\224\202\033[25;7H\033[38;5;16;48;5;248m1\033[3;2H"},
        // One cell deleted at the marker's new place pulls it there; the row's two end
        // cells are written again, both in the colour of the row.
        {"the margin marker one cell left", marker_moved_left(),
         "\033[1;50H\033[P\033[29C\033[38;5;19;48;5;16m\302\267\342\230\274\033[3;79H"},
        // A cell deleted where the marker was and one inserted where it goes put the rest of
        // the row back in place: only the marker is written.
        {"the margin marker two cells left", marker_moved_left(2),
         "\033[1;52H\033[P\010\010\033[@\033[38;5;203;48;5;16m\342\226\274\033[3;79H"},
        // One cell inserted where the marker was: the cell that comes in and the row's end
        // are written, in the row's colour.
        {"the margin marker one cell right", marker_moved_right(),
         "\033[1;50H\033[@\033[38;5;19;48;5;16m\302\267\033[29C\342\230\274\033[3;2H"},
        // Two passes over the rows, each straight up a column: a delete in every row, the
        // ruler's among them, then the cell before the frame written in insert mode, in the
        // text's colour; the ruler's cell last, in its own colour.
        // One row's cells are written after its shift, in the colour they need then: the
        // weighing of the shift took the colour set for granted.
        {"three characters put in", three_put_in(), "\033[72C\033[3P\015\033[C\033[3@\033[38;5;248;48;5;19mabc"},
        {"the window a column to the right", window_moved(false),
         "\033[38;5;248;48;5;19m\033[22;2H" + repeated("\033[P\033[A", 20) + "\033[P\033[22;79H\033[4h" +
             repeated(" \033[A\010", 19) + " \033[4l\033[A\010\033[@\033[38;5;227m\342\224\200\033[1B\010"},
        // The cells the inserts would push out of place are deleted first, just before the
        // frame in every row.
        {"the window a column to the left", window_moved(true),
         "\033[38;5;248;48;5;19m\033[22;79H" + repeated("\033[P\033[A", 20) + "\033[P\033[22;2H\033[4h" +
             repeated("L\033[A\010", 19) + "L\033[4l\033[2;10H\033[@\033[38;5;227m\342\224\200\033[3;2H"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(bytes_for(xterm, c.step), c.bytes);
    }
}

// What the writer sends for the last of `screens` after the ones before, each shown with the
// cursor at `cursor`; the emulator must show each of them.
std::string bytes_after(const TerminalCapabilities& capabilities, const std::vector<Video::ScreenMemory>& screens,
                        CursorPosition cursor, bool line_feed_keeps_column = true) {
    const ColourDepth depth = colour_depth_for(capabilities.colors);
    ScreenWriter writer(capabilities, depth, true);
    writer.set_line_feed_keeps_column(line_feed_keeps_column);
    Emulator emulator;
    std::string bytes;
    for (const Video::ScreenMemory& screen : screens) {
        writer.clear_output();
        writer.update(screen, cursor, CursorStyle::block);
        bytes = writer.output();
        emulator.feed(bytes);
        EXPECT_EQ(emulator.difference(screen, depth, writes_last_cell(capabilities)), "");
        EXPECT_EQ(emulator.cursor(), cursor);
    }
    return bytes;
}

// After the last column is written, a terminal whose margin waits for the next character
// keeps the cursor there: a carriage return takes it on. Cells of one colour at both ends of
// a row are then written right first where that is shorter.
TEST(ScreenWriter, the_cursor_is_known_after_the_last_column_where_the_margin_waits) {
    Video::ScreenMemory framed = edit_screen(1);
    put_text(framed, 3, 79, "\xBA", frame);
    put_text(framed, 4, 0, "\xBA", frame);
    // The status line on the text's background: the scroll needs no colour of its own.
    auto on_text_background = [](int first_line) {
        Video::ScreenMemory screen = edit_screen(first_line);
        for (int column = 0; column < screen_columns; ++column) screen[cell_offset(24, column) + 1] = ruler;
        return screen;
    };
    TerminalCapabilities wrapping = xterm_256();
    wrapping.xenl = false;
    struct Case {
        const char* name;
        TerminalCapabilities capabilities;
        std::vector<Video::ScreenMemory> screens;
        CursorPosition cursor;
        std::string bytes;
    };
    const Case cases[] = {
        // The last cell of one row and the first of the next: a return and a step down.
        {"the next row's first cell", xterm_256(), {edit_screen(1), framed}, {2, 1},
         "\012\033[78C\033[38;5;231;48;5;19m\342\225\221\015\012\342\225\221\033[2A"},
        // A margin that wraps at once: the cursor is addressed again.
        {"a margin that wraps at once", wrapping, {edit_screen(1), framed}, {2, 1},
         "\012\033[78C\033[38;5;231;48;5;19m\342\225\221\033[5;1H\342\225\221\033[2A"},
        // Three scrolls: the third starts in the status line's colour, so the frame of the
        // row brought in comes next, its right side first; the text follows at once.
        {"the frame of a row scrolled in", xterm_256(), {on_text_background(1), on_text_background(2), on_text_background(3), on_text_background(4)},
         {21, 1},
         "\012\033[25;7H4\033[22;80H\033[38;5;231m\342\224\202\015\342\224\202\033[38;5;248mLine 23 of the text"
         "\015\033[C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(bytes_after(c.capabilities, c.screens, c.cursor), c.bytes);
    }
}

// A tty that sends a line feed as it is (ONLCR off): the line feed scrolls the region from
// the cursor's column and moves one row down.
TEST(ScreenWriter, a_line_feed_that_only_moves_down_scrolls_and_moves_where_the_cursor_is) {
    struct Case {
        const char* name;
        Step step;
        std::string bytes;
    };
    Step down_one{edit_screen(1), edit_screen(1), {3, 13}};
    put_text(down_one.before, 2, 13, "x", text);
    const Case cases[] = {
        {"text rows scrolled up by one", scrolled_up(),
         "\033[3;22r\033[22;1H\033[38;5;248;48;5;19m\012\033[CLine 21 of the text\015\033[38;5;231m\342\224\202"
         "\033[78C\342\224\202\033[25;7H\033[38;5;16;48;5;248m2\033[22;2H"},
        // The cell the x covered, then a line feed down to the cursor.
        {"the cursor one row down", down_one, "\033[A\033[38;5;248;48;5;19me\012\010"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(bytes_for(xterm_256(), c.step, true, true), c.bytes);
    }
}

// A scroll pays once it puts two changed rows in place: the last `moved` text rows take the
// rows below them, and a new line comes in at the bottom.
TEST(ScreenWriter, a_scroll_is_sent_for_two_changed_rows_shown_elsewhere_and_not_for_one) {
    for (const int moved : {1, 2, 3}) {
        SCOPED_TRACE(moved);
        Step step{edit_screen(1), edit_screen(1), {21, 1}};
        const Video::ScreenMemory next = edit_screen(2);
        const int top = 21 - moved;
        std::copy_n(next.begin() + static_cast<std::ptrdiff_t>(cell_offset(top, 0)), 160 * (moved + 1),
                    step.after.begin() + static_cast<std::ptrdiff_t>(cell_offset(top, 0)));
        const std::string bytes = bytes_for(xterm_256(), step);
        const std::string region = "\033[" + std::to_string(top + 1) + ";22r";
        EXPECT_EQ(bytes.find(region) != std::string::npos, moved >= 2) << bytes;
    }
}

TEST(ScreenWriter, a_page_of_new_lines_costs_less_than_rewriting_every_cell) {
    const std::string bytes = bytes_for(xterm_256(), paged_down());
    // Twenty rows of 80 cells; the lines differ from the old ones in a digit or two.
    EXPECT_LT(bytes.size(), 20u * 20u);
}

TEST(ScreenWriter, a_repaint_clears_in_the_commonest_colour_and_a_new_depth_repaints_in_its_colours) {
    const TerminalCapabilities xterm = xterm_256();
    ScreenWriter writer(xterm, ColourDepth::palette256, true);
    Emulator emulator;
    const Video::ScreenMemory screen = quiet_screen();
    writer.update(screen, {0, 2}, CursorStyle::underline);
    EXPECT_EQ(writer.output(),
              "\033(B\033[0;38;5;248;48;5;19m\033[H\033[2J\033[38;5;227mHi\033[25;79H\033[38;5;231m\342\224\202"
              "\033[1;3H\033[?12l\033[?25h\033[3 q");
    emulator.feed(writer.output());
    EXPECT_EQ(emulator.difference(screen, ColourDepth::palette256), "");
    EXPECT_TRUE(writer.cursor_shape_set());

    writer.clear_output();
    writer.set_colour_depth(ColourDepth::sixteen);
    writer.update(screen, {0, 2}, CursorStyle::underline);
    EXPECT_EQ(writer.output(), "\033(B\033[0;37;44m\033[H\033[2J\033[93mHi\033[25;79H\033[97m\342\224\202\033[1;3H");
    emulator.feed(writer.output());
    EXPECT_EQ(emulator.difference(screen, ColourDepth::sixteen), "");
}

TEST(ScreenWriter, an_unchanged_screen_sends_nothing_and_a_new_cursor_look_only_the_look) {
    ScreenWriter writer(xterm_256(), ColourDepth::palette256, true);
    const Video::ScreenMemory screen = quiet_screen();
    writer.update(screen, {3, 4}, CursorStyle::block);
    writer.clear_output();
    writer.update(screen, {3, 4}, CursorStyle::block);
    EXPECT_EQ(writer.output(), "");
    writer.update(screen, {3, 4}, CursorStyle::hidden);
    EXPECT_EQ(writer.output(), "\033[?25l");
    writer.clear_output();
    writer.update(screen, {3, 5}, CursorStyle::block);
    EXPECT_EQ(writer.output(), "\033[C\033[?12l\033[?25h\033[1 q");
}

// Ins switches between the block and the underline: the visibility is told again only when
// it changes, the shape whenever it does.
TEST(ScreenWriter, a_new_cursor_look_sends_the_visibility_only_when_it_changes) {
    TerminalCapabilities no_shapes = xterm_256();
    no_shapes.Ss.clear();
    TerminalCapabilities no_very_visible = no_shapes;
    no_very_visible.cvvis.clear();
    struct Case {
        const char* name;
        TerminalCapabilities capabilities;
        std::vector<std::pair<CursorStyle, std::string>> looks;
    };
    const Case cases[] = {
        {"shapes set", xterm_256(),
         {{CursorStyle::block, "\033[4;5H\033[?12l\033[?25h\033[1 q"},
          {CursorStyle::underline, "\033[3 q"},
          {CursorStyle::block, "\033[1 q"},
          {CursorStyle::hidden, "\033[?25l"},
          {CursorStyle::underline, "\033[?12l\033[?25h\033[3 q"}}},
        {"very visible for the block", no_shapes,
         {{CursorStyle::underline, "\033[4;5H\033[?12l\033[?25h"},
          {CursorStyle::block, "\033[?12;25h"},
          {CursorStyle::underline, "\033[?12l\033[?25h"}}},
        {"one visible cursor", no_very_visible,
         {{CursorStyle::underline, "\033[4;5H\033[?12l\033[?25h"},
          {CursorStyle::block, ""},
          {CursorStyle::hidden, "\033[?25l"},
          {CursorStyle::block, "\033[?12l\033[?25h"}}},
    };
    const Video::ScreenMemory screen = quiet_screen();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenWriter writer(c.capabilities, ColourDepth::palette256, true);
        writer.update(screen, {3, 4}, CursorStyle::hidden);
        writer.clear_output();
        for (const auto& [style, bytes] : c.looks) {
            writer.update(screen, {3, 4}, style);
            EXPECT_EQ(writer.output(), bytes);
            writer.clear_output();
        }
        // Handed over and back: everything is told again.
        writer.forget_modes();
        writer.update(screen, {3, 4}, c.looks.back().first);
        EXPECT_NE(std::string(writer.output()).find(c.looks.back().second), std::string::npos);
    }
}

// Every terminal shows the right screen, whichever of the shortcuts it lacks.
TEST(ScreenWriter, terminals_without_scrolling_or_shifting_still_show_every_change) {
    struct Variant {
        const char* name;
        TerminalCapabilities capabilities;
    };
    const Variant variants[] = {
        {"xterm", xterm_256()},
        {"no insert mode", without_insert_mode()},
        {"insert mode left before moving", insert_mode_left_to_move()},
        {"counted shifts only", counted_shifts_only()},
        {"lines to insert and delete only", lines_only()},
        {"eight colours, no shortcuts", plain_terminal()},
    };
    const std::vector<Step> steps = {typed_cell(),         recoloured_word(),   shifted_row(),
                                     scrolled_up(),        scrolled_down(),     paged_down(),
                                     marker_moved_left(),  marker_moved_right(), marker_moved_left(2),
                                     window_moved(false),  window_moved(true)};
    for (const Variant& variant : variants) {
        SCOPED_TRACE(variant.name);
        for (const Step& step : steps) bytes_for(variant.capabilities, step);
    }
}

// Random edits, one after the other on the same terminal: the emulator always ends up
// showing the screen.
TEST(ScreenWriter, a_run_of_random_changes_always_leaves_the_terminal_showing_the_screen) {
    for (const TerminalCapabilities& capabilities : {xterm_256(), without_insert_mode(), insert_mode_left_to_move(),
                                                     counted_shifts_only(), lines_only(), plain_terminal()}) {
        const ColourDepth depth = colour_depth_for(capabilities.colors);
        ScreenWriter writer(capabilities, depth, true);
        Emulator emulator;
        std::mt19937 random(7);
        Video::ScreenMemory screen = edit_screen(1);
        int right_marker = 40, first_line = 1;
        for (int round = 0; round < 200; ++round) {
            switch (random() % 5) {
            case 0:  // other lines, or the same moved sideways, the marker kept
                if (random() % 2 == 0) first_line = static_cast<int>(random() % 30) + 1;
                screen = edit_screen(first_line, static_cast<int>(random() % 3));
                put_margin_row(screen, right_marker);
                break;
            case 1: {
                const int row = static_cast<int>(random() % screen_rows);
                put_text(screen, row, static_cast<int>(random() % 70), "word", static_cast<std::uint8_t>(random()));
                break;
            }
            case 2: {  // part of a row shifted sideways by a few columns, either way
                const int row = static_cast<int>(random() % screen_rows);
                const int by = static_cast<int>(random() % 3) + 1;
                const int width = 20 + static_cast<int>(random() % 60);  // up to the row's end
                const auto start = screen.begin() + static_cast<std::ptrdiff_t>(cell_offset(row, 80 - width));
                const auto end = start + (width - static_cast<int>(random() % 2)) * 2;
                std::rotate(start, random() % 2 == 0 ? start + by * 2 : end - by * 2, end);
                break;
            }
            case 3:  // the margin row's marker moved a cell or two, either way
                right_marker = std::clamp(right_marker + static_cast<int>(random() % 5) - 2, 2, 78);
                put_margin_row(screen, right_marker);
                break;
            default: {  // a band of rows moved up or down
                const int top = static_cast<int>(random() % 10), length = static_cast<int>(random() % 12) + 2;
                const auto first = screen.begin() + static_cast<std::ptrdiff_t>(cell_offset(top, 0));
                const auto last = first + 160 * length;
                const auto by = static_cast<std::ptrdiff_t>(160 * (random() % 2 + 1));
                std::rotate(first, random() % 2 == 0 ? first + by : last - by, last);
                break;
            }
            }
            const CursorPosition cursor{static_cast<std::uint8_t>(random() % 25), static_cast<std::uint8_t>(random() % 80)};
            writer.update(screen, cursor, CursorStyle::block);
            emulator.feed(writer.output());
            writer.clear_output();
            ASSERT_EQ(emulator.difference(screen, depth, writes_last_cell(capabilities)), "")
                << "round " << round << " colours " << capabilities.colors;
            ASSERT_EQ(emulator.cursor(), cursor) << "round " << round;
        }
    }
}

// Every text row moved a column to the right, each bringing in a line-drawing cell: written
// in insert mode, in the line-drawing set.
TEST(ScreenWriter, cells_written_in_insert_mode_come_from_the_line_drawing_set_without_utf8) {
    auto rows_of_lines = [](int drawn) {
        Video::ScreenMemory screen = edit_screen(1);
        for (int row = 2; row <= 21; ++row) {
            put_text(screen, row, 1, std::string(static_cast<std::size_t>(drawn), '\xC4') + "Line " + std::to_string(row) +
                                            " of a text long enough to be worth shifting",
                     text);
        }
        return screen;
    };
    const Video::ScreenMemory before = rows_of_lines(1), after = rows_of_lines(2);
    ScreenWriter writer(xterm_256(), ColourDepth::palette256, false);
    Emulator emulator(false);
    writer.update(before, {2, 1}, CursorStyle::block);
    emulator.feed(writer.output());
    writer.clear_output();
    writer.update(after, {2, 1}, CursorStyle::block);
    const std::string bytes(writer.output());
    emulator.feed(bytes);
    EXPECT_EQ(emulator.difference(after, ColourDepth::palette256), "");
    EXPECT_NE(bytes.find("\033[4h\033(0q"), std::string::npos) << bytes;
}

TEST(ScreenWriter, without_utf8_frames_are_drawn_from_the_line_drawing_set) {
    ScreenWriter writer(xterm_256(), ColourDepth::palette256, false);
    Video::ScreenMemory screen = quiet_screen();
    put_text(screen, 0, 0, "\xC9\xCD" "a", text);
    writer.update(screen, {1, 0}, CursorStyle::hidden);
    const std::string bytes(writer.output());
    EXPECT_NE(bytes.find("\033(0lq\033(Ba"), std::string::npos) << bytes;

    TerminalCapabilities no_line_drawing = xterm_256();
    no_line_drawing.acsc.clear();
    ScreenWriter plain(no_line_drawing, ColourDepth::palette256, false);
    plain.update(screen, {1, 0}, CursorStyle::hidden);
    EXPECT_NE(std::string(plain.output()).find("+-a"), std::string::npos);
}

}  // namespace
}  // namespace wup::platform
