/*
 * Covers both halves of a turn of the main loop: obtain_keystroke takes the next key from an
 * active paste, time or date text and otherwise from the keyboard, and dispatch_key carries the
 * key out and returns the Next step. An obtained key carries an injected mark, because the same
 * byte can be an operation when typed and plain text when injected. Tests of one half set by hand
 * the state that the other half would have changed. The Esc test runs whole sessions, since its
 * results depend on several keys in a row.
 */
#include "app/main_loop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/editing_session.h"
#include "platform/keyboard_layout.h"
#include "platform/test/test_machine.h"
#include "support/edited_document.h"
#include "support/editor_on_test_machine.h"

namespace wup {
namespace {

namespace keys = platform::keys;

// Inherits the test machine and editor, so gtest builds a new pair for each test and no mode or
// flag carries over from one to the next.
class MainLoopTest : public ::testing::Test, protected test_support::EditorOnTestMachine {
protected:
    // Bases are constructed before members, so these references bind to objects that already
    // exist.
    platform::TestMachine& machine_ = machine;
    Editor& editor_ = editor;
};

TEST_F(MainLoopTest, insert_key_switches_mode_and_cursor_shape_without_redraw) {
    // The editor starts in insert mode, so the first press goes to overwriting with shape {6, 7}
    // and the second back to inserting with {7, 1}. The returned key_entry shows that no redraw is
    // asked for.
    EXPECT_EQ(dispatch_key(editor_, keys::insert), Next::key_entry);
    EXPECT_FALSE(editor_.state.insert_mode);
    EXPECT_EQ(machine_.video().cursor_shape(), (platform::CursorShape{6, 7}));
    EXPECT_EQ(dispatch_key(editor_, keys::insert), Next::key_entry);
    EXPECT_TRUE(editor_.state.insert_mode);
    EXPECT_EQ(machine_.video().cursor_shape(), (platform::CursorShape{7, 1}));
}

TEST_F(MainLoopTest, keys_without_an_operation_are_ignored) {
    const Keystroke ignored[] = {
        keys::escape, platform::ctrl_keystroke('a'), keys::shift_tab, 0x240A /* Ctrl+J */,
        0x0000 /* NUL */, 0x00E0 /* a typed E0h */,
        keys::f11, 0x9800 /* Alt+Up */,
    };
    // All the keys go to one editor, so the checks run after each key and the trace names the
    // first one that changed something.
    for (Keystroke key : ignored) {
        SCOPED_TRACE(key);
        EXPECT_EQ(dispatch_key(editor_, key), Next::key_entry);
        EXPECT_TRUE(editor_.state.insert_mode);
        EXPECT_FALSE(editor_.state.active.modified);
    }
}

TEST_F(MainLoopTest, an_injected_byte_is_typed_as_itself_and_never_read_as_a_key_code) {
    struct Case {
        const char* behaviour;
        std::uint8_t byte;
        LineEnds ends;
        std::string line;  // the first line afterwards
        bool refused;      // with the refusal beep
    };
    const Case cases[] = {
        // The grey keys' E0h: typed from the keyboard it is a key code, injected it is alpha.
        {"E0h", 0xE0, LineEnds::cr_lf, "\xE0" "abc", false},
        {"a letter", 'x', LineEnds::cr_lf, "xabc", false},
        {"FFh", 0xFF, LineEnds::cr_lf, "\xFF" "abc", false},
        // A control character copied from the text goes back in as it was: never a key's
        // operation (Backspace, Tab's move, Esc), never dropped.
        {"NUL", 0x00, LineEnds::cr_lf, std::string(1, '\0') + "abc", false},
        {"the Backspace character", 0x08, LineEnds::cr_lf, "\x08" "abc", false},
        {"a tab", 0x09, LineEnds::cr_lf, "\tabc", false},
        {"a lone LF", 0x0A, LineEnds::cr_lf, "\nabc", false},
        {"the Esc character", 0x1B, LineEnds::cr_lf, "\x1B" "abc", false},
        {"the arrows of 1Fh", 0x1F, LineEnds::cr_lf, "\x1F" "abc", false},
        // A DOS text ends at its first 1Ah when saved, so a pasted one would cut it there.
        {"1Ah in a DOS text", 0x1A, LineEnds::cr_lf, "abc", true},
        {"1Ah in a Linux text", 0x1A, LineEnds::lf, "\x1A" "abc", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.behaviour);
        test_support::EditedDocument t;
        // Given without a final line break, the text reads back with one, which is why the
        // expected tail is "end" and CR LF.
        t.give_document("abc\r\nend");
        // Only the record's setting changes; the text in memory keeps its CR LF, so the same tail
        // fits the lf row.
        t.editor.state.active.line_ends = c.ends;
        t.place({});
        // A block of one byte, with the paste active at position 0, makes this byte the next key.
        t.editor.state.block.bytes[0] = c.byte;
        t.editor.state.block.length = 1;
        t.editor.state.injected.paste = {true, 0};
        // Fetched through obtain_keystroke, not built by hand, so that the injected mark under
        // test is the one the loop itself works with.
        const ObtainedKey key = obtain_keystroke(t.editor);
        EXPECT_TRUE(key.injected);
        EXPECT_EQ(dispatch_key(t.editor, key), c.refused ? Next::key_entry : Next::redraw);
        EXPECT_EQ(t.text(), c.line + "\r\nend\r\n");
        // The tone tells a refusal from a byte dropped silently, as both leave the text unchanged.
        EXPECT_EQ(t.tone_divisors().size(), c.refused ? 1U : 0U);
    }
}

TEST_F(MainLoopTest, alt_r_starts_the_document_over) {
    // Length and first character are both filled, so that each can be seen to be cleared.
    // dispatch_key clears them itself, before its caller acts on start_document.
    editor_.state.active.name_length = 5;
    editor_.state.active.file_name[0] = 'A';
    EXPECT_EQ(dispatch_key(editor_, keys::alt('r')), Next::start_document);
    EXPECT_EQ(editor_.state.active.name_length, 0);
    EXPECT_EQ(editor_.state.active.file_name[0], 0);
}

TEST_F(MainLoopTest, time_text_is_injected_one_byte_per_turn_before_the_keyboard) {
    EditorState& state = editor_.state;
    state.injected.time_text = {'0', '9', ':', '0', '5', ':', '0', '7'};
    state.injected.time = {true, 0};
    // F1 is already waiting while the time is injected, so a keyboard read before the ninth turn
    // would fail the test.
    machine_.press(keys::f(1));
    std::string injected;
    for (int i = 0; i < 8; ++i) {
        const ObtainedKey key = obtain_keystroke(editor_);
        EXPECT_TRUE(key.injected);
        // An injected byte comes with scan code 0, the character alone: '9' is 0x0039.
        EXPECT_EQ(platform::key_scan_code(key.keystroke), 0);
        injected += static_cast<char>(platform::key_character(key.keystroke));
    }
    EXPECT_EQ(injected, "09:05:07");
    // The source goes inactive with its eighth byte, not at a ninth call, so the next turn reads
    // the keyboard at once.
    EXPECT_FALSE(state.injected.time.active);
    const ObtainedKey typed = obtain_keystroke(editor_);
    EXPECT_EQ(typed.keystroke, keys::f(1));
    EXPECT_FALSE(typed.injected);
}

TEST_F(MainLoopTest, paste_comes_before_time_and_date_and_sets_the_modified_flag) {
    EditorState& state = editor_.state;
    state.block.bytes[0] = 'x';
    state.block.length = 1;
    state.injected.paste = {true, 0};
    state.injected.date_text = {'0', '1', '-', '0', '3', '-', '9', '4'};
    state.injected.date = {true, 0};
    EXPECT_EQ(obtain_keystroke(editor_).keystroke, 'x');
    // Nothing has been dispatched yet: obtaining the pasted byte is what sets the flag.
    EXPECT_TRUE(state.active.modified);
    EXPECT_FALSE(state.injected.paste.active);
    EXPECT_EQ(obtain_keystroke(editor_).keystroke, '0');
}

TEST_F(MainLoopTest, a_pasted_row_after_a_carriage_return_starts_at_the_paste_column) {
    EditorState& state = editor_.state;
    const std::uint8_t block[] = {'a', 0x0D, 'b', 0x0D};
    std::copy(std::begin(block), std::end(block), state.block.bytes.begin());
    state.block.length = 4;
    state.injected.paste = {true, 0};
    state.injected.paste_column = 10;
    machine_.video().set_cursor_position({5, 30});
    EXPECT_EQ(obtain_keystroke(editor_).keystroke, 'a');
    EXPECT_EQ(obtain_keystroke(editor_).keystroke, 0x0D);
    machine_.video().set_cursor_position({6, 3});  // where Enter left the cursor
    // Obtaining the byte after 0Dh also moves the cursor, from column 3 to paste_column 10 on the
    // same row 6.
    EXPECT_EQ(obtain_keystroke(editor_).keystroke, 'b');
    EXPECT_EQ(machine_.video().cursor_position(), (platform::CursorPosition{6, 10}));
}

TEST_F(MainLoopTest, an_empty_paste_ends_and_the_keyboard_is_read) {
    // Active with nothing in the block: the call that finds this ends the paste and goes on to the
    // keyboard, and the document does not count as modified.
    editor_.state.injected.paste = {true, 0};
    editor_.state.block.length = 0;
    machine_.press(keys::down);
    EXPECT_EQ(obtain_keystroke(editor_).keystroke, keys::down);
    EXPECT_FALSE(editor_.state.injected.paste.active);
    EXPECT_FALSE(editor_.state.active.modified);
}

// The tab character that text brings (a terminal's paste, the block that Alt+P pastes) goes
// into the text as the byte 09h, as a file holds it, in the split view too; the Tab key and
// Ctrl+I move the cursor.
TEST(MainLoopTabs, a_tab_that_comes_as_text_goes_into_the_text_and_the_tab_key_only_moves) {
    struct Case {
        const char* behaviour;
        Keystroke key;
        bool injected;
        test_support::Placement before;
        Next next;
        std::string text;
        platform::CursorPosition cursor;
    };
    const test_support::Placement overwrite{.insert_mode = false};
    const test_support::Placement split{.window = test_support::Window::left};
    // Row 2 shows the first line, so row 3 is "end", the last line, where typing is refused.
    const test_support::Placement last_line{.row = 3};
    // A tab taken as text moves the cursor by one cell, from column 1 to 2; the Tab key goes to
    // the stop at column 10 and leaves the text alone. Both end in a redraw, so text and cursor
    // are what tell them apart.
    const Case cases[] = {
        {"a tab as text, inserted", keys::tab_byte, false, {}, Next::redraw, "\tabc\r\nend\r\n", {2, 2}},
        {"a tab as text, overwriting", keys::tab_byte, false, overwrite, Next::redraw, "\tbc\r\nend\r\n", {2, 2}},
        {"a tab as text in the split view", keys::tab_byte, false, split, Next::redraw, "\tabc\r\nend\r\n", {2, 2}},
        {"a tab as text on the last line is refused", keys::tab_byte, false, last_line, Next::key_entry,
         "abc\r\nend\r\n", {3, 1}},
        {"the Tab key", keys::tab, false, {}, Next::redraw, "abc\r\nend\r\n", {2, 10}},
        {"Ctrl+I", 0x1709, false, {}, Next::redraw, "abc\r\nend\r\n", {2, 10}},
        {"a tab of the block Alt+P pastes", 0x0009, true, {}, Next::redraw, "\tabc\r\nend\r\n", {2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.behaviour);
        test_support::EditedDocument t;
        t.give_document("abc\r\nend");
        t.place(c.before);
        EXPECT_EQ(dispatch_key(t.editor, ObtainedKey{c.key, c.injected}), c.next);
        t.expect_invariants();
        EXPECT_EQ(t.text(), c.text);
        EXPECT_EQ(t.cursor(), c.cursor);
    }
}

// Where a lone Esc does nothing, on the edit screen, Esc and then a letter are Alt and that
// letter however long the user takes between them; any other key after an Esc is itself. In a
// dialog Esc keeps its meaning and the letter after it is typed.
TEST(MainLoopEscape, esc_and_then_a_letter_are_alt_and_the_letter_on_the_edit_screen_only) {
    using test_support::first_line;
    struct Case {
        const char* behaviour;
        std::vector<Keystroke> keys;
        bool split_view;
        bool ended;
        std::string row_2;  // the start of the window's first row afterwards
        // Row 3 changes only where Down has moved the cursor there before a letter is typed, so
        // the other cases keep this default.
        std::string row_3 = "line two";
    };
    // The high byte is the scan code and the low byte the character: w and W share 11h and differ
    // in 77h and 57h, yet both must act as Alt+W after Esc.
    const Keystroke esc = keys::escape, w = 0x1177, shift_w = 0x1157, x = 0x2D78;
    const std::string line(first_line.substr(0, 20));
    // The split view shows that Alt+W was understood, and an exit code that Alt+X was. In the last
    // case the leading w changes the text, so Alt+X asks first; with unchanged text, Esc and x
    // leave at once.
    const Case cases[] = {
        {"Esc, w", {esc, w}, true, false, line},
        {"Esc, W with Shift", {esc, shift_w}, true, false, line},
        {"Esc, Esc, w", {esc, esc, w}, true, false, line},
        {"Esc, x leaves", {esc, x}, false, true, ""},
        {"a digit after Esc is typed", {esc, 0x0231}, false, false, "1" + line},
        {"Down after Esc moves", {esc, keys::down, w}, false, false, line, "wline two"},
        {"Ctrl+A after Esc is ignored, and the w after it typed", {esc, keys::ctrl('a'), w}, false, false, "w" + line},
        {"w alone is typed", {w}, false, false, "w" + line},
        {"Esc closes the load dialog", {keys::f(8), esc, w}, false, false, "w" + line},
        {"Esc closes the find dialog", {keys::alt('f'), esc, w}, false, false, "w" + line},
        {"Esc answers the exit question", {w, keys::alt('x'), esc, w}, false, false, "ww" + line},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.behaviour);
        test_support::EditingSession s;
        // A minute passes at every wait for a key.
        s.machine.on_wait_key([&] { s.machine.advance_ticks(1092); });
        for (const Keystroke key : c.keys) s.machine.press(key);
        s.run();
        EXPECT_EQ(s.exit_code().has_value(), c.ended);
        // After an exit there is no edit screen left to compare.
        if (c.ended) continue;
        EXPECT_EQ(s.editor.state.windows.split_view, c.split_view);
        const std::string row_2 = c.split_view ? s.left_window_row(2) : s.machine.text(2, 1, 78);
        EXPECT_TRUE(row_2.starts_with(c.row_2)) << row_2;
        EXPECT_TRUE(s.machine.text(3, 1, 78).starts_with(c.row_3)) << s.machine.text(3, 1, 78);
    }
}

}  // namespace
}  // namespace wup
