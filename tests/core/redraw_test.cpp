/*
 * Runs redraw() on a test machine and reads the screen cells back: the margin row, the ruler, the
 * text rows, the page break mark and the line number. A test sets the editor state and the
 * hardware cursor, since both decide what is drawn, then compares characters and attributes. Many
 * tests first fill the screen with 'x', so that a cell the redraw left alone can be told from one
 * it wrote. Near the end, random documents are compared with a plain model that works out one cell
 * at a time, and index entries are pointed outside the document store.
 */
#include "core/redraw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "app/main_loop.h"
#include "core/status_line.h"
#include "document/line_index.h"
#include "platform/control_characters.h"
#include "platform/keyboard_layout.h"
#include "support/test_editor.h"

namespace wup {
namespace {

using namespace std::string_view_literals;

// What the ruler shows at a position that holds no digit of a number.
constexpr std::uint8_t tick = 0xD1;

// Ruler characters with the tick written as '-', so that a ruler reads at a glance.
std::string readable(const std::string& characters) {
    std::string out = characters;
    for (char& c : out) {
        // The cast matters where char is signed: the byte D1h would then read as -47 and not equal
        // tick.
        if (static_cast<std::uint8_t>(c) == tick) c = '-';
    }
    return out;
}

// Positions count from 1, as the ruler does, so first = 1 is the character over the first column
// of an unscrolled line.
std::string ruler_positions(std::size_t first, std::size_t count) {
    std::string out;
    for (std::size_t p = first; p < first + count; ++p) out += static_cast<char>(ruler_character(p));
    return readable(out);
}

// A position that is a multiple of ten starts the number position / 10, and its further digits run
// on to the right: 1000 to 1002 show "100". Position 65530 shows 6553, so positions are not
// confined to 16 bits. Position 0 shows a tick, not the digit 0.
TEST(RulerCharacter, every_tenth_position_starts_its_number) {
    EXPECT_EQ(ruler_positions(1, 20), "---------1---------2");
    EXPECT_EQ(ruler_positions(100, 2), "10");
    EXPECT_EQ(ruler_positions(195, 10), "-----20---");
    EXPECT_EQ(ruler_positions(990, 15), "99--------100--");
    EXPECT_EQ(ruler_positions(65530, 10), "6553------");
    EXPECT_EQ(ruler_character(0), tick);
}

TEST(RulerCharacter, digits_that_reach_the_next_multiple_of_ten_are_cut) {
    // The number 10000000000 has eleven digits; the next number starts on the eleventh.
    EXPECT_EQ(ruler_positions(100000000000u, 11), "10000000001");
}

// Holds an editor on its test machine, with helpers to choose the window layout and to read rows
// back. The fixture lasts for a whole test, so the cases of one table share its state and screen;
// a case has to set again whatever an earlier one changed.
class RedrawTest : public ::testing::Test {
protected:
    // The first text cell of the single window. The redraw takes the cursor from the video
    // hardware, for the ruler's highlighted column and for the line number.
    RedrawTest() { set_cursor(2, 1); }

    void set_cursor(std::uint8_t row, std::uint8_t column) { t.machine.video().set_cursor_position({row, column}); }

    // Every cell of the screen holds 'x' in attribute 05h, so that untouched cells show.
    void fill_screen() {
        for (int row = 0; row < platform::screen_rows; ++row) {
            for (int column = 0; column < platform::screen_columns; ++column) {
                t.machine.video().set_cell(row, column, {'x', 0x05});
            }
        }
    }

    // The geometry is stored apart from the two flags and must be changed with them. The cursor is
    // not moved: a test that needs it in the right window puts it at column 41 or beyond itself.
    void split_view(bool right_active) {
        EditorState& state = t.editor.state;
        state.windows.split_view = true;
        state.windows.right_active = right_active;
        state.windows.geometry = geometry_for(true, right_active);
    }

    // Undoes split_view() for tests whose cases switch between the two layouts.
    void single_window() {
        EditorState& state = t.editor.state;
        state.windows.split_view = false;
        state.windows.right_active = false;
        state.windows.geometry = geometry::single_window;
    }

