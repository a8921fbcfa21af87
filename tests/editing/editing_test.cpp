/*
 * These tests place a cursor in a small document, run one editing key and compare the text, the
 * line lengths, the cursor, the scroll position, the tones and the Next value that comes back.
 * Most are tables of Edit cases run through check_all; the tests that type several characters
 * drive an EditedDocument themselves and check its invariants after each one. Row 2 shows the
 * window's top line, and a cursor stands at text offset scroll_column + column - first column,
 * where the first column is 1, or 41 in the right window. Line lengths include the line's ending,
 * two bytes for CR LF and one for a lone CR. Loading ends the last line with CR LF, which is why
 * the expected texts have one more than the documents.
 */
#include "editing/editing.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/main_loop.h"
#include "core/cursor_movement.h"
#include "core/redraw.h"
#include "platform/keyboard_layout.h"
#include "support/edited_document.h"

namespace wup {
namespace {

using test_support::Edit;
using test_support::EditedDocument;
using test_support::Operation;
using test_support::Placement;
using test_support::Window;

// Tone divisor expected when typing on or below the last line is refused, or when Enter has no
// line to act on or no next line to go to. Delete and delete-line do nothing in silence instead.
constexpr std::uint16_t refusal = 880;
// Tone divisor of the margin bell, which can sound together with a successful edit and does not by
// itself stop one.
constexpr std::uint16_t bell = 750;

std::string repeat(std::string_view text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

std::string spaces(std::size_t count) { return std::string(count, ' '); }

// A capital letter, so that the typed character stands out from the lower-case text of the
// documents.
constexpr Operation type_x = [](Editor& e) { return type_character(e, 'X'); };

// Cases name only the fields that matter to them; the ones left out keep Edit's defaults.
void check_all(const std::vector<Edit>& edits) {
    for (const Edit& edit : edits) EditedDocument::check(edit);
}

// "abc" CR LF, then the last line "xyz" CR LF: (0, 5), (5, 5).
const std::string abc_xyz = "abc\r\nxyz";
// A line ended by a lone CR, then "cd" and the empty last line: (0, 3), (3, 4), (7, 2).
const std::string lone_cr = "ab\rcd\r\n";

TEST(Typing, a_character_typed_in_the_empty_document_becomes_line_0) {
    EditedDocument t;
    t.give_empty_document();
    t.place({});
    EXPECT_EQ(t.run([](Editor& e) { return type_character(e, 'a'); }), Next::redraw);
    EXPECT_EQ(t.text(), "a\r\n" + repeat("\r\n", 39));
    // Three bytes for "a" CR LF and 39 empty lines of two bytes: 3 + 78 = 81.
    EXPECT_EQ(t.editor.state.active.byte_count, 81u);
    EXPECT_EQ(t.editor.state.active.index[1].offset, 3);
    EXPECT_EQ(t.editor.state.active.line_count, 40);
    EXPECT_EQ(t.cursor(), (platform::CursorPosition{2, 2}));
    EXPECT_TRUE(t.tone_divisors().empty());
}

// A character left of the text's end is inserted or replaced as the mode says. At the end both
// modes append, and further right both first fill the gap with spaces, so that the character lands
// exactly under the cursor and the line ending stays behind it.
TEST(Typing, characters_are_inserted_overwritten_or_appended_after_padding) {
    // Column 7 is offset 6: after the 3 characters of abc come 3 spaces and X, 7 characters and CR
    // LF, length 9. Column 78 is offset 77, so 74 spaces are needed; the cursor cannot go further
    // right, and scroll_column grows by one instead. With scroll_column 122 the offset is 122 + 77
    // = 199, which takes 196 spaces and gives length 202. In the right window column 41 with
    // scroll_column 3 is offset 3, the end of abc.
    check_all({
        {.name = "insert inside the text", .document = abc_xyz, .before = {.column = 2}, .key = type_x,
         .text = "aXbc\r\nxyz\r\n", .lengths = {6, 5}, .cursor = {2, 3}},
        {.name = "insert at the line's start", .document = abc_xyz, .before = {.column = 1}, .key = type_x,
         .text = "Xabc\r\nxyz\r\n", .lengths = {6, 5}, .cursor = {2, 2}},
        {.name = "overwrite inside the text", .document = abc_xyz, .before = {.column = 2, .insert_mode = false},
         .key = type_x, .text = "aXc\r\nxyz\r\n", .lengths = {5, 5}, .cursor = {2, 3}},
        {.name = "overwrite at the end appends", .document = abc_xyz, .before = {.column = 4, .insert_mode = false},
         .key = type_x, .text = "abcX\r\nxyz\r\n", .lengths = {6, 5}, .cursor = {2, 5}},
        {.name = "right of the end pads with spaces", .document = abc_xyz, .before = {.column = 7}, .key = type_x,
         .text = "abc   X\r\nxyz\r\n", .lengths = {9, 5}, .cursor = {2, 8}},
        {.name = "overwrite right of the end pads too", .document = abc_xyz,
         .before = {.column = 7, .insert_mode = false}, .key = type_x, .text = "abc   X\r\nxyz\r\n",
         .lengths = {9, 5}, .cursor = {2, 8}},
        {.name = "column 11 of an empty line", .document = "\r\nxyz", .before = {.column = 11}, .key = type_x,
         .text = spaces(10) + "X\r\nxyz\r\n", .lengths = {13, 5}, .cursor = {2, 12}},
        {.name = "at the last column the text scrolls", .document = abc_xyz, .before = {.column = 78},
         .key = type_x, .text = "abc" + spaces(74) + "X\r\nxyz\r\n", .lengths = {80, 5}, .cursor = {2, 78},
         .scroll_column = 1},
        {.name = "beyond the cursor keys' scroll limit the text still scrolls", .document = abc_xyz,
         .before = {.column = 78, .scroll_column = 122}, .key = type_x,
         .text = "abc" + spaces(196) + "X\r\nxyz\r\n", .lengths = {202, 5}, .cursor = {2, 78},
         .scroll_column = 123},
        {.name = "right window", .document = abc_xyz, .before = {.column = 41, .window = Window::right},
         .key = type_x, .text = "Xabc\r\nxyz\r\n", .lengths = {6, 5}, .cursor = {2, 42}},
        {.name = "right window, scrolled to the end", .document = abc_xyz,
         .before = {.column = 41, .scroll_column = 3, .window = Window::right}, .key = type_x,
         .text = "abcX\r\nxyz\r\n", .lengths = {6, 5}, .cursor = {2, 42}, .scroll_column = 3},
    });
}

// Where the cursor keys stop scrolling, typing goes on scrolling, so that each character
// lands after the one typed before it.
TEST(Typing, text_typed_at_the_last_column_beyond_the_scroll_limit_keeps_its_order) {
    struct Case {
        const char* name;
        std::string line;  // line 0; the last line "xyz" follows it
        Placement before;
        bool end_first;  // End on line 0 before the typing
        std::string line_after;
        std::uint16_t scroll_column;  // the cursor stays in the window's last column
        std::vector<std::uint16_t> tones = {};
    };
    const std::string b250(250, 'b');
    // 199 characters stand left of the cursor when it is in column 78 with scroll_column 122,
    // since 122 + 78 - 1 = 199.
    const std::string b199 = b250.substr(0, 199);
    const Placement at_the_limit{.column = 78, .scroll_column = 122};
    const Placement overwriting_at_the_limit{.column = 78, .scroll_column = 122, .insert_mode = false};
    // Five characters typed in the last column move scroll_column from 122 to 127. Overwriting a
    // line of 250 replaces offsets 199 to 203, so the rest starts at 204. End on that line puts
    // offset 250 into column 78 with scroll_column 250 - 77 = 173, and the typing makes it 178.
    // The left window's last column 38 is offset 122 + 37 = 159. The bell case has margin 200 =
    // 122 + 78, which the second character, at column 201, has already passed.
    const Case cases[] = {
        {"right of a short line", "abc", at_the_limit, false, "abc" + spaces(196) + " word", 127},
        {"right of a short line, overwrite mode", "abc", overwriting_at_the_limit, false,
         "abc" + spaces(196) + " word", 127},
        {"inside a long line", b250, at_the_limit, false, b199 + " word" + b250.substr(199), 127},
        {"inside a long line, overwrite mode", b250, overwriting_at_the_limit, false,
         b199 + " word" + b250.substr(204), 127},
        {"after End on a line of 250", b250, {}, true, b250 + " word", 178},
        {"after End on a line of 250, overwrite mode", b250, {.insert_mode = false}, true, b250 + " word", 178},
        {"left window", b250, {.column = 38, .scroll_column = 122, .window = Window::left}, false,
         b250.substr(0, 159) + " word" + b250.substr(159), 127},
        // The cursor stands on the margin's column for the first character only.
        {"the margin bell rings once, on the margin", "abc",
         {.column = 78, .scroll_column = 122, .right_margin = 200}, false, "abc" + spaces(196) + " word", 127, {bell}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditedDocument t;
        // A second line has to follow, because typing on the last line would be refused.
        t.give_document(c.line + "\r\nxyz");
        t.place(c.before);
        if (c.end_first) {
            EXPECT_EQ(t.run(cursor_end), Next::redraw);
        }
        // The string_view leaves out the literal's terminating zero, which a loop over the array
        // itself would type as a sixth character.
        for (const char character : std::string_view(" word")) {
            EXPECT_EQ(type_character(t.editor, static_cast<std::uint8_t>(character)), Next::redraw);
            // Checked after each character, so that a broken line index shows at the step that
            // caused it.
            t.expect_invariants();
        }
        EXPECT_EQ(t.text(), c.line_after + "\r\nxyz\r\n");
        EXPECT_EQ(t.editor.state.active.scroll_column, c.scroll_column);
        // Taken from the window geometry, so that one check serves both the single window, 78, and
        // the left window, 38.
        EXPECT_EQ(t.cursor(), (platform::CursorPosition{2, t.editor.state.windows.geometry.last_cursor_column}));
        EXPECT_EQ(t.tone_divisors(), c.tones);
    }
}

// The window scrolled further by typing than the cursor keys go: the redraw shows the text
// up to the cursor and stays inside the window, and the cursor keys take it from there.
TEST(Typing, after_typing_beyond_the_scroll_limit_the_window_and_the_cursor_keys_follow) {
    // Follows one document through typing, redraw and cursor keys while scroll_column lies above
    // the 122 where Right stops. The steps build on each other: each expects the view the step
    // before it left.
    EditedDocument t;
    t.give_document(abc_xyz);
    t.place({.column = 78, .scroll_column = 122});
    // Cells the redraw must leave alone hold 'x'.
    for (int row = 0; row < platform::screen_rows; ++row) {
        for (int column = 0; column < platform::screen_columns; ++column) {
            t.machine.video().set_cell(row, column, {'x', 0x05});
        }
    }
    // Handles a key and redraws only when the key asks for it, so a key that changed the view
    // without asking would leave the old picture in the cells checked below.
    const auto press = [&t](Keystroke key) {
        if (dispatch_key(t.editor, key) == Next::redraw) redraw(t.editor);
        t.expect_invariants();
    };
    for (const char character : std::string_view(" word")) press(static_cast<std::uint8_t>(character));
    // The scroll column and the cursor column together fix the document position, so both are
    // compared at once.
    const auto view = [&t] { return std::pair{t.editor.state.active.scroll_column, t.cursor().column}; };
    // The checks below all start from this view, so the test stops here if it is not reached.
    ASSERT_EQ(view(), (std::pair<std::uint16_t, std::uint8_t>{127, 78}));

    // Document columns 127 to 204 in the window; the cursor stands right after "word".
    EXPECT_EQ(t.machine.text(2, 1, 78), spaces(72) + " word" + std::string(1, '\0'));
    // The ruler counts from 1, so window column 78 shows 127 + 78 = 205, one more than the offset
    // 204 of the text cell below it.
    EXPECT_EQ(t.machine.character(1, 78), ruler_character(205));
    // The ruler marks the cursor's column: bits 4 to 6 of the attribute, the background colour,
    // are all set there.
    EXPECT_EQ(t.machine.attribute(1, 78) & 0x70, 0x70);
    for (int row = 1; row <= 21; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(t.machine.character(row, 79), 'x');
    }
    EXPECT_EQ(t.machine.character(1, 0), 'x');
    // The row right below the window keeps its filler over the full width.
    EXPECT_EQ(t.machine.text(22, 0, 80), std::string(80, 'x'));

    press(platform::keys::right);  // Right scrolls no further than 122
    // Right must also not pull scroll_column back to its own limit: that would move the cursor
    // from offset 204 to 199, into the middle of the text.
    EXPECT_EQ(view(), (std::pair<std::uint16_t, std::uint8_t>{127, 78}));
    // Inside the window the arrow keys change only the cursor column and leave the scrolled view
    // as it is.
    press(platform::keys::left);
    EXPECT_EQ(view(), (std::pair<std::uint16_t, std::uint8_t>{127, 77}));
    press(platform::keys::right);
    EXPECT_EQ(view(), (std::pair<std::uint16_t, std::uint8_t>{127, 78}));
    press(platform::keys::home);
    EXPECT_EQ(view(), (std::pair<std::uint16_t, std::uint8_t>{0, 1}));
    EXPECT_EQ(t.machine.text(2, 1, 3), "abc");
    press(platform::keys::end);
    // End finds the same view again: the text has 199 + 5 = 204 characters, and 204 - 77 = 127.
    EXPECT_EQ(view(), (std::pair<std::uint16_t, std::uint8_t>{127, 78}));
    // Lands directly after the word, which shows that the trip to the line's start and back lost
    // no position.
    press('!');
    EXPECT_EQ(t.text(), "abc" + spaces(196) + " word!\r\nxyz\r\n");
    // Reaching the scroll limit with Right is silent, as is the typing.
    EXPECT_TRUE(t.tone_divisors().empty());
}

TEST(Typing, the_last_line_and_the_rows_below_it_refuse_with_a_beep) {
    // Row 3 shows the last line and row 6 no line at all. In both places text and cursor stay as
    // they are and the key returns key_entry, as there is nothing to redraw. Insert and overwrite
    // mode make no difference.
    check_all({
        {.name = "the last line", .document = abc_xyz, .before = {.row = 3, .column = 2}, .key = type_x,
         .text = "abc\r\nxyz\r\n", .lengths = {5, 5}, .cursor = {3, 2}, .tones = {refusal}, .next = Next::key_entry},
        {.name = "below the last line", .document = abc_xyz, .before = {.row = 6, .column = 2}, .key = type_x,
         .text = "abc\r\nxyz\r\n", .lengths = {5, 5}, .cursor = {6, 2}, .tones = {refusal}, .next = Next::key_entry},
        {.name = "overwrite mode on the last line", .document = abc_xyz,
         .before = {.row = 3, .column = 2, .insert_mode = false}, .key = type_x, .text = "abc\r\nxyz\r\n",
         .lengths = {5, 5}, .cursor = {3, 2}, .tones = {refusal}, .next = Next::key_entry},
    });
}

// The bell has two triggers: the cursor's document column equals the right margin before the
// character is typed, or an insertion makes the text exactly as long as the margin. The character
// is typed all the same.
TEST(Typing, the_margin_bell_rings_at_the_right_margin_outside_the_split_view) {
    const std::string a44 = std::string(44, 'a');
    // Column 45 meets margin 45, and with scroll_column 5 it meets margin 50. Inserting before 44
    // letters makes 45 characters and rings for margin 45, with the cursor still far left.
    // Overwriting in a line already 44 long leaves its length at the margin of 44 and stays
    // silent. The margin is looked at before the line, so on the last line the bell sounds first
    // and the refusal second. In the left window 10 + 35 = 45 meets the margin too, but a split
    // view has no bell.
    check_all({
        {.name = "cursor on the right margin's column", .document = abc_xyz,
         .before = {.column = 45, .right_margin = 45}, .key = type_x, .text = "abc" + spaces(41) + "X\r\nxyz\r\n",
         .lengths = {47, 5}, .cursor = {2, 46}, .tones = {bell}},
        {.name = "the margin's column moves with the scroll column", .document = abc_xyz,
         .before = {.column = 45, .scroll_column = 5, .right_margin = 50}, .key = type_x,
         .text = "abc" + spaces(46) + "X\r\nxyz\r\n", .lengths = {52, 5}, .cursor = {2, 46}, .scroll_column = 5,
         .tones = {bell}},
        {.name = "an insertion that brings the text to the margin", .document = a44 + "\r\nxyz",
         .before = {.column = 1, .right_margin = 45}, .key = type_x, .text = "X" + a44 + "\r\nxyz\r\n",
         .lengths = {47, 5}, .cursor = {2, 2}, .tones = {bell}},
        {.name = "the bell comes before the refusal on the last line", .document = abc_xyz,
         .before = {.row = 3, .column = 45, .right_margin = 45}, .key = type_x, .text = "abc\r\nxyz\r\n",
         .lengths = {5, 5}, .cursor = {3, 45}, .tones = {bell, refusal}, .next = Next::key_entry},
        {.name = "no bell in the split view", .document = abc_xyz,
         .before = {.column = 35, .scroll_column = 10, .right_margin = 45, .window = Window::left}, .key = type_x,
         .text = "abc" + spaces(41) + "X\r\nxyz\r\n", .lengths = {47, 5}, .cursor = {2, 36}, .scroll_column = 10},
        {.name = "no second bell after an overwrite", .document = a44 + "\r\nxyz",
         .before = {.column = 1, .insert_mode = false, .right_margin = 44}, .key = type_x,
         .text = "X" + a44.substr(1) + "\r\nxyz\r\n", .lengths = {46, 5}, .cursor = {2, 2}},
    });
}

// The text's end has to be found from the line's own ending. If two bytes were taken off as for CR
// LF, the b of "ab" CR would count as part of the ending; if overwriting at the end replaced the
// CR, the line would run into the next one.
TEST(Typing, a_line_ended_by_a_lone_cr_keeps_its_cr_and_the_next_line_untouched) {
    // "abX" CR has length 4, one byte for the ending. In "a" CR CR "b" row 3 shows a line of
    // length 1 whose text is empty, so X goes in before its CR. The lengths of the lines after the
    // edited one stay the same.
    check_all({
        {.name = "appended before the CR", .document = lone_cr, .before = {.column = 3}, .key = type_x,
         .text = "abX\rcd\r\n\r\n", .lengths = {4, 4, 2}, .cursor = {2, 4}},
        {.name = "overwrite at the end appends", .document = lone_cr, .before = {.column = 3, .insert_mode = false},
         .key = type_x, .text = "abX\rcd\r\n\r\n", .lengths = {4, 4, 2}, .cursor = {2, 4}},
        {.name = "padded", .document = lone_cr, .before = {.column = 5}, .key = type_x,
         .text = "ab  X\rcd\r\n\r\n", .lengths = {6, 4, 2}, .cursor = {2, 6}},
        {.name = "inserted inside", .document = lone_cr, .before = {.column = 2}, .key = type_x,
         .text = "aXb\rcd\r\n\r\n", .lengths = {4, 4, 2}, .cursor = {2, 3}},
        {.name = "overwritten inside", .document = lone_cr, .before = {.column = 2, .insert_mode = false},
         .key = type_x, .text = "aX\rcd\r\n\r\n", .lengths = {3, 4, 2}, .cursor = {2, 3}},
        {.name = "a line that is a lone CR only", .document = "a\r\rb", .before = {.row = 3, .column = 1},
         .key = type_x, .text = "a\rX\rb\r\n", .lengths = {2, 2, 3}, .cursor = {3, 2}},
    });
}

// Insert mode puts CR LF at the cursor and left_margin - 1 spaces before the part that moves down.
// When the cursor stands right of the text, the split is at the line's start instead: an empty
// line stays and the whole text moves down.
TEST(Enter, insert_mode_splits_the_line_and_indents_the_new_one_to_the_left_margin) {
    const std::string abcdef = "abcdef\r\nxyz";  // (0, 8), (8, 5)
    // Left margin 5 gives 4 spaces, so the new line has 4 + 3 + 2 = 9 bytes and the cursor goes to
    // column 5. In the right window the text is indented the same way, but the cursor goes to
    // column 41, the window's first. Column 2 with scroll_column 2 is offset 3, between abc and
    // def; afterwards the window is no longer scrolled sideways. Unlike typing, Enter works on the
    // last line: x and yz become two lines. Row 21 is the last text row, so the top line moves to
    // 1 and the cursor keeps its row.
    check_all({
        {.name = "after abc of abcdef with left margin 5", .document = abcdef,
         .before = {.column = 4, .left_margin = 5}, .key = enter_key, .text = "abc\r\n    def\r\nxyz\r\n",
         .lengths = {5, 9, 5}, .cursor = {3, 5}},
        {.name = "at the line's start", .document = abcdef, .before = {.column = 1}, .key = enter_key,
         .text = "\r\nabcdef\r\nxyz\r\n", .lengths = {2, 8, 5}, .cursor = {3, 1}},
        {.name = "at the text's end", .document = abcdef, .before = {.column = 7}, .key = enter_key,
         .text = "abcdef\r\n\r\nxyz\r\n", .lengths = {8, 2, 5}, .cursor = {3, 1}},
        {.name = "right of the end the whole text moves down", .document = abcdef,
         .before = {.column = 10, .left_margin = 3}, .key = enter_key, .text = "\r\n  abcdef\r\nxyz\r\n",
         .lengths = {2, 10, 5}, .cursor = {3, 3}},
        {.name = "right of the end of a scrolled window", .document = abcdef,
         .before = {.column = 10, .scroll_column = 4}, .key = enter_key, .text = "\r\nabcdef\r\nxyz\r\n",
         .lengths = {2, 8, 5}, .cursor = {3, 1}},
        {.name = "inside the text of a scrolled window", .document = abcdef,
         .before = {.column = 2, .scroll_column = 2}, .key = enter_key, .text = "abc\r\ndef\r\nxyz\r\n",
         .lengths = {5, 5, 5}, .cursor = {3, 1}},
        {.name = "right window, right of the end", .document = abcdef,
         .before = {.column = 50, .left_margin = 5, .window = Window::right}, .key = enter_key,
         .text = "\r\n    abcdef\r\nxyz\r\n", .lengths = {2, 12, 5}, .cursor = {3, 41}},
        {.name = "on the last line the document grows", .document = abcdef, .before = {.row = 3, .column = 2},
         .key = enter_key, .text = "abcdef\r\nx\r\nyz\r\n", .lengths = {8, 3, 4}, .cursor = {4, 1}},
        {.name = "at the last row the window scrolls", .document = repeat("a\r\n", 20) + "b",
         .before = {.row = 21, .column = 2}, .key = enter_key, .text = repeat("a\r\n", 20) + "\r\nb\r\n",
         .lengths = [] {
             // Twenty lines "a" CR LF, then the new empty line and "b" CR LF. The parentheses make
             // twenty elements of value 3; braces would make the two elements 20 and 3.
             std::vector<std::uint16_t> lengths(20, 3);
             lengths.push_back(2);
             lengths.push_back(3);
             return lengths;
         }(),
         .cursor = {21, 1}, .top_line = 1},
        {.name = "below the last line it refuses", .document = abcdef, .before = {.row = 4, .column = 2},
         .key = enter_key, .text = "abcdef\r\nxyz\r\n", .lengths = {8, 5}, .cursor = {4, 2}, .tones = {refusal},
         .next = Next::key_entry},
    });
}

// The left window ends at column 38: there a left margin beyond it counts as that column, so
// that the new line's text starts under the cursor, in sight. The other windows keep it.
TEST(Enter, in_the_left_window_a_left_margin_beyond_its_last_column_counts_as_that_column) {
    const std::string abcdef = "abcdef\r\nxyz";
    // Margins 44, 39 and 38 all give 37 spaces in the left window: def then takes 37 + 3 + 2 = 42
    // bytes and abcdef 45, with the cursor in column 38. Overwrite mode adds no spaces, but its
    // cursor obeys the same bound. In the other two windows margin 44 gives 43 spaces and length
    // 48; the cursor goes to column 44 in the single window and to column 41 in the right one.
    check_all({
        {.name = "left window, left margin 44", .document = abcdef,
         .before = {.column = 4, .left_margin = 44, .window = Window::left}, .key = enter_key,
         .text = "abc\r\n" + spaces(37) + "def\r\nxyz\r\n", .lengths = {5, 42, 5}, .cursor = {3, 38}},
        {.name = "left window, left margin 39, right of the end", .document = abcdef,
         .before = {.column = 20, .scroll_column = 3, .left_margin = 39, .window = Window::left}, .key = enter_key,
         .text = "\r\n" + spaces(37) + "abcdef\r\nxyz\r\n", .lengths = {2, 45, 5}, .cursor = {3, 38}},
        {.name = "left window, left margin 38", .document = abcdef,
         .before = {.column = 4, .left_margin = 38, .window = Window::left}, .key = enter_key,
         .text = "abc\r\n" + spaces(37) + "def\r\nxyz\r\n", .lengths = {5, 42, 5}, .cursor = {3, 38}},
        {.name = "left window, overwrite mode", .document = abcdef,
         .before = {.column = 4, .scroll_column = 2, .insert_mode = false, .left_margin = 44, .window = Window::left},
         .key = enter_key, .text = "abcdef\r\nxyz\r\n", .lengths = {8, 5}, .cursor = {3, 38}, .modified = false},
        {.name = "single window, left margin 44", .document = abcdef, .before = {.column = 4, .left_margin = 44},
         .key = enter_key, .text = "abc\r\n" + spaces(43) + "def\r\nxyz\r\n", .lengths = {5, 48, 5},
         .cursor = {3, 44}},
        {.name = "right window, left margin 44", .document = abcdef,
         .before = {.column = 44, .left_margin = 44, .window = Window::right}, .key = enter_key,
         .text = "abc\r\n" + spaces(43) + "def\r\nxyz\r\n", .lengths = {5, 48, 5}, .cursor = {3, 41}},
    });
}

// Here Enter is a cursor movement: text and line lengths stay the same and the document is not
// marked as modified. It needs a line below the cursor's, so the last line refuses, where insert
// mode would add a line.
TEST(Enter, overwrite_mode_only_moves_to_the_next_row) {
    const std::string abcdef = "abcdef\r\nxyz";
    check_all({
        {.name = "to the left margin, unscrolled", .document = abcdef,
         .before = {.column = 4, .scroll_column = 3, .insert_mode = false, .left_margin = 5}, .key = enter_key,
         .text = "abcdef\r\nxyz\r\n", .lengths = {8, 5}, .cursor = {3, 5}, .modified = false},
        {.name = "on the last line it refuses", .document = abcdef,
         .before = {.row = 3, .column = 4, .insert_mode = false}, .key = enter_key, .text = "abcdef\r\nxyz\r\n",
         .lengths = {8, 5}, .cursor = {3, 4}, .tones = {refusal}, .next = Next::key_entry, .modified = false},
        {.name = "below the last line it refuses", .document = abcdef,
         .before = {.row = 9, .column = 4, .insert_mode = false}, .key = enter_key, .text = "abcdef\r\nxyz\r\n",
         .lengths = {8, 5}, .cursor = {9, 4}, .tones = {refusal}, .next = Next::key_entry, .modified = false},
    });
}

// Enter puts a full CR LF in front of the right part and leaves the old ending where it was.
// Splitting "ab" CR after a gives "a" CR LF of length 3 and "b" CR of length 2.
TEST(Enter, a_lone_cr_goes_with_the_part_right_of_the_cursor) {
    // At the text's end the right part is the CR alone, a line of length 1. The line that is only
    // a CR behaves the same: an empty CR LF line comes before it, which gives the lengths 2, 2, 1
    // and 3.
    check_all({
        {.name = "inside the line", .document = lone_cr, .before = {.column = 2}, .key = enter_key,
         .text = "a\r\nb\rcd\r\n\r\n", .lengths = {3, 2, 4, 2}, .cursor = {3, 1}},
        {.name = "at the text's end", .document = lone_cr, .before = {.column = 3}, .key = enter_key,
         .text = "ab\r\n\rcd\r\n\r\n", .lengths = {4, 1, 4, 2}, .cursor = {3, 1}},
        {.name = "a line that is a lone CR only", .document = "a\r\rb", .before = {.row = 3, .column = 1},
         .key = enter_key, .text = "a\r\r\n\rb\r\n", .lengths = {2, 2, 1, 3}, .cursor = {4, 1}},
    });
}

// The character is replaced by a space, not removed, so line lengths do not change in either
// direction. The last line may be changed this way too, because nothing grows.
TEST(Backspace, blanks_the_character_left_of_the_cursor_and_moves_left) {
    // Column 3 of abc is offset 2, so b at offset 1 becomes a space. From column 6 the place to
    // the left, offset 4, lies past the text, and only the cursor moves. In the first column of a
    // scrolled window the cursor stays and scroll_column drops by one: from 3 to 2, blanking c at
    // offset 2. In "ab" CR column 4 has the CR to its left; blanking it would join the line with
    // the next, so the key only moves there.
    check_all({
        {.name = "under c of abc", .document = abc_xyz, .before = {.column = 3}, .key = backspace_key,
         .text = "a c\r\nxyz\r\n", .lengths = {5, 5}, .cursor = {2, 2}},
        {.name = "right after the text", .document = abc_xyz, .before = {.column = 4}, .key = backspace_key,
         .text = "ab \r\nxyz\r\n", .lengths = {5, 5}, .cursor = {2, 3}},
        {.name = "right of the text it only moves", .document = abc_xyz, .before = {.column = 6},
         .key = backspace_key, .text = "abc\r\nxyz\r\n", .lengths = {5, 5}, .cursor = {2, 5}},
        {.name = "the first column, unscrolled", .document = abc_xyz, .before = {.column = 1},
         .key = backspace_key, .text = "abc\r\nxyz\r\n", .lengths = {5, 5}, .cursor = {2, 1}},
        {.name = "the first column, scrolled", .document = abc_xyz, .before = {.column = 1, .scroll_column = 3},
         .key = backspace_key, .text = "ab \r\nxyz\r\n", .lengths = {5, 5}, .cursor = {2, 1}, .scroll_column = 2},
        {.name = "on the last line", .document = abc_xyz, .before = {.row = 3, .column = 2}, .key = backspace_key,
         .text = "abc\r\n yz\r\n", .lengths = {5, 5}, .cursor = {3, 1}},
        {.name = "below the last line it only moves", .document = abc_xyz, .before = {.row = 5, .column = 3},
         .key = backspace_key, .text = "abc\r\nxyz\r\n", .lengths = {5, 5}, .cursor = {5, 2}},
        {.name = "the right window stops at column 41", .document = abc_xyz,
         .before = {.column = 41, .window = Window::right}, .key = backspace_key, .text = "abc\r\nxyz\r\n",
         .lengths = {5, 5}, .cursor = {2, 41}},
        {.name = "the right window, scrolled", .document = abc_xyz,
         .before = {.column = 41, .scroll_column = 2, .window = Window::right}, .key = backspace_key,
         .text = "a c\r\nxyz\r\n", .lengths = {5, 5}, .cursor = {2, 41}, .scroll_column = 1},
        {.name = "a lone CR line's last character", .document = lone_cr, .before = {.column = 3},
         .key = backspace_key, .text = "a \rcd\r\n\r\n", .lengths = {3, 4, 2}, .cursor = {2, 2}},
        {.name = "right of a lone CR line's text", .document = lone_cr, .before = {.column = 4},
         .key = backspace_key, .text = "ab\rcd\r\n\r\n", .lengths = {3, 4, 2}, .cursor = {2, 3}},
    });
}

// Delete removes one byte inside the text. At the text's end or right of it, it removes the line's
// ending, so the next line joins, and the cursor is brought to the place where the two meet.
TEST(Delete, deletes_the_character_under_the_cursor_or_joins_at_the_text_end) {
    const std::string three = "ab\r\ncd\r\nef";  // (0, 4), (4, 4), (8, 4)
    // Joining ab and cd gives 4 + 4 - 2 = 6 bytes. From column 9 the cursor returns to column 3,
    // in the right window to 41 + 2 = 43. With scroll_column 10 the join lies left of the window,
    // so the view goes back to 0; with scroll_column 2 offset 2 is just in the first column, and
    // the view stays. The last line can lose characters, but it has no next line to join: there,
    // as below it, the key returns key_entry without a tone.
    check_all({
        {.name = "the character under the cursor", .document = three, .before = {.column = 1}, .key = delete_key,
         .text = "b\r\ncd\r\nef\r\n", .lengths = {3, 4, 4}, .cursor = {2, 1}},
        {.name = "at the end of ab the next line joins", .document = three, .before = {.column = 3},
         .key = delete_key, .text = "abcd\r\nef\r\n", .lengths = {6, 4}, .cursor = {2, 3}},
        {.name = "right of the text the cursor goes to its end", .document = three, .before = {.column = 9},
         .key = delete_key, .text = "abcd\r\nef\r\n", .lengths = {6, 4}, .cursor = {2, 3}},
        {.name = "scrolled beyond the line", .document = three, .before = {.column = 5, .scroll_column = 10},
         .key = delete_key, .text = "abcd\r\nef\r\n", .lengths = {6, 4}, .cursor = {2, 3}},
        {.name = "scrolled exactly to the line's end", .document = three, .before = {.column = 1, .scroll_column = 2},
         .key = delete_key, .text = "abcd\r\nef\r\n", .lengths = {6, 4}, .cursor = {2, 1}, .scroll_column = 2},
        {.name = "the right window", .document = three, .before = {.column = 50, .window = Window::right},
         .key = delete_key, .text = "abcd\r\nef\r\n", .lengths = {6, 4}, .cursor = {2, 43}},
        {.name = "inside the last line", .document = three, .before = {.row = 4, .column = 1}, .key = delete_key,
         .text = "ab\r\ncd\r\nf\r\n", .lengths = {4, 4, 3}, .cursor = {4, 1}},
        {.name = "at the end of the last line nothing happens", .document = three, .before = {.row = 4, .column = 3},
         .key = delete_key, .text = "ab\r\ncd\r\nef\r\n", .lengths = {4, 4, 4}, .cursor = {4, 3},
         .next = Next::key_entry},
        {.name = "below the last line nothing happens", .document = three, .before = {.row = 5, .column = 1},
         .key = delete_key, .text = "ab\r\ncd\r\nef\r\n", .lengths = {4, 4, 4}, .cursor = {5, 1},
         .next = Next::key_entry},
    });
}

// The place after a long line's text, when the window is scrolled past it, comes back into
// view in the window's last column, as End shows it; it never leaves the window.
TEST(Delete, a_long_line_joined_from_far_right_shows_its_end_in_the_window) {
    // Builds the document and the text expected after the join, from a first line of the given
    // length.
    const auto joined = [](std::size_t length) {
        const std::string line(length, 'A');
        return std::pair{line + "\r\ntail\r\nmore", line + "tail\r\nmore\r\n"};
    };
    const auto [line_100, joined_100] = joined(100);
    const auto [line_300, joined_300] = joined(300);
    const auto [line_77, joined_77] = joined(77);
    const auto [line_76, joined_76] = joined(76);
    // The join has to land in column 78: 100 characters need scroll_column 100 - 77 = 23. The
    // right window shows 38 columns, 41 to 78, so there it is 100 - 37 = 63. For 300 characters
    // the result is 223; offsets like this do not fit the 8-bit cursor column, so they must be
    // worked out in a wider type. 77 characters end in column 78 without scrolling, 76 in column
    // 77.
    check_all({
        {.name = "100 characters, scrolled to 122", .document = line_100, .before = {.column = 78, .scroll_column = 122},
         .key = delete_key, .text = joined_100, .lengths = {106, 6}, .cursor = {2, 78}, .scroll_column = 23},
        {.name = "the right window", .document = line_100,
         .before = {.column = 78, .scroll_column = 122, .window = Window::right}, .key = delete_key,
         .text = joined_100, .lengths = {106, 6}, .cursor = {2, 78}, .scroll_column = 63},
        {.name = "a column past 255", .document = line_300, .before = {.column = 40, .scroll_column = 323},
         .key = delete_key, .text = joined_300, .lengths = {306, 6}, .cursor = {2, 78}, .scroll_column = 223},
        {.name = "an end that just fits the window", .document = line_77,
         .before = {.column = 10, .scroll_column = 100}, .key = delete_key, .text = joined_77, .lengths = {83, 6},
         .cursor = {2, 78}},
        {.name = "an end one column shorter", .document = line_76, .before = {.column = 10, .scroll_column = 100},
         .key = delete_key, .text = joined_76, .lengths = {82, 6}, .cursor = {2, 77}},
    });
}

// A join takes away as many bytes as the first line's ending has. Always taking two would also
// remove the first character of the next line when the ending is a lone CR.
TEST(Delete, a_join_removes_a_lone_cr_alone) {
    // "ab" CR and "cd" CR LF give 3 + 4 - 1 = 6 bytes. When "cd" CR joins onto "ab" CR LF, the
    // result is 4 + 3 - 2 = 5 bytes and ends with the CR of the second line. Joining from a line
    // that is only a CR makes that line vanish, and the cursor stands on b.
    check_all({
        {.name = "a lone CR line joins the next", .document = "ab\rcd\r\nef", .before = {.column = 3},
         .key = delete_key, .text = "abcd\r\nef\r\n", .lengths = {6, 4}, .cursor = {2, 3}},
        {.name = "a character of a lone CR line", .document = "ab\rcd\r\nef", .before = {.column = 2},
         .key = delete_key, .text = "a\rcd\r\nef\r\n", .lengths = {2, 4, 4}, .cursor = {2, 2}},
        {.name = "a lone CR line joins onto a CR LF line", .document = "ab\r\ncd\ref", .before = {.column = 3},
         .key = delete_key, .text = "abcd\ref\r\n", .lengths = {5, 4}, .cursor = {2, 3}},
        {.name = "a line that is a lone CR only", .document = "a\r\rb", .before = {.row = 3, .column = 1},
         .key = delete_key, .text = "a\rb\r\n", .lengths = {2, 3}, .cursor = {3, 1}},
    });
}

// The line under the cursor is top_line + row - 2. A deleted line leaves row, column and scrolling
// alone, so the following line appears under the cursor. Where nothing may be deleted, the cursor
// goes to the first column and no tone sounds.
TEST(DeleteLine, removes_the_cursor_line_except_line_0_and_the_last) {
    // Lines "l0" to "l5" of 4 bytes each, then the last line "l6".
    const std::string seven = "l0\r\nl1\r\nl2\r\nl3\r\nl4\r\nl5\r\nl6";
    const std::string all = seven + "\r\n";
    // l6 gets its CR LF on loading, so all seven lines have 4 bytes.
    const std::vector<std::uint16_t> seven_lengths(7, 4);
    const std::vector<std::uint16_t> six_lengths(6, 4);
    check_all({
        {.name = "line 0 stays and the cursor goes to the first column", .document = seven,
         .before = {.column = 5}, .key = delete_line_key, .text = all, .lengths = seven_lengths, .cursor = {2, 1},
         .next = Next::key_entry},
        {.name = "line 5 of a window scrolled sideways", .document = seven,
         .before = {.row = 7, .column = 20, .scroll_column = 7}, .key = delete_line_key,
         .text = "l0\r\nl1\r\nl2\r\nl3\r\nl4\r\nl6\r\n", .lengths = six_lengths, .cursor = {7, 20},
         .scroll_column = 7},
        {.name = "a window whose top line is 3", .document = seven, .before = {.row = 2, .column = 2, .top_line = 3},
         .key = delete_line_key, .text = "l0\r\nl1\r\nl2\r\nl4\r\nl5\r\nl6\r\n", .lengths = six_lengths,
         .cursor = {2, 2}, .top_line = 3},
        {.name = "the right window", .document = seven, .before = {.row = 3, .column = 50, .window = Window::right},
         .key = delete_line_key, .text = "l0\r\nl2\r\nl3\r\nl4\r\nl5\r\nl6\r\n", .lengths = six_lengths,
         .cursor = {3, 50}},
        {.name = "the last line stays", .document = seven, .before = {.row = 8, .column = 3}, .key = delete_line_key,
         .text = all, .lengths = seven_lengths, .cursor = {8, 1}, .next = Next::key_entry},
        {.name = "below the last line nothing happens", .document = seven, .before = {.row = 12, .column = 3},
         .key = delete_line_key, .text = all, .lengths = seven_lengths, .cursor = {12, 1}, .next = Next::key_entry},
        {.name = "a line ended by a lone CR", .document = "x\r\na\rb", .before = {.row = 3, .column = 2},
         .key = delete_line_key, .text = "x\r\nb\r\n", .lengths = {3, 3}, .cursor = {3, 2}},
    });
}

}  // namespace
}  // namespace wup
