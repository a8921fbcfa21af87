/*
 * Alt+T and Alt+D only format the clock's BCD bytes into eight characters and set a flag in
 * state.injected; the document text is still unchanged then. The characters go in later, when
 * obtain_keystroke hands them out one per turn and type_character types them under the insert,
 * overwrite and last-line rules. The tests therefore look at the state right after the key, then
 * drain the injection with type_injected_text and compare text, cursor and tones.
 */
#include "editing/date_time.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "editing/editing.h"
#include "platform/keyboard_layout.h"
#include "support/edited_document.h"

namespace wup {
namespace {

using test_support::EditedDocument;
using test_support::Placement;

// The eight bytes carry no terminating zero, so the string is built from the array's bounds.
std::string as_text(const std::array<std::uint8_t, 8>& text) { return std::string(text.begin(), text.end()); }

// The main loop's turns while an injection runs: each byte it hands out is typed.
int type_injected_text(EditedDocument& t) {
    int turns = 0;
    const EditorState& state = t.editor.state;
    // state is a reference, so the loop sees the flag being cleared after the last character; a
    // flag left set would keep it running.
    while (state.injected.paste.active || state.injected.time.active || state.injected.date.active) {
        const Keystroke key = obtain_keystroke(t.editor).keystroke;
        EXPECT_EQ(platform::key_scan_code(key), 0);
        type_character(t.editor, platform::key_character(key));
        t.expect_invariants();
        ++turns;
    }
    return turns;
}

TEST(DateTime, alt_t_formats_the_clock_time_and_starts_its_injection) {
    struct Case {
        platform::BcdTime time;
        const char* text;
    };
    const Case cases[] = {
        {{0x09, 0x05, 0x07}, "09:05:07"},
        {{0x23, 0x59, 0x59}, "23:59:59"},
        {{0x00, 0x00, 0x00}, "00:00:00"},
        // Bytes that are not BCD: each nibble still gives one character, nibble + '0'.
        {{0x1F, 0xA0, 0xFF}, "1?::0:??"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EditedDocument t;
        t.machine.set_time(c.time);
        EXPECT_EQ(insert_time(t.editor), Next::key_entry);
        EXPECT_EQ(as_text(t.editor.state.injected.time_text), c.text);
        EXPECT_TRUE(t.editor.state.injected.time.active);
        EXPECT_EQ(t.editor.state.injected.time.position, 0);
        EXPECT_FALSE(t.editor.state.injected.date.active);
        // Set by the key itself, before a single character has been typed.
        EXPECT_TRUE(t.editor.state.active.modified);
    }
}

TEST(DateTime, alt_d_formats_month_day_and_year_without_the_century) {
    struct Case {
        platform::BcdDate date;
        const char* text;
    };
    // The bytes are century, year, month and day: 19 94 01 03 drops the 19 and gives 01-03-94. In
    // the last case D + '0' is '=', E gives '>', B gives ';' and C gives '<'.
    const Case cases[] = {
        {{0x19, 0x94, 0x01, 0x03}, "01-03-94"},
        {{0x20, 0x00, 0x12, 0x31}, "12-31-00"},
        {{0x19, 0xBC, 0x0D, 0xE0}, "0=->0-;<"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EditedDocument t;
        t.machine.set_date(c.date);
        EXPECT_EQ(insert_date(t.editor), Next::key_entry);
        EXPECT_EQ(as_text(t.editor.state.injected.date_text), c.text);
        EXPECT_TRUE(t.editor.state.injected.date.active);
        EXPECT_EQ(t.editor.state.injected.date.position, 0);
        EXPECT_FALSE(t.editor.state.injected.time.active);
        EXPECT_TRUE(t.editor.state.active.modified);
    }
}

TEST(DateTime, the_injected_text_is_typed_one_character_per_turn_as_insert_mode_says) {
    struct Case {
        const char* name;
        Next (*key)(Editor&);
        Placement before;
        std::string line;  // line 0 afterwards, without its CR LF
        std::uint8_t cursor_column;
    };
    // Column 3 is offset 2, so eight characters leave the cursor in column 11. In overwrite mode
    // the first four replace cdef and the other four are appended; from column 1 six replace
    // abcdef and two are appended.
    const Case cases[] = {
        {"Alt+T inserts inside a word", insert_time, {.column = 3}, "ab09:05:07cdef", 11},
        {"Alt+T overwrites and appends beyond the end", insert_time, {.column = 3, .insert_mode = false},
         "ab09:05:07", 11},
        {"Alt+D inserts inside a word", insert_date, {.column = 3}, "ab01-03-94cdef", 11},
        {"Alt+D overwrites within the text", insert_date, {.column = 1, .insert_mode = false}, "01-03-94", 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditedDocument t;
        t.machine.set_time({0x09, 0x05, 0x07});
        t.machine.set_date({0x19, 0x94, 0x01, 0x03});
        t.give_document("abcdef\r\nxyz");
        t.place(c.before);
        ASSERT_EQ(c.key(t.editor), Next::key_entry);

        EXPECT_EQ(type_injected_text(t), 8);
        EXPECT_EQ(t.text(), c.line + "\r\nxyz\r\n");
        EXPECT_EQ(t.cursor(), (platform::CursorPosition{2, c.cursor_column}));
        EXPECT_TRUE(t.tone_divisors().empty());
        // Once the eight characters are out, the keyboard has its turn again.
        t.machine.press(platform::keys::enter);
        EXPECT_EQ(obtain_keystroke(t.editor).keystroke, platform::keys::enter);
    }
}

// A document of one line has only its last line, where typing is refused. A refusal does not stop
// the injection: all eight characters are used up, with one tone for each.
TEST(DateTime, on_the_last_line_each_of_the_eight_characters_is_refused) {
    for (const bool insert : {true, false}) {
        SCOPED_TRACE(insert ? "insert mode" : "overwrite mode");
        EditedDocument t;
        t.give_document("abc");
        t.place({.column = 2, .insert_mode = insert});
        insert_time(t.editor);
        EXPECT_EQ(type_injected_text(t), 8);
        EXPECT_EQ(t.text(), "abc\r\n");
        EXPECT_EQ(t.tone_divisors(), std::vector<std::uint16_t>(8, 880));
        // The mark comes from insert_time, so it is set although the text stayed the same.
        EXPECT_TRUE(t.editor.state.active.modified);
    }
}

}  // namespace
}  // namespace wup
