/*
 * Plays scripted keystrokes into the find/replace dialog and compares the screen, the cursor, the
 * returned FindRequest and the kept FindState with the expected ones. Keys are queued first and
 * then the dialog runs; if neither Enter nor Esc is among them, it runs out of keys and
 * ScriptEnded leaves the open box on the screen to be looked at. Most tests call the dialog alone,
 * while the esc test goes through find_and_replace to see what the whole command leaves behind.
 * Each test or table case builds its own DialogRun, so kept text carries over only where a test
 * runs the dialog twice.
 */
#include "tools/find_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "document/document_memory.h"
#include "support/screen_copy.h"
#include "support/test_editor.h"
#include "support/typed_keys.h"
#include "tools/find_run.h"

namespace wup {
namespace {

namespace keys = platform::keys;
using platform::CursorPosition;
using platform::Keystroke;
using platform::ScriptEnded;
using test_support::attribute_picture;
using test_support::FindRun;
using test_support::key_list;
using test_support::picture;
using test_support::Request;
using test_support::screen_of;

// One row of the box in the letters of picture() and attribute_picture(); both strings need 46
// characters, one for each cell compared.
struct Row {
    const char* glyphs;
    const char* attributes;
};

// The dialog's box, rows 8 to 16 from column 17, as it opens with no find text kept.
constexpr Row dialog_rows[] = {
    {"+============================================+", "BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB"},
    {"|             TEXT FIND/REPLACE              |", "BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB"},
    {"| Case Sensitive? (Y/N): N                   |", "BBKKKKKKKKKKKKKKKKKKKKKKKRBBBBBBBBBBBBBBBBBBBB"},
    {"| Prompt? (Y/N): Y                           |", "BBKKKKKKKKKKKKKKKRBBBBBBBBBBBBBBBBBBBBBBBBBBBB"},
    {"|       FIND: _______________________        |", "BBBBBBBBBBBBBBRRRRRRRRRRRRRRRRRRRRRRRBBBBBBBBB"},
    {"| REPL. WITH: _______________________        |", "BBBBBBBBBBBBBBKKKKKKKKKKKKKKKKKKKKKKKBBBBBBBBB"},
    {"| ~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~ |", "BBKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKBB"},
    {"| Esc-Cancel                        <~' Find |", "BBKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKBB"},
    {"+============================================+", "BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB"},
};

struct DialogRun : FindRun {
    DialogRun() {
        give_document("abc\r\nabc\r\n");
        // The esc test expects this row, column and scroll column back, so the values must change
        // together.
        place({.row = 3, .column = 7, .scroll_column = 5});
    }
    // Only the first find_length characters count as the kept text; whatever the buffer holds
    // behind them is left out.
    std::string find_text() const {
        const FindState& find = editor.state.find;
        return {find.find_text.begin(), find.find_text.begin() + find.find_length};
    }
    std::string replacement() const {
        const FindState& find = editor.state.find;
        return {find.replacement.begin(), find.replacement.begin() + find.replacement_length};
    }
    // Runs the dialog alone, up to where it would search.
    FindRequest dialog() { return run_find_dialog(editor); }
};

TEST(FindDialog, opens_with_its_texts_fields_and_answers_and_the_cursor_in_the_find_field) {
    DialogRun t;
    EXPECT_THROW(t.dialog(), ScriptEnded);  // waiting for the first key
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(8 + i);
        EXPECT_EQ(picture(t.machine, 8 + i, 17, 46), dialog_rows[i].glyphs);
        EXPECT_EQ(attribute_picture(t.machine, 8 + i, 17, 46), dialog_rows[i].attributes);
    }
    // picture() would show a plain < the same as character 11h, so the Enter symbol is also
    // compared byte by byte.
    EXPECT_EQ(t.machine.text(15, 53, 3), "\x11\xC4\xD9");
    EXPECT_EQ(t.cursor(), (CursorPosition{12, 31}));
}

TEST(FindDialog, the_find_field_shows_the_kept_find_text_and_the_answers_start_afresh) {
    DialogRun t;
    // The y makes the search case sensitive, which is why the kept text below is still "abc" and
    // not "ABC".
    t.fill_in({"abc", "x", 'y', 'n'});
    ASSERT_EQ(t.dialog(), FindRequest::replace);
    EXPECT_EQ(t.find_text(), "abc");
    EXPECT_THROW(t.dialog(), ScriptEnded);
    EXPECT_EQ(picture(t.machine, 12, 31, 23), "abc____________________");
    EXPECT_EQ(attribute_picture(t.machine, 12, 31, 23), std::string(23, 'R'));
    EXPECT_EQ(picture(t.machine, 13, 31, 23), std::string(23, '_'));  // the replacement is not kept
    // The first run answered y and n, so N and Y here show that the dialog's own defaults are
    // back.
    EXPECT_EQ(t.machine.text(10, 42, 1), "N");
    EXPECT_EQ(t.machine.text(11, 34, 1), "Y");
    EXPECT_EQ(t.replacement(), "");
}

// For a request of none the test compares just the find text; the replacement and the answers of
// such a case are not looked at.
struct FieldCase {
    const char* behaviour;
    std::vector<Keystroke> keys;  // typed before Enter
    FindRequest request;
    std::string find;
    std::string replacement;
    bool case_sensitive = false;
    bool prompt = true;
};

// Tab goes from find to replacement, case, prompt and round again, each time to the first cell:
// after "ab", the c typed on return overwrites the a and gives "CB". Backspace steps left and
// blanks that cell: "abc", Left, Backspace goes from column 34 to 33 to 32 and leaves "A C".
TEST(FindDialog, keys_edit_the_fields_and_answers_that_are_read_back_at_enter) {
    const Keystroke tab = keys::tab;
    // A character of 0 or a control character ends a text at Enter, so Right over an empty first
    // cell leaves nothing to find even with "ab" behind it. An answer is yes only for Y or y in
    // its own cell, and the find text is upper-cased unless the case answer is yes.
    const FieldCase cases[] = {
        {"a find text alone", key_list("abc"), FindRequest::find, "ABC", ""},
        {"tab moves on to the replacement", key_list("ab", tab, "xy"), FindRequest::replace, "AB", "xy"},
        {"tab goes round to the find field", key_list("ab", tab, "x", tab, tab, tab, "c"),
         FindRequest::replace, "CB", "x"},
        {"Y answers the case question", key_list("ab", tab, tab, "Y"), FindRequest::find, "ab", "", true},
        {"y answers it too", key_list("ab", tab, tab, "y"), FindRequest::find, "ab", "", true},
        {"any other answer is no", key_list("ab", tab, tab, "J", tab, "x"), FindRequest::find, "AB", "",
         false, false},
        {"n answers the prompt question", key_list("ab", tab, tab, tab, "n"), FindRequest::find, "AB", "",
         false, false},
        {"only the answer cell is read", key_list("ab", tab, tab, keys::left, "Y"), FindRequest::find, "AB",
         ""},
        {"typing past the answer cell leaves it", key_list("ab", tab, tab, keys::right, "Y"),
         FindRequest::find, "AB", ""},
        {"backspace leaves a blank, which belongs to the text", key_list("abc", keys::left, keys::backspace),
         FindRequest::find, "A C", ""},
        {"backspace at the first column", key_list(keys::backspace, "ab"), FindRequest::find, "AB", ""},
        {"left at the first column", key_list(keys::left, "ab"), FindRequest::find, "AB", ""},
        {"right over an empty field", key_list(keys::right, "ab"), FindRequest::none, "", ""},
        {"typing overwrites", key_list("abc", keys::left, keys::left, "X"), FindRequest::find, "AXC", ""},
        {"the grey arrows act as the keypad's",
         key_list("abc", Keystroke{0x4BE0}, Keystroke{0x4BE0}, "X", Keystroke{0x4DE0}, "Y"),
         FindRequest::find, "AXCY", ""},
        {"other extended keys are ignored", key_list("a", keys::home, keys::f(1), keys::del, "b"),
         FindRequest::find, "AB", ""},
        {"the 24th character is not typed", key_list("abcdefghijklmnopqrstuvwxyz"), FindRequest::find,
         "ABCDEFGHIJKLMNOPQRSTUVW", ""},
        {"a control character ends the text", key_list("ab", platform::ctrl_keystroke('a'), "c"),
         FindRequest::find, "AB", ""},
        {"leading blanks belong to the find text, trailing ones do not", key_list("  ab  "), FindRequest::find,
         "  AB", ""},
        {"trailing blanks belong to the replacement", key_list("ab", tab, " x  "), FindRequest::replace, "AB",
         " x  "},
        {"a replacement of blanks replaces", key_list("ab", tab, " "), FindRequest::replace, "AB", " "},
        {"only a to z are upper-cased", key_list("az{`", Keystroke{0x0082}), FindRequest::find, "AZ{`\x82", ""},
        {"an empty find field searches nothing", key_list(tab, "xy"), FindRequest::none, "", "xy"},
        {"a find field of blanks searches nothing", key_list("   ", tab, "xy"), FindRequest::none, "", ""},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.behaviour);
        DialogRun t;
        for (Keystroke key : c.keys) t.machine.press(key);
        t.machine.press(keys::enter);
        EXPECT_EQ(t.dialog(), c.request);
        EXPECT_EQ(t.find_text(), c.find);
        if (c.request != FindRequest::none) {
            EXPECT_EQ(t.replacement(), c.replacement);
            EXPECT_EQ(t.editor.state.find.case_sensitive, c.case_sensitive);
            EXPECT_EQ(t.editor.state.find.prompt, c.prompt);
        }
        // Nothing may be left in the queue: the dialog has to take every key up to Enter.
        EXPECT_EQ(t.machine.keys_left(), 0u);
    }
}

