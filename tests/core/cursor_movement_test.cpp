/*
 * Checks the cursor keys, and the two movement rules that other operations use, by placing a
 * window over a known document, making one move and comparing the resulting view. The tables go
 * through run(), which builds a fresh editor for each row. A view's numbers have to be read
 * together: document line = top + row - 2, and document column = scroll + column - the window's
 * first column. The text rows are 2 to 21; the columns are 1 to 78 in the single window, 1 to 38
 * in the left one and 41 to 78 in the right one.
 */
#include "core/cursor_movement.h"

#include <gtest/gtest.h>

#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "core/cursor_locate.h"
#include "document/line_index.h"
#include "support/test_editor.h"

namespace wup {
namespace {

// Where the window stands over the document, and where the cursor stands on the screen.
struct View {
    // The defaults are the unscrolled window with the cursor in its first text cell, row 2 and
    // column 1.
    std::uint16_t top = 0;
    std::uint16_t scroll = 0;
    std::uint8_t row = 2;
    std::uint8_t column = 1;
    friend bool operator==(const View&, const View&) = default;
};

// gtest finds PrintTo through the argument's namespace and uses it in failure messages. The int
// casts are needed because a uint8_t would be streamed as a character.
void PrintTo(const View& v, std::ostream* out) {
    *out << "{top " << v.top << ", scroll " << v.scroll << ", row " << int{v.row} << ", column " << int{v.column}
         << "}";
}

enum class Doc {
    empty,  // the new document: 40 lines of CR LF
    mixed,  // mixed_document() below
    lines_10,
    // 19 and 20 lie on the two sides of the window's twenty text rows, where document_end changes
    // its rule.
    lines_19,
    lines_20,
    lines_150,
};

// The mixed document, line by line (top line 0 shows line i on row 2 + i):
//   0 "abc"             5 a lone CR alone
//   1 ""                6 "xy"
//   2 100 characters    7 77 characters
//   3 250 characters    8 76 characters
//   4 "abcd", lone CR   9 "" (the last line)
std::string mixed_document() {
    return "abc\r\n\r\n" + std::string(100, 'a') + "\r\n" + std::string(250, 'b') + "\r\n" +
           "abcd\r\rxy\r\n" + std::string(77, 'c') + "\r\n" + std::string(76, 'd') + "\r\n";
}
constexpr std::uint16_t mixed_lines = 10;

// Exactly `count` lines: the last one is the text after the last line break.
std::string numbered_lines(int count) {
    std::string text;
    for (int i = 1; i < count; ++i) text += "line " + std::to_string(i) + "\r\n";
    return text + "last";
}

enum class Window { single, left, right };

void set_window(EditorState& state, Window window) {
    state.windows.split_view = window != Window::single;
    state.windows.right_active = window == Window::right;
    // Derived again after the flags change, as the first and last cursor columns of the window
    // come from here.
    state.windows.geometry = geometry_for(state.windows.split_view, state.windows.right_active);
}

void load(test_support::TestEditor& t, Doc doc) {
    WindowRecord& record = t.editor.state.active;
    switch (doc) {
        case Doc::empty:
            // The new document is not an empty text but 40 lines, so the builder lays it over the
            // record that give_document has set up.
            t.give_document("");
            build_empty_document(document_text(t.editor.machine, record), record);
            break;
        case Doc::mixed:
            t.give_document(mixed_document());
            // Guards the row numbers used in the tables. A failing ASSERT returns from this
            // function only, which has to be void for it, and does not stop the caller.
            ASSERT_EQ(record.line_count, mixed_lines);
            break;
        case Doc::lines_10: t.give_document(numbered_lines(10)); break;
        case Doc::lines_19: t.give_document(numbered_lines(19)); break;
        case Doc::lines_20: t.give_document(numbered_lines(20)); break;
        case Doc::lines_150: t.give_document(numbered_lines(150)); break;
    }
}

void set_view(test_support::TestEditor& t, const View& v) {
    WindowRecord& record = t.editor.state.active;
    record.top_line = v.top;
    record.scroll_column = v.scroll;
    // The record's copies are stale on purpose: the display's cursor is the one that counts.
    record.cursor_row = 0;
    record.cursor_column = 0;
    // Set straight on the display, without cursor_locate, so the move under test has to bring the
    // record up to date itself.
    t.machine.video().set_cursor_position({v.row, v.column});
}

// Takes the cursor from the display; run() compares the record's copies with it separately.
View view_of(const test_support::TestEditor& t) {
    const WindowRecord& record = t.editor.state.active;
    const platform::CursorPosition cursor = t.machine.video().cursor_position();
    return View{record.top_line, record.scroll_column, cursor.row, cursor.column};
}

// The text bytes and the index entries in use, to show that a move changes no text.
struct Snapshot {
    std::vector<std::uint8_t> text;
    std::vector<LineEntry> index;
    friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

Snapshot snapshot(test_support::TestEditor& t) {
    const WindowRecord& record = t.editor.state.active;
    const std::span<std::uint8_t> text = document_text(t.editor.machine, record);
    // Only the bytes and entries in use are copied, as what lies past byte_count and line_count
    // carries no meaning.
    return Snapshot{{text.begin(), text.begin() + record.byte_count},
                    {record.index, record.index + record.line_count}};
}

using Key = Next (*)(Editor&);

// The two rules give nothing back; their cases expect the redraw that their callers end in.
Next advance(Editor& editor) {
    cursor_advance(editor);
    return Next::redraw;
}
Next enter_row(Editor& editor) {
    next_row(editor);
    return Next::redraw;
}

// What a case runs in besides the view: the document, the window and the left margin.
struct Setting {
    Doc doc = Doc::empty;
    Window window = Window::single;
    // At 1 the home column is the window's first column, so only cases about the margin give
    // another value.
    std::uint16_t left_margin = 1;
};

enum class Outcome {
    redraw,
    refused,  // the refusal beep, and back to the key entry
    ignored,  // back to the key entry, silently
};

constexpr Setting mixed{Doc::mixed};
constexpr Setting mixed_left{Doc::mixed, Window::left};
constexpr Setting mixed_right{Doc::mixed, Window::right};
constexpr Setting left_window{Doc::empty, Window::left};
constexpr Setting right_window{Doc::empty, Window::right};

struct Case {
    const char* name;
    Key key;
    Setting in;
    View start;
    View expect;
    // A redraw is the result of a move that was carried out, and also of some that found nothing
    // to do, such as Right at its scroll limit.
    Outcome outcome = Outcome::redraw;
};

// Turns the step into words, so that a failed comparison prints "key entry" and not a bare number.
const char* name_of(Next next) {
    switch (next) {
        case Next::redraw: return "redraw";
        case Next::key_entry: return "key entry";
        case Next::start_document: return "document start";
    }
    return "?";
}

// Plays each row on an editor of its own and checks the same things for all of them: the returned
// step, the view, the record's copies of the cursor, the sound and the unchanged text.
void run(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::TestEditor t;
        load(t, c.in.doc);
        set_window(t.editor.state, c.in.window);
        t.editor.state.margins.left = c.in.left_margin;
        set_view(t, c.start);
        // Taken after the document and view are set, so that only the move itself can cause a
        // difference.
        const Snapshot before = snapshot(t);

        const Next next = c.key(t.editor);
        // Refused and ignored moves both come back as key_entry; the tones checked further down
        // tell them apart.
        EXPECT_EQ(name_of(next), name_of(c.outcome == Outcome::redraw ? Next::redraw : Next::key_entry));

        EXPECT_EQ(view_of(t), c.expect);
        const WindowRecord& record = t.editor.state.active;
        const platform::CursorPosition cursor = t.machine.video().cursor_position();
        // set_view left 0 in both copies, so equality here means that the move wrote them, even
        // where the cursor stayed put.
        EXPECT_EQ(record.cursor_row, cursor.row) << "the record's copy of the cursor row";
        EXPECT_EQ(record.cursor_column, cursor.column) << "the record's copy of the cursor column";
        if (c.outcome == Outcome::refused) {
            // An ASSERT, as the next lines read the first tone; a failure ends the whole table,
            // not just this row.
            ASSERT_EQ(t.machine.tones().size(), 1u);
            EXPECT_EQ(t.machine.tones()[0].divisor, 880);
            EXPECT_EQ(t.machine.tones()[0].ticks, 2);
        } else {
            EXPECT_TRUE(t.machine.tones().empty());
        }
        EXPECT_TRUE(snapshot(t) == before) << "a move changed the text";
    }
}

TEST(CursorMovement, up_and_down_move_a_row_scroll_at_the_edges_and_refuse_past_the_last_line) {
    run({
        {"down one row", cursor_down, {}, {0, 0, 2, 5}, {0, 0, 3, 5}},
        {"down on the last row scrolls", cursor_down, {}, {0, 0, 21, 5}, {1, 0, 21, 5}},
        {"down onto line 39 of the new document", cursor_down, {}, {20, 0, 20, 5}, {20, 0, 21, 5}},
        {"down on line 39 beeps", cursor_down, {}, {20, 0, 21, 5}, {20, 0, 21, 5}, Outcome::refused},
        {"down below the last line beeps", cursor_down, {}, {30, 0, 15, 5}, {30, 0, 15, 5}, Outcome::refused},
        {"down keeps a column right of the text", cursor_down, mixed, {0, 0, 2, 60}, {0, 0, 3, 60}},
        {"down keeps the scroll column", cursor_down, {Doc::lines_150}, {0, 40, 21, 78}, {1, 40, 21, 78}},
        {"down on the last line of a file beeps", cursor_down, mixed, {0, 0, 11, 1}, {0, 0, 11, 1}, Outcome::refused},
        {"down in the right window", cursor_down, right_window, {0, 0, 2, 50}, {0, 0, 3, 50}},
        {"up one row", cursor_up, {}, {0, 0, 5, 7}, {0, 0, 4, 7}},
        {"up on row 2 scrolls", cursor_up, {}, {7, 0, 2, 7}, {6, 0, 2, 7}},
        {"up on row 2 keeps the scroll column", cursor_up, {}, {7, 30, 2, 70}, {6, 30, 2, 70}},
        {"up at the top does nothing, silently", cursor_up, {}, {0, 0, 2, 7}, {0, 0, 2, 7}, Outcome::ignored},
        {"up from below the last line", cursor_up, {}, {30, 0, 21, 9}, {30, 0, 20, 9}},
    });
}

TEST(CursorMovement, page_keys_move_the_top_line_by_20_within_the_document) {
    run({
        {"pgdn from the top of the new document", page_down, {}, {0, 0, 10, 33}, {20, 0, 10, 33}},
        {"pgdn that would reach the line count beeps", page_down, {}, {20, 0, 10, 33}, {20, 0, 10, 33},
         Outcome::refused},
        {"pgdn may leave the cursor below the last line", page_down, {}, {19, 0, 21, 5}, {39, 0, 21, 5}},
        {"pgdn in a document shorter than a page beeps", page_down, {.doc = Doc::lines_10}, {0, 0, 2, 1}, {0, 0, 2, 1},
         Outcome::refused},
        {"pgdn keeps the scroll column", page_down, {.doc = Doc::lines_150}, {100, 17, 4, 8}, {120, 17, 4, 8}},
        {"pgdn from top line 130 of 150 beeps", page_down, {.doc = Doc::lines_150}, {130, 0, 4, 8}, {130, 0, 4, 8},
         Outcome::refused},
        {"pgup from 15 stops at 0", page_up, {}, {15, 12, 9, 40}, {0, 12, 9, 40}},
        {"pgup from 20 stops at 0", page_up, {}, {20, 12, 9, 40}, {0, 12, 9, 40}},
        {"pgup from 21", page_up, {}, {21, 12, 9, 40}, {1, 12, 9, 40}},
        {"pgup from 25", page_up, {}, {25, 12, 9, 40}, {5, 12, 9, 40}},
        {"pgup at the top", page_up, {}, {0, 0, 9, 40}, {0, 0, 9, 40}},
    });
}

TEST(CursorMovement, left_and_right_move_a_column_and_scroll_at_the_window_edges) {
    // Inside the window the cursor moves; at its edge the scroll column moves instead. Right stops
    // scrolling at 122 but does not pull back a larger scroll, such as the 173 that End leaves on
    // the line of 250 characters. Left steps back from there by one, to 172. At either limit the
    // key still ends in a redraw, with no tone.
    run({
        {"right one column", cursor_right, {}, {0, 0, 2, 5}, {0, 0, 2, 6}},
        {"right past the end of the text", cursor_right, mixed, {0, 0, 2, 4}, {0, 0, 2, 5}},
        {"right at column 78 scrolls", cursor_right, {}, {0, 0, 2, 78}, {0, 1, 2, 78}},
        {"right scrolls up to 122", cursor_right, {}, {0, 121, 2, 78}, {0, 122, 2, 78}},
        {"right at scroll 122 stays, silently", cursor_right, {}, {0, 122, 2, 78}, {0, 122, 2, 78}},
        {"right at a scroll beyond 122 stays", cursor_right, mixed, {0, 173, 5, 78}, {0, 173, 5, 78}},
        {"right at the left window's last column scrolls", cursor_right, left_window, {0, 0, 2, 38}, {0, 1, 2, 38}},
        {"right in the right window", cursor_right, right_window, {0, 0, 2, 77}, {0, 0, 2, 78}},
        {"right at the right window's last column scrolls", cursor_right, right_window, {0, 4, 2, 78}, {0, 5, 2, 78}},
        {"left one column", cursor_left, {}, {0, 0, 2, 5}, {0, 0, 2, 4}},
        {"left at column 1 scrolls back", cursor_left, {}, {0, 3, 2, 1}, {0, 2, 2, 1}},
        {"left at column 1 unscrolled stays, silently", cursor_left, {}, {0, 0, 2, 1}, {0, 0, 2, 1}},
        {"left from a scroll beyond 122", cursor_left, mixed, {0, 173, 5, 1}, {0, 172, 5, 1}},
        {"left stops at the right window's first column", cursor_left, right_window, {0, 0, 2, 41}, {0, 0, 2, 41}},
        {"left scrolls the right window back", cursor_left, right_window, {0, 2, 2, 41}, {0, 1, 2, 41}},
    });
}

TEST(CursorMovement, right_reaches_document_column_199_at_most) {
    test_support::TestEditor t;
    load(t, Doc::mixed);
    set_view(t, {0, 0, 5, 70});
    // Eight presses go from column 70 to 78 and 122 more scroll, so the last 70 must change
    // nothing.
    for (int press = 0; press < 200; ++press) EXPECT_EQ(cursor_right(t.editor), Next::redraw);
    EXPECT_EQ(view_of(t), (View{0, 122, 5, 78}));
    // 122 columns scrolled off and the 77 from column 1 to column 78 make 199.
    EXPECT_EQ(cursor_locate(t.editor).column_in_line, 199);
}

TEST(CursorMovement, home_goes_to_the_left_margin_or_the_right_windows_first_column_unscrolled) {
    // Home clears the scroll column and keeps the row. Its target is the left margin, but no
    // further than the window's last column: in the left window a margin of 38 stays and 39 or 44
    // becomes 38, while the single window takes 44 as it is. The right window uses its first
    // column, 41, whatever the margin.
    run({
        {"home", cursor_home, {}, {5, 30, 9, 60}, {5, 0, 9, 1}},
        {"home with left margin 5", cursor_home, {.left_margin = 5}, {5, 30, 9, 60}, {5, 0, 9, 5}},
        {"home left of the left margin", cursor_home, {.left_margin = 5}, {0, 0, 9, 2}, {0, 0, 9, 5}},
        {"home in the right window ignores the margin", cursor_home,
         {.window = Window::right, .left_margin = 5}, {5, 30, 9, 60}, {5, 0, 9, 41}},
        {"home in the left window with left margin 5", cursor_home,
         {.window = Window::left, .left_margin = 5}, {5, 30, 9, 20}, {5, 0, 9, 5}},
        {"home in the left window with left margin 38", cursor_home,
         {.window = Window::left, .left_margin = 38}, {5, 30, 9, 20}, {5, 0, 9, 38}},
        // The left window ends at column 38: a margin beyond it counts as that column.
        {"home in the left window with left margin 39", cursor_home,
         {.window = Window::left, .left_margin = 39}, {5, 30, 9, 20}, {5, 0, 9, 38}},
        {"home in the left window with left margin 44", cursor_home,
         {.window = Window::left, .left_margin = 44}, {0, 0, 9, 20}, {0, 0, 9, 38}},
        {"home in the single window with left margin 44", cursor_home, {.left_margin = 44}, {0, 0, 9, 20},
         {0, 0, 9, 44}},
    });
}

TEST(CursorMovement, end_puts_the_cursor_right_after_the_lines_last_character) {
    // In the single window 77 characters or more put the cursor at column 78 with scroll = length
    // - 77: 100 gives 23, 250 gives 173, and 77 gives 0 even from scroll 9. A split window has 38
    // columns, so there it is length - 37, that is 63 and 213. A shorter line keeps the scroll
    // column if its end is in view: 76 characters at scroll 5 end at column 1 + 76 - 5 = 72. An
    // end scrolled off to the left brings the scroll back to 0.
    run({
        {"short line", cursor_end, mixed, {0, 0, 2, 1}, {0, 0, 2, 4}},
        {"short line from the right of its text", cursor_end, mixed, {0, 0, 2, 60}, {0, 0, 2, 4}},
        {"empty line", cursor_end, mixed, {0, 0, 3, 30}, {0, 0, 3, 1}},
        {"empty line in the right window", cursor_end, mixed_right, {0, 0, 3, 60}, {0, 0, 3, 41}},
        {"empty line of the new document", cursor_end, {}, {0, 0, 2, 30}, {0, 0, 2, 1}},
        {"100 characters", cursor_end, mixed, {0, 0, 4, 1}, {0, 23, 4, 78}},
        {"100 characters, scrolled further", cursor_end, mixed, {0, 50, 4, 1}, {0, 23, 4, 78}},
        {"100 characters, line shown by a scrolled window", cursor_end, mixed, {2, 0, 2, 1}, {2, 23, 2, 78}},
        {"100 characters in the left window", cursor_end, mixed_left, {0, 0, 4, 1}, {0, 63, 4, 38}},
        {"250 characters scrolls beyond 122", cursor_end, mixed, {0, 0, 5, 1}, {0, 173, 5, 78}},
        {"250 characters in the right window", cursor_end, mixed_right, {0, 0, 5, 41}, {0, 213, 5, 78}},
        {"77 characters just fill the window", cursor_end, mixed, {0, 0, 9, 1}, {0, 0, 9, 78}},
        {"77 characters from a scrolled window", cursor_end, mixed, {0, 9, 9, 1}, {0, 0, 9, 78}},
        {"76 characters", cursor_end, mixed, {0, 0, 10, 1}, {0, 0, 10, 77}},
        {"76 characters keep the scroll column", cursor_end, mixed, {0, 5, 10, 1}, {0, 5, 10, 72}},
        {"line ended by a lone CR", cursor_end, mixed, {0, 0, 6, 1}, {0, 0, 6, 5}},
        {"line that is a lone CR alone", cursor_end, mixed, {0, 0, 7, 9}, {0, 0, 7, 1}},
        {"line after a lone CR line", cursor_end, mixed, {0, 0, 8, 9}, {0, 0, 8, 3}},
        {"end scrolled off to the left comes back", cursor_end, mixed, {0, 10, 2, 9}, {0, 0, 2, 4}},
        {"end in the first column stays scrolled", cursor_end, mixed, {0, 3, 2, 9}, {0, 3, 2, 1}},
        {"end inside a scrolled window", cursor_end, mixed, {0, 2, 2, 9}, {0, 2, 2, 2}},
        {"end scrolled off in the right window", cursor_end, mixed_right, {0, 10, 2, 50}, {0, 0, 2, 44}},
        {"the last line", cursor_end, mixed, {0, 0, 11, 40}, {0, 0, 11, 1}},
        {"below the last line nothing happens", cursor_end, mixed, {0, 7, 12, 40}, {0, 7, 12, 40}, Outcome::ignored},
        {"below the new document's last line", cursor_end, {}, {30, 0, 15, 40}, {30, 0, 15, 40}, Outcome::ignored},
    });
}

// Whatever the line, the window and the scroll column, End leaves the cursor inside the window
// on the position right after the text, so that typing there appends to the line.
TEST(CursorMovement, end_always_leaves_the_cursor_visible_right_after_the_text) {
    // The values lie around the limits: 37 and 77 are the largest column offsets inside a split
    // and a single window, 122 is where Right stops scrolling, and 300 is beyond the end of the
    // longest line.
    const std::uint16_t scrolls[] = {0, 1, 3, 37, 40, 77, 122, 200, 300};
    for (const Window window : {Window::single, Window::left, Window::right}) {
        test_support::TestEditor t;
        // One editor serves all the rows of a window, since End changes no text and set_view
        // resets scroll and cursor each time.
        load(t, Doc::mixed);
        set_window(t.editor.state, window);
        const WindowGeometry geometry = t.editor.state.windows.geometry;
        // A reference, so the checks in the loop read what the latest move wrote.
        const WindowRecord& record = t.editor.state.active;
        const std::span<std::uint8_t> text = document_text(t.editor.machine, record);
        for (std::uint8_t row = 2; row < 2 + mixed_lines; ++row) {
            for (const std::uint16_t scroll : scrolls) {
                SCOPED_TRACE(testing::Message() << "window " << static_cast<int>(window) << ", row " << int{row}
                                                << ", scroll " << scroll);
                set_view(t, {0, scroll, row, geometry.first_cursor_column});
                EXPECT_EQ(cursor_end(t.editor), Next::redraw);

                const CursorLocation location = cursor_locate(t.editor);
                // text_length leaves the line break out, and columns count from 0, so the place
                // after the last character equals the length: 0 for the line that is a lone CR,
                // 250 for the longest.
                EXPECT_EQ(location.column_in_line, text_length(text, record.index[record.current_line]));
                // The column in the line is not enough by itself: a wrong scroll column could
                // still add up to it with the cursor outside the window.
                EXPECT_GE(record.cursor_column, geometry.first_cursor_column);
                EXPECT_LE(record.cursor_column, geometry.last_cursor_column);
            }
        }
    }
}

TEST(CursorMovement, document_keys_go_to_the_first_or_last_page_on_the_home_column) {
    run({
        {"ctrl+home", document_start, {.doc = Doc::lines_150, .left_margin = 5}, {25, 40, 7, 60}, {0, 0, 7, 5}},
        {"ctrl+home in the right window", document_start,
         {.doc = Doc::lines_150, .window = Window::right, .left_margin = 5}, {25, 40, 7, 60}, {0, 0, 7, 41}},
        {"ctrl+end with 10 lines", document_end, {.doc = Doc::lines_10}, {0, 7, 9, 30}, {0, 0, 9, 1}},
        {"ctrl+end with 19 lines", document_end, {.doc = Doc::lines_19}, {0, 7, 9, 30}, {0, 0, 9, 1}},
        {"ctrl+end with 20 lines keeps the scroll column", document_end,
         {.doc = Doc::lines_20}, {0, 7, 9, 30}, {0, 7, 9, 1}},
        {"ctrl+end with 150 lines", document_end, {.doc = Doc::lines_150}, {0, 7, 9, 30}, {130, 7, 9, 1}},
        {"ctrl+end from below the last page", document_end,
         {.doc = Doc::lines_150, .left_margin = 12}, {140, 7, 21, 30}, {130, 7, 21, 12}},
        {"ctrl+end in the new document", document_end, {}, {0, 0, 2, 30}, {20, 0, 2, 1}},
        {"ctrl+end in the right window", document_end,
         {.doc = Doc::lines_150, .window = Window::right, .left_margin = 5}, {0, 3, 9, 60}, {130, 3, 9, 41}},
        {"ctrl+home in the left window with left margin 44", document_start,
         {.doc = Doc::lines_150, .window = Window::left, .left_margin = 44}, {25, 40, 7, 10}, {0, 0, 7, 38}},
        {"ctrl+end in the left window with left margin 44", document_end,
         {.doc = Doc::lines_150, .window = Window::left, .left_margin = 44}, {0, 3, 9, 10}, {130, 3, 9, 38}},
        {"ctrl+end in the left window of a short document with left margin 40", document_end,
         {.doc = Doc::lines_10, .window = Window::left, .left_margin = 40}, {0, 3, 9, 10}, {0, 0, 9, 38}},
    });
}

TEST(CursorMovement, tab_goes_to_the_next_stop_of_ten_up_to_column_70_when_unscrolled) {
    // The target is the next multiple of ten after the cursor's column: 9 gives 10, 10 gives 20,
    // 35 gives 40. From column 70 on there is no further stop, and with a scroll column other than
    // 0 the key leaves the view alone; the result is a redraw all the same.
    run({
        {"column 1", tab_stop, {}, {0, 0, 4, 1}, {0, 0, 4, 10}},
        {"column 9", tab_stop, {}, {0, 0, 4, 9}, {0, 0, 4, 10}},
        {"column 10", tab_stop, {}, {0, 0, 4, 10}, {0, 0, 4, 20}},
        {"column 35", tab_stop, {}, {0, 0, 4, 35}, {0, 0, 4, 40}},
        {"column 69", tab_stop, {}, {0, 0, 4, 69}, {0, 0, 4, 70}},
        {"column 70 stays", tab_stop, {}, {0, 0, 4, 70}, {0, 0, 4, 70}},
        {"column 78 stays", tab_stop, {}, {0, 0, 4, 78}, {0, 0, 4, 78}},
        {"scrolled by one stays", tab_stop, {}, {0, 1, 4, 5}, {0, 1, 4, 5}},
    });
}

TEST(CursorMovement, advance_rule_moves_right_or_scrolls_at_the_last_column_past_the_keys_limit) {
    // The same step as Right but without its limit: at column 78 a scroll of 122 becomes 123 and
    // 173 becomes 174, where Right would stay.
    run({
        {"inside the window", advance, {}, {0, 0, 2, 5}, {0, 0, 2, 6}},
        {"last column scrolls", advance, {}, {0, 0, 2, 78}, {0, 1, 2, 78}},
        {"scroll 122 goes on scrolling", advance, {}, {0, 122, 2, 78}, {0, 123, 2, 78}},
        {"a scroll beyond 122 goes on scrolling", advance, mixed, {0, 173, 5, 78}, {0, 174, 5, 78}},
        {"left window's last column scrolls", advance, left_window, {0, 0, 2, 38}, {0, 1, 2, 38}},
        {"right window", advance, right_window, {0, 0, 2, 41}, {0, 0, 2, 42}},
        {"right window's last column scrolls", advance, right_window, {0, 0, 2, 78}, {0, 1, 2, 78}},
    });
}

TEST(CursorMovement, next_row_rule_goes_unscrolled_to_the_home_column_of_the_next_row) {
    run({
        {"middle of the window", enter_row, {}, {3, 9, 5, 30}, {3, 0, 6, 1}},
        {"last row scrolls", enter_row, {}, {3, 9, 21, 30}, {4, 0, 21, 1}},
        {"left margin 20", enter_row, {.left_margin = 20}, {0, 0, 5, 3}, {0, 0, 6, 20}},
        {"right window", enter_row, {.window = Window::right, .left_margin = 20}, {0, 0, 5, 60}, {0, 0, 6, 41}},
        {"left window with left margin 20", enter_row, {.window = Window::left, .left_margin = 20}, {0, 4, 5, 30},
         {0, 0, 6, 20}},
        {"left window with left margin 44", enter_row, {.window = Window::left, .left_margin = 44}, {0, 4, 21, 30},
         {1, 0, 21, 38}},
        {"below the last line it still moves", enter_row, {}, {20, 0, 21, 5}, {21, 0, 21, 1}},
    });
}

}  // namespace
}  // namespace wup