    std::string ruler(int column, int length) const { return readable(t.machine.text(1, column, length)); }

    // The characters of text row k, as many as the window is wide.
    std::string text_row(int k) const {
        // Row k counts from 0 at screen row 2, and the columns come from the active window's
        // geometry, so the helper serves both layouts.
        const WindowGeometry& g = t.editor.state.windows.geometry;
        return t.machine.text(2 + k, g.first_cursor_column, g.window_text_width);
    }

    // `shown` followed by blank cells up to the window's width.
    std::string row_of(std::string shown) const {
        // The padding is 00h, not a space. The redraw writes 00h after the end of a line but a
        // space for a TAB or NUL inside it, and comparing with this string keeps the two apart.
        shown.resize(t.editor.state.windows.geometry.window_text_width, '\0');
        return shown;
    }

    test_support::TestEditor t;
};

// Screen column c shows position scroll + c. With scroll 122, column 8 shows position 130 and
// starts "13"; with scroll 150, column 1 is position 151, the second digit of 15. Scroll 65535
// puts position 65540 at column 5, so the sum must not wrap at 16 bits.
TEST_F(RedrawTest, ruler_shows_the_positions_from_the_scroll_column) {
    struct Case {
        std::uint16_t scroll;
        std::string ruler;
    };
    const Case cases[] = {
        {0, "---------1---------2---------3---------4---------5---------6---------7--------"},
        {122, "-------13--------14--------15--------16--------17--------18--------19--------2"},
        {150, "5--------16--------17--------18--------19--------20--------21--------22-------"},
        {300, "0--------31--------32--------33--------34--------35--------36--------37-------"},
        {990, "9--------100-------101-------102-------103-------104-------105-------106------"},
        {65535, "----6554------6555------6556------6557------6558------6559------6560------6561"},
    };
    set_cursor(2, 0);  // the cursor column mark then falls on the frame corner
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scroll);
        // The loop below reads 78 characters of this string, so a row mistyped in the table has to
        // stop the test here.
        ASSERT_EQ(c.ruler.size(), 78u);
        t.editor.state.active.scroll_column = c.scroll;
        redraw(t.editor);
        EXPECT_EQ(ruler(1, 78), c.ruler);
        for (int column = 1; column <= 78; ++column) {
            // Digits and ticks differ in colour as well as in character: 0Eh for a digit, 01h for
            // a tick.
            const bool digit = c.ruler[column - 1] != '-';
            EXPECT_EQ(t.machine.attribute(1, column), digit ? 0x0E : 0x01) << "column " << column;
        }
    }
}

// The background is set by adding 70h to the cell's own attribute, so a digit goes from 0Eh to 7Eh
// and a tick from 01h to 71h. Column 78 at scroll 122 is position 200, the 2 of "20", hence 7Eh.
TEST_F(RedrawTest, ruler_marks_the_cursor_column_with_a_light_grey_background) {
    struct Case {
        std::uint8_t column;
        std::uint16_t scroll;
        std::uint8_t attribute;
    };
    const Case cases[] = {{30, 0, 0x7E}, {25, 0, 0x71}, {10, 0, 0x7E}, {78, 122, 0x7E}, {1, 0, 0x71}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        t.editor.state.active.scroll_column = c.scroll;
        set_cursor(7, c.column);
        redraw(t.editor);
        EXPECT_EQ(t.machine.attribute(1, c.column), c.attribute);
        // 70h masks the background bits, so this holds for a digit, a tick or the frame corner,
        // which is the neighbour when the cursor is in column 1.
        EXPECT_EQ(t.machine.attribute(1, c.column - 1) & 0x70, 0) << "the column left of the cursor";
    }
}