TEST(FindDialog, typed_characters_are_red_and_backspace_leaves_blue_blanks_on_every_row) {
    DialogRun t;
    t.machine.type("abc");
    t.machine.press({keys::backspace, keys::tab, keys::tab});
    // From the answer in column 42, two Lefts reach column 40, and Backspace then blanks the
    // closing bracket in column 39.
    t.machine.press({keys::left, keys::left, keys::backspace});
    EXPECT_THROW(t.dialog(), ScriptEnded);
    EXPECT_EQ(picture(t.machine, 12, 31, 4), "ab _");
    EXPECT_EQ(attribute_picture(t.machine, 12, 31, 4), "RRBR");
    // On the case row the cursor went left over the question, and Backspace blanked a cell of it.
    EXPECT_EQ(picture(t.machine, 10, 38, 5), "N : N");
    EXPECT_EQ(attribute_picture(t.machine, 10, 38, 5), "KBKKR");
    EXPECT_EQ(t.cursor(), (CursorPosition{10, 39}));
}

TEST(FindDialog, the_cursor_stops_at_column_54_and_tab_puts_it_on_each_fields_first_cell) {
    DialogRun t;
    std::vector<CursorPosition> seen;
    // The cursor is noted at each wait for a key, including the last one, where the script ends.
    t.machine.on_wait_key([&] { seen.push_back(t.cursor()); });
    t.machine.type(std::string(30, 'q'));
    t.machine.press({keys::right, keys::tab, keys::tab, keys::tab, keys::tab});
    EXPECT_THROW(t.dialog(), ScriptEnded);
    // The last six waits are those before Right and before each of the four Tabs, and the one
    // after the last Tab.
    const std::vector<CursorPosition> after_the_typing(seen.end() - 6, seen.end());
    EXPECT_EQ(after_the_typing, (std::vector<CursorPosition>{{12, 54}, {12, 54}, {13, 31}, {10, 42}, {11, 34}, {12, 31}}));
    EXPECT_EQ(picture(t.machine, 12, 31, 24), std::string(23, 'q') + " ");  // the stop column stays blank
}

