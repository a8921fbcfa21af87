/*
 * Checks how the cursor's place on the screen is turned into a document line, a column in that
 * line and an offset in the text, and how much text follows an offset. A small indexed document
 * with known offsets serves all the tests, which move the window and the display's cursor over it.
 */
#include "core/cursor_locate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "document/line_index.h"
#include "support/editor_on_test_machine.h"

namespace wup {
namespace {

class CursorLocateTest : public ::testing::Test {
protected:
    // "ABC" CR LF "DEFG" CR LF, then the empty last line: (0, 5), (5, 6), (11, 2), 13 bytes.
    CursorLocateTest() {
        const std::string text = "ABC\r\nDEFG\r\n";
        std::copy(text.begin(), text.end(), store_.begin());
        // The 11 bytes given count as 13 afterwards, as the empty last line gets an entry (11, 2)
        // of its own.
        build_index_from_text(store_, static_cast<std::uint32_t>(text.size()), state().active);
        // Entries past the last line carry no meaning; these would show if one were read.
        std::fill(state().first_index.begin() + 3, state().first_index.begin() + 100, LineEntry{999, 99});
    }

    EditorState& state() { return test_.editor.state; }

    test_support::EditorOnTestMachine test_;
    std::vector<std::uint8_t> store_ = std::vector<std::uint8_t>(document_store_bytes);
};

TEST_F(CursorLocateTest, cursor_maps_to_line_column_and_text_offset) {
    struct Case {
        const char* name;
        std::uint8_t first_cursor_column;
        std::uint16_t scroll_column;
        std::uint16_t top_line;
        platform::CursorPosition cursor;
        std::uint16_t current_line;
        CursorLocation location;
    };
    // Line = top line + row - 2, column = scroll + cursor column - first column, offset = line
    // start + column. In the right window's second line, column 43 gives 43 - 41 = 2 and offset 5
    // + 2 = 7. Right of the text the offset is not clamped: 5 + 19 = 24, though the text has 13
    // bytes.
    const Case cases[] = {
        {"first cell of the window", 1, 0, 0, {2, 1}, 0, {0, 0, 5}},
        {"inside the second line", 1, 0, 0, {3, 4}, 1, {8, 3, 6}},
        {"right of the line's end", 1, 0, 0, {3, 20}, 1, {24, 19, 6}},
        {"scrolled window", 1, 5, 0, {2, 1}, 0, {5, 5, 5}},
        {"top line below the first", 1, 0, 1, {2, 2}, 1, {6, 1, 6}},
        {"right window scrolled by 3", 41, 3, 0, {2, 41}, 0, {3, 3, 5}},
        {"right window, second line", 41, 0, 0, {3, 43}, 1, {7, 2, 6}},
        {"the last line", 1, 0, 0, {4, 1}, 2, {11, 0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state().windows.geometry.first_cursor_column = c.first_cursor_column;
        state().active.scroll_column = c.scroll_column;
        state().active.top_line = c.top_line;
        test_.machine.video().set_cursor_position(c.cursor);

        const CursorLocation location = cursor_locate(test_.editor);
        EXPECT_EQ(location.text_offset, c.location.text_offset);
        EXPECT_EQ(location.column_in_line, c.location.column_in_line);
        EXPECT_EQ(location.line_length, c.location.line_length);
        // The call also stores the line and the display's cursor in the record, which later steps
        // read.
        EXPECT_EQ(state().active.current_line, c.current_line);
        EXPECT_EQ(state().active.cursor_row, c.cursor.row);
        EXPECT_EQ(state().active.cursor_column, c.cursor.column);
    }
}

TEST_F(CursorLocateTest, below_the_last_line_the_location_is_the_end_of_the_text) {
    for (const std::uint8_t row : {5, 6, 21}) {
        SCOPED_TRACE(int{row});
        test_.machine.video().set_cursor_position({row, 7});
        const CursorLocation location = cursor_locate(test_.editor);
        EXPECT_EQ(location.line_length, 0);
        EXPECT_EQ(location.text_offset, 13u);
        EXPECT_EQ(location.column_in_line, 6);
        EXPECT_EQ(state().active.current_line, row - 2);
    }
}

TEST_F(CursorLocateTest, tail_length_counts_to_the_end_of_the_text) {
    const WindowRecord& record = state().active;
    // The result is 13 - offset, and 0 from the end onwards: the unsigned difference must not wrap
    // round at 40.
    EXPECT_EQ(tail_length(record, 0), 13u);
    EXPECT_EQ(tail_length(record, 5), 8u);
    EXPECT_EQ(tail_length(record, 12), 1u);
    EXPECT_EQ(tail_length(record, 13), 0u);
    EXPECT_EQ(tail_length(record, 40), 0u);  // a cursor right of the last line's end
}

}  // namespace
}  // namespace wup