// Each half counts from its own first column, 1 or 41. In the second case the right window is
// active with scroll 20, so column 41 is position 21 and the 3 of position 30 stands at column 50;
// the left half starts at position 6, from the saved scroll 5.
TEST_F(RedrawTest, split_ruler_shows_each_window_from_its_own_scroll_column) {
    struct Case {
        bool right_active;
        std::uint16_t active_scroll;
        std::uint16_t saved_scroll;  // of the window not active, from its saved record
        std::string left_half;
        std::string right_half;
    };
    const Case cases[] = {
        {false, 0, 10, "---------1---------2---------3--------", "---------2---------3---------4--------"},
        {true, 20, 5, "----1---------2---------3---------4---", "---------3---------4---------5--------"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.right_active);
        fill_screen();
        split_view(c.right_active);
        EditorState& state = t.editor.state;
        state.active.scroll_column = c.active_scroll;
        // The other saved slot holds a stale copy of the active document, never shown.
        if (c.right_active) {
            state.windows.left_record.scroll_column = c.saved_scroll;
            // Scroll 99 would start that half with "10", the number at position 100, so a ruler
            // drawn from the wrong slot shows at its first column.
            state.windows.right_record.scroll_column = 99;
        } else {
            state.windows.right_record.scroll_column = c.saved_scroll;
            state.windows.left_record.scroll_column = 99;
        }
        set_cursor(2, c.right_active ? 41 : 1);
        redraw(t.editor);
        EXPECT_EQ(ruler(1, 38), c.left_half);
        EXPECT_EQ(ruler(41, 38), c.right_half);
        EXPECT_EQ(t.machine.text(1, 39, 2), "xx") << "the dividers' columns are left alone";
        // In the split view the redraw writes this frame corner itself, over the 'x' put there
        // before. With a single window it leaves the corner alone, as the next test checks.
        EXPECT_EQ(t.machine.character(1, 79), 0xBB);
        EXPECT_EQ(t.machine.attribute(1, 79), 0x01);
    }
}

TEST_F(RedrawTest, single_window_ruler_leaves_the_frame_corners_alone) {
    fill_screen();
    redraw(t.editor);
    EXPECT_EQ(t.machine.character(1, 0), 'x');
    EXPECT_EQ(t.machine.character(1, 79), 'x');
}

// The right marker stands at column right - scroll: 75 with scroll 10 gives 65. Unscrolled it is
// shown up to column 77, but scrolled up to 78, so margin 78 at scroll 0 has no marker while 200
// at scroll 122 has one at column 78. The left marker does not follow the scroll: margin 10 stays
// at column 10 when the scroll is 10.
TEST_F(RedrawTest, margin_row_shows_the_margin_markers) {
    struct Case {
        std::uint16_t left;
        std::uint16_t right;
        std::uint16_t scroll;
        int right_marker;  // screen column, or -1 for none
    };
    const Case cases[] = {
        {1, 75, 0, 75},    {1, 75, 10, 65},    {1, 80, 0, -1},  {1, 80, 5, 75},   {1, 78, 0, -1},
        {1, 78, 1, 77},    {1, 80, 1, -1},     {1, 77, 0, 77},  {1, 200, 122, 78}, {1, 200, 121, -1},
        {1, 75, 76, -1},   {10, 75, 75, 0},    {10, 75, 10, 65}, {30, 60, 0, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "left " << c.left << ", right " << c.right << ", scroll " << c.scroll);
        EditorState& state = t.editor.state;
        state.margins.left = c.left;
        state.margins.right = c.right;
        state.active.scroll_column = c.scroll;
        // The screen is not refilled between cases, so this redraw must also remove the markers of
        // the case before.
        redraw(t.editor);
        std::string expected = "\x0F" + std::string(78, '\xFA') + "\x0F";
        std::string attributes(80, '\x01');
        expected[c.left] = '\x1F';
        attributes[c.left] = '\x0C';
        // The marker may fall on column 0, as for margin 75 at scroll 75, where it replaces the
        // row's end character.
        if (c.right_marker >= 0) {
            expected[c.right_marker] = '\x1F';
            attributes[c.right_marker] = '\x0C';
        }
        EXPECT_EQ(t.machine.text(0, 0, 80), expected);
        for (int column = 0; column < 80; ++column) {
            EXPECT_EQ(t.machine.attribute(0, column), static_cast<std::uint8_t>(attributes[column])) << column;
        }
    }
}