// The kept text differs by case: Esc and a field that ends at its first cell leave "ABC" alone,
// while three blanks typed over it are taken as a text and leave it empty.
TEST(FindDialog, esc_or_nothing_to_find_searches_nothing_and_puts_the_cursor_back) {
    struct Case {
        const char* behaviour;
        std::vector<Keystroke> keys;
        std::string find_after;
    };
    const Case cases[] = {
        {"esc", key_list("xyz", keys::escape), "ABC"},
        {"an empty field", key_list(platform::ctrl_keystroke('a'), keys::enter), "ABC"},
        {"a field of blanks", key_list("   ", keys::enter), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.behaviour);
        DialogRun t;
        FindState& find = t.editor.state.find;
        find.find_text = {'A', 'B', 'C'};
        find.find_length = 3;
        for (Keystroke key : c.keys) t.machine.press(key);
        EXPECT_EQ(t.run(find_and_replace), Next::redraw);
        EXPECT_EQ(t.find_text(), c.find_after);
        EXPECT_EQ(t.cursor(), (CursorPosition{3, 7}));
        EXPECT_EQ(t.editor.state.active.scroll_column, 5);
        // A search without a match would beep, so silence shows that none was made.
        EXPECT_TRUE(t.machine.tones().empty());
        EXPECT_FALSE(t.editor.state.active.modified);
    }
}

TEST(FindDialog, with_the_second_document_present_the_screen_comes_back_as_it_was) {
    DialogRun t;
    ASSERT_TRUE(test_support::give_second_document(t.editor));
    for (int row = 0; row < platform::screen_rows; ++row) {
        for (int column = 0; column < platform::screen_columns; ++column) {
            // Neighbouring cells get different letters, so a screen put back one row or column off
            // would not compare equal.
            t.machine.video().set_cell(row, column, {static_cast<std::uint8_t>('a' + (row + column) % 26), 0x1E});
        }
    }
    // This has to be a copy, since the video memory itself changes while the dialog is open.
    const platform::Video::ScreenMemory before = screen_of(t.machine);
    t.fill_in({"q"});
    EXPECT_EQ(t.dialog(), FindRequest::find);
    EXPECT_TRUE(std::ranges::equal(t.machine.video().memory(), before));
    t.machine.press(keys::escape);
    EXPECT_EQ(t.dialog(), FindRequest::none);
    EXPECT_TRUE(std::ranges::equal(t.machine.video().memory(), before));
}

}  // namespace
}  // namespace wup