// The right window is active, yet the markers stand at screen columns 5 and 30. Counted from the
// right window's first column, margin 5 would fall on column 45, which must stay plain.
TEST_F(RedrawTest, margin_markers_ignore_the_split_view) {
    split_view(true);
    set_cursor(2, 41);
    t.editor.state.margins.left = 5;
    t.editor.state.margins.right = 30;
    redraw(t.editor);
    EXPECT_EQ(t.machine.character(0, 5), 0x1F);
    EXPECT_EQ(t.machine.character(0, 30), 0x1F);
    EXPECT_EQ(t.machine.character(0, 45), 0xFA);
}

TEST_F(RedrawTest, page_break_mark_stands_beside_the_last_line_of_a_page) {
    struct Case {
        std::uint16_t page_length;
        std::uint16_t top_line;
        bool right_active;
        int mark_row;  // screen row, or -1 for none
    };
    const Case cases[] = {
        {60, 45, false, 16}, {60, 40, false, 21}, {60, 39, false, -1}, {60, 105, false, 16},
        {60, 0, false, -1},  {25, 5, false, 21},  {25, 24, false, 2},  {25, 4, false, -1},
        {60, 45, true, 16},  {0, 45, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "page " << c.page_length << ", top line " << c.top_line);
        fill_screen();
        // Needed because the case after the split one expects a single window again.
        single_window();
        if (c.right_active) split_view(true);
        t.editor.state.config.page_length = c.page_length;
        t.editor.state.active.top_line = c.top_line;
        redraw(t.editor);
        // The mark replaces a character of the active window's left border, column 0 or 40, whose
        // side character also differs between the two.
        const int border = c.right_active ? 40 : 0;
        const std::uint8_t side = c.right_active ? 0xB3 : 0xBA;
        for (int row = 2; row <= 21; ++row) {
            const bool mark = row == c.mark_row;
            EXPECT_EQ(t.machine.character(row, border), mark ? 0x10 : side) << "row " << row;
            EXPECT_EQ(t.machine.attribute(row, border), mark ? 0x0E : 0x01) << "row " << row;
        }
        EXPECT_EQ(t.machine.character(22, border), 'x') << "the bottom frame is not the window's";
    }
}

// The line number's field, columns 8 to 14 of row 24: the digits, then blank cells of 00h,
// all in attribute 0Ch.
std::string line_number_field(const std::string& digits) { return digits + std::string(7 - digits.size(), '\0'); }

// The number is top_line + cursor row - 1: 98 + 3 - 1 = 100, and 65515 + 21 - 1 = 65535. It comes
// from the view alone and is not held to the lines of the document, which is far shorter than
// these top lines.
TEST_F(RedrawTest, line_number_counts_from_the_top_line_to_the_cursor_row_in_its_field) {
    struct Case {
        std::uint16_t top_line;
        std::uint8_t cursor_row;
        std::string digits;
    };
    const Case cases[] = {
        {0, 2, "1"},         {0, 21, "20"},         {0, 15, "14"} /* below the 3 lines */,
        {98, 3, "100"},      {1233, 2, "1234"},     {12344, 2, "12345"},
        {65515, 21, "65535"} /* the largest */,
    };
    t.give_document("a\r\nb");
    fill_screen();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.digits);
        t.editor.state.active.top_line = c.top_line;
        set_cursor(c.cursor_row, 5);
        redraw(t.editor);
        EXPECT_EQ(t.machine.text(24, 8, 7), line_number_field(c.digits));
        for (int column = 8; column <= 14; ++column) EXPECT_EQ(t.machine.attribute(24, column), 0x0C) << column;
        // Only the field is the redraw's: the status line around it stays as it was.
        EXPECT_EQ(t.machine.text(24, 0, 8), std::string(8, 'x'));
        EXPECT_EQ(t.machine.text(24, 15, 65), std::string(65, 'x'));
        for (const int column : {7, 15}) EXPECT_EQ(t.machine.attribute(24, column), 0x05) << column;
    }
}

// The cursor stays in row 2, so the number is top_line + 1. If old digits were left standing, 1
// after 12345 would still read 12345, and 100 after 65535 would read 10035.
TEST_F(RedrawTest, a_shorter_line_number_clears_every_digit_of_a_longer_one) {
    struct Case {
        std::uint16_t first_top_line;
        std::uint16_t then_top_line;
        std::string digits;  // shown at last
    };
    const Case cases[] = {
        {12344, 0, "1"}, {65534, 99, "100"}, {9998, 9999, "10000"}, {10000, 9998, "9999"}, {99, 8, "9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.digits);
        t.editor.state.active.top_line = c.first_top_line;
        redraw(t.editor);
        t.editor.state.active.top_line = c.then_top_line;
        redraw(t.editor);
        EXPECT_EQ(t.machine.text(24, 8, 7), line_number_field(c.digits));
    }
}

// Row 24 as the document start sequence draws it, with the line number of a document of
// 21001 lines after Ctrl+End (top line 20981) and after Ctrl+Home.
TEST_F(RedrawTest, a_five_digit_line_number_leaves_the_status_text_beside_it_alone) {
    std::string document;
    for (int line = 0; line < 21000; ++line) document += "\r\n";
    t.give_document(document + "end");
    ASSERT_EQ(t.editor.state.active.line_count, 21001);
    // The redraw writes just the number's field in row 24, so the texts around it have to be drawn
    // first.
    draw_screen_frame(t.editor);
    draw_status_texts(t.editor);

    // Builds a whole row from a fill character and pieces at given columns. A piece replaces as
    // many characters as it holds, so the row stays 80 long.
    const auto row_with = [](char base, std::initializer_list<std::pair<int, std::string>> texts) {
        std::string row(80, base);
        for (const auto& [column, text] : texts) row.replace(static_cast<std::size_t>(column), text.size(), text);
        return row;
    };
    const auto status_row = [&row_with](const std::string& digits) {
        return row_with(' ', {{1, "Line:"}, {8, line_number_field(digits)}, {15, "F2-Print"}, {26, "F8-Load"},
                              {35, "ALT-X Quit"}, {47, "ALT-R Reset"}, {60, "Right Margin \x1B" "F5 F6\x1A"}});
    };
    const std::string status_attributes =
        row_with('\x02', {{1, std::string(5, '\x03')}, {8, std::string(7, '\x0C')}, {15, std::string(8, '\x03')},
                          {26, std::string(7, '\x03')}, {35, std::string(10, '\x04')}, {47, std::string(11, '\x03')},
                          {60, std::string(13, '\x03') + "\x0C" + std::string(5, '\x03') + "\x0C"}});
    const auto attributes = [this] {
        std::string out;
        for (int column = 0; column < 80; ++column) out += static_cast<char>(t.machine.attribute(24, column));
        return out;
    };

    ASSERT_EQ(dispatch_key(t.editor, platform::keys::ctrl_end), Next::redraw);
    redraw(t.editor);
    EXPECT_EQ(t.machine.text(24, 0, 80), status_row("20982"));
    EXPECT_EQ(attributes(), status_attributes);

    // The number shrinks from five digits to one, so four old digits must go without the text at
    // column 15 being touched.
    ASSERT_EQ(dispatch_key(t.editor, platform::keys::ctrl_home), Next::redraw);
    redraw(t.editor);
    EXPECT_EQ(t.machine.text(24, 0, 80), status_row("1"));
    EXPECT_EQ(attributes(), status_attributes);
}

// Bytes below the end-of-file mark, 1Ah, are drawn as a space and those from 1Ah up as they are,
// so 19h is blank and 1Bh shows. The mark itself is drawn and ends the row. A CR ends the row
// undrawn, even where it counts as part of the last line. A scroll at or past the end of the line
// gives an empty row.
TEST_F(RedrawTest, text_row_shows_the_line_from_the_scroll_column) {
    struct Case {
        std::string_view document;
        std::uint16_t scroll;
        std::string shown;
    };
    const Case cases[] = {
        {"A\tB\0C"sv, 0, "A B C"},                   // TAB and NUL as blanks
        {"A\nB"sv, 0, "A B"},                        // a lone LF separates nothing
        {"\x01\x19\x1B\xB0\xFF"sv, 0, "  \x1B\xB0\xFF"},
        {"AB\x1A" "CD"sv, 0, "AB\x1A"},              // nothing after the end-of-file mark
        {"\x1A" "CD"sv, 0, "\x1A"},
        {"ABCDEFG"sv, 3, "DEFG"},
        {"ABCDE"sv, 5, ""},
        {"ABCDE"sv, 10, ""},
        {"AB\r"sv, 0, "AB"},                         // a file's last CR stays in its last line
        {"AB\r"sv, 2, ""},
        {"AB\rCD\r\n"sv, 1, "B"},                    // a lone CR ends its line
        {""sv, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.document));
        // With 'x' in the cells, a redraw that stopped at the end of the line without blanking the
        // rest of the row would be caught.
        fill_screen();
        t.give_document(c.document);
        t.editor.state.active.scroll_column = c.scroll;
        redraw(t.editor);
        EXPECT_EQ(text_row(0), row_of(c.shown));
    }
}

// At scroll 5, 95 characters remain and 78 fit. The other 17 must reach neither the frame column
// nor the next row.
TEST_F(RedrawTest, long_line_is_cut_at_the_window_edge) {
    std::string line;
    for (int i = 0; i < 100; ++i) line += static_cast<char>('0' + i % 10);
    t.give_document(line);
    fill_screen();
    t.editor.state.active.scroll_column = 5;
    redraw(t.editor);
    EXPECT_EQ(text_row(0), line.substr(5, 78));
    EXPECT_EQ(t.machine.character(2, 79), 'x');
    EXPECT_EQ(text_row(1), row_of("")) << "the rest of the line does not wrap";
}

// CR LF is one line end, while CR CR is two and leaves an empty line between C and D.
TEST_F(RedrawTest, lines_with_lone_cr_terminators_show_one_per_row) {
    t.give_document("A\rB\r\nC\r\rD");
    redraw(t.editor);
    EXPECT_EQ(text_row(0), row_of("A"));
    EXPECT_EQ(text_row(1), row_of("B"));
    EXPECT_EQ(text_row(2), row_of("C"));
    EXPECT_EQ(text_row(3), row_of(""));
    EXPECT_EQ(text_row(4), row_of("D"));
    EXPECT_EQ(text_row(5), row_of(""));
}

TEST_F(RedrawTest, rows_start_at_the_top_line_and_below_the_document_are_blank_in_the_screen_colour) {
    t.editor.state.config.screen_colour = 0x1E;
    t.give_document("L0\r\nL1\r\nL2");
    t.editor.state.active.top_line = 1;
    fill_screen();
    redraw(t.editor);
    EXPECT_EQ(text_row(0), row_of("L1"));
    EXPECT_EQ(text_row(1), row_of("L2"));
    for (int k = 2; k < 20; ++k) EXPECT_EQ(text_row(k), row_of("")) << "row " << k;
    for (int row = 2; row <= 21; ++row) {
        for (int column = 1; column <= 78; ++column) {
            ASSERT_EQ(t.machine.attribute(row, column), 0x1E) << row << ", " << column;
        }
    }
}

// The 60 characters are cut at the window's 38, and the blank row below is drawn to the same
// width. Column 40 belongs to the right window as its border, so with the left window active it
// keeps its 'x'.
TEST_F(RedrawTest, split_view_draws_only_the_active_window) {
    const std::string line(60, 'L');
    for (bool right : {false, true}) {
        SCOPED_TRACE(right);
        t.give_document(line);
        fill_screen();
        split_view(right);
        set_cursor(2, right ? 41 : 1);
        redraw(t.editor);
        const int drawn = right ? 41 : 1;
        const int kept = right ? 1 : 41;
        EXPECT_EQ(t.machine.text(2, drawn, 38), std::string(38, 'L'));
        EXPECT_EQ(t.machine.text(3, drawn, 38), std::string(38, '\0'));
        EXPECT_EQ(t.machine.text(2, kept, 38), std::string(38, 'x'));
        EXPECT_EQ(t.machine.character(2, 39), 'x');
        EXPECT_EQ(t.machine.character(2, 40), right ? 0xB3 : 'x') << "only the active window's border";
    }
}

// The text rows and the ruler as drawn cell by cell, each character looked up on its own:
// what the redraw must still leave on the screen, however it writes the cells.
struct DrawnCell {
    std::uint8_t character;
    std::uint8_t attribute;
    friend bool operator==(const DrawnCell&, const DrawnCell&) = default;
};

// Scans the line afresh from the scroll column for each cell asked for, slow but simple enough to
// check the redraw against. `column` counts from 0 within the window. A cell that no character
// reaches, or a line beyond line_count, gives 00h in the screen colour.
DrawnCell expected_text_cell(std::span<const std::uint8_t> text, const WindowRecord& record, std::size_t line,
                             int column, std::uint8_t colour) {
    if (line < record.line_count) {
        const LineEntry& entry = record.index[line];
        if (entry.offset < text.size()) {
            // An entry running past the store is cut to the bytes left in it: one at the last byte
            // with length 300 gives 1. The subtraction cannot wrap, because the offset was just
            // checked to be below the size.
            const std::size_t length = entry.offset + std::size_t{entry.length} > text.size()
                                           ? text.size() - entry.offset
                                           : std::min<std::size_t>(entry.length, text_length(text, entry));
            // `at` walks the bytes of the line and `shown` the columns of the window; they differ
            // by the scroll column.
            for (std::size_t at = record.scroll_column, shown = 0; at < length; ++at, ++shown) {
                const std::uint8_t byte = text[entry.offset + at];
                if (byte == platform::carriage_return) break;
                // This test must come before the one for the end-of-file mark, so that the mark
                // gets its own cell and just the cells after it are blank. The CR test stands
                // before both, as a CR is not drawn.
                if (shown == static_cast<std::size_t>(column)) return {byte < platform::end_of_file ? std::uint8_t{' '} : byte, colour};
                if (byte == platform::end_of_file) break;
            }
        }
    }
    return {0x00, colour};
}

TEST_F(RedrawTest, random_documents_and_views_draw_the_cells_each_character_gives) {
    // The seed is fixed, so the generator gives the same numbers on each run and a failing round
    // can be repeated.
    std::mt19937 random(2027);
    // Mostly plain characters, with CR, LF, the end-of-file mark, control characters and
    // bytes above 7Fh among them, so that every eight characters may hold one.
    auto random_byte = [&]() -> char {
        // Five of the forty outcomes are special, about one byte in eight; the rest are plain
        // characters from '!' to 'z'.
        switch (random() % 40) {
            case 0: return '\r';
            case 1: return '\n';
            case 2: return '\x1A';
            case 3: return static_cast<char>(random() % 0x20);
            case 4: return static_cast<char>(0x80 + random() % 0x80);
            default: return static_cast<char>('!' + random() % 90);
        }
    };
    for (int round = 0; round < 120; ++round) {
        SCOPED_TRACE(round);
        std::string document;
        const int lines = 1 + static_cast<int>(random() % 40);
        for (int line = 0; line < lines; ++line) {
            // One line in four may have up to 299 characters, enough to run past the window's edge
            // even when scrolled.
            const std::size_t length = random() % 4 == 0 ? random() % 300 : random() % 90;
            for (std::size_t i = 0; i < length; ++i) document += random_byte();
            document += random() % 5 == 0 ? "\r" : "\r\n";
        }
        t.give_document(document);
        EditorState& state = t.editor.state;
        const int view = static_cast<int>(random() % 3);
        if (view == 0) single_window();
        else split_view(view == 2);
        // The random CR bytes split lines further, so the count is taken from the document and not
        // from `lines`. The remainder can reach line_count + 1, which puts the whole window below
        // the document.
        state.active.top_line = static_cast<std::uint16_t>(random() % (state.active.line_count + 2));
        state.active.scroll_column = static_cast<std::uint16_t>(random() % 4 == 0 ? random() % 260 : random() % 12);
        state.config.screen_colour = static_cast<std::uint8_t>(random());
        const WindowGeometry& g = state.windows.geometry;
        // The cursor is kept inside the active window: rows 2 to 21, and the columns the geometry
        // gives it.
        set_cursor(static_cast<std::uint8_t>(2 + random() % 20),
                   static_cast<std::uint8_t>(g.first_cursor_column + random() % g.window_text_width));
        // Random characters and attributes leave no fixed background that a cell the redraw
        // skipped could match by design.
        for (int row = 0; row < platform::screen_rows; ++row) {
            for (int column = 0; column < platform::screen_columns; ++column) {
                t.machine.video().set_cell(row, column, {static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random())});
            }
        }
        redraw(t.editor);

        const std::span<const std::uint8_t> text = document_text(t.editor.machine, state.active);
        for (int k = 0; k < 20; ++k) {
            for (int column = 0; column < g.window_text_width; ++column) {
                const DrawnCell expected = expected_text_cell(text, state.active, std::size_t{state.active.top_line} + k,
                                                              column, state.config.screen_colour);
                const DrawnCell drawn{t.machine.character(2 + k, g.first_cursor_column + column),
                                      t.machine.attribute(2 + k, g.first_cursor_column + column)};
                ASSERT_EQ(drawn, expected) << "row " << k << ", column " << column;
            }
        }
        const std::uint8_t cursor_column = t.machine.video().cursor_position().column;
        for (int column = 1; column < 79; ++column) {
            const bool right = state.windows.split_view && column >= right_window_first_column;
            // The columns between the two windows hold no ruler and are passed over.
            if (state.windows.split_view && column > split_window_width && !right) continue;
            const int first = right ? right_window_first_column : 1;
            // The active window's scroll is in state.active, the other's in its saved record. The
            // active side's saved record may be out of date, so it is not used.
            const std::size_t scroll = state.windows.split_view && right != state.windows.right_active
                                           ? (right ? state.windows.right_record : state.windows.left_record).scroll_column
                                           : state.active.scroll_column;
            // Positions start at 1, so the first column of a window shows position scroll + 1.
            const std::uint8_t character = ruler_character(scroll + 1 + static_cast<std::size_t>(column - first));
            std::uint8_t attribute = character == tick ? 0x01 : 0x0E;
            if (column == cursor_column) attribute |= 0x70;
            ASSERT_EQ(t.machine.character(1, column), character) << "ruler column " << column;
            ASSERT_EQ(t.machine.attribute(1, column), attribute) << "ruler column " << column;
        }
        // Columns 0 and 79 are left out because they hold the row's end characters.
        for (int column = 1; column < 79; ++column) {
            const std::uint8_t character = t.machine.character(0, column);
            if (character == 0x1F) continue;  // a margin marker
            ASSERT_EQ(character, 0xFA) << "margin row column " << column;
            ASSERT_EQ(t.machine.attribute(0, column), 0x01) << "margin row column " << column;
        }
    }
}

TEST_F(RedrawTest, lines_outside_the_store_are_never_read) {
    t.give_document("AB");
    WindowRecord& record = t.editor.state.active;
    // An entry reaching past the end of the store shows only the bytes inside it.
    document_text(t.editor.machine, record)[document_store_bytes - 1] = 'Z';
    // One byte of this entry lies inside the store and 299 beyond it. The index is changed by
    // hand, so line_count must be raised as well, or the row would be drawn blank as lying below
    // the document.
    record.index[1] = LineEntry{static_cast<std::uint16_t>(document_store_bytes - 1), 300};
    record.line_count = 2;
    redraw(t.editor);
    EXPECT_EQ(text_row(0), row_of("AB"));
    EXPECT_EQ(text_row(1), row_of("Z"));

    // Without a store every row is blank.
    record.text_segment = 0;
    // The index still holds the line "AB" and line_count is still 2, so the blank row comes from
    // the missing store alone.
    redraw(t.editor);
    EXPECT_EQ(text_row(0), row_of(""));
}

}  // namespace
}  // namespace wup
