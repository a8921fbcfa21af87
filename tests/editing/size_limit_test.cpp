/*
 * Checks what happens when a key would grow a document beyond its size limit, and how the message
 * box behaves that then appears. A fixture gets text filled up to an exact byte count, its cursor
 * is placed, and an editing operation runs on it; byte count, text, cursor and the simulated
 * machine's output are then compared. The document has to be given before the cursor is placed,
 * and snapshots of the text are taken only after both. The later tests look at the box itself,
 * reached by typing, by a running time injection or by a direct call.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "core/redraw.h"
#include "document/document_memory.h"
#include "editing/date_time.h"
#include "editing/editing.h"
#include "platform/assertion.h"
#include "platform/keyboard_layout.h"
#include "support/edited_document.h"
#include "support/test_editor.h"

namespace wup {
namespace {

using test_support::document_of_size;
using test_support::EditedDocument;
using test_support::Operation;
using test_support::Placement;

constexpr std::string_view message = "! Max file size Reached !";

// Lines "abc" and "def", then filler lines; the cursor rows 2 and 3 show the first two.
std::string document_at(std::uint32_t byte_count) { return document_of_size("abc\r\ndef\r\n", byte_count); }

// The screen may already be restored when a test looks, so the box is recognised by the bell byte
// it sent to the console. Exactly one byte must be there: a second box would make this false as
// well.
bool box_shown(const EditedDocument& t) { return t.machine.console() == std::vector<std::uint8_t>{0x07}; }

TEST(SizeLimit, bytes_are_added_up_to_a_byte_count_of_63950_and_never_past_64000) {
    constexpr Operation type_x = [](Editor& e) { return type_character(e, 'X'); };
    struct Case {
        const char* name;
        std::uint32_t byte_count;
        Placement before;
        Operation key;
        bool refused;
        std::uint32_t byte_count_after;
    };
    // Two bounds act here. One looks at the count before the key: 63950 still admits Enter, whose
    // CR LF gives 63952, while at 63951 a key that would add a byte is refused. The other looks at
    // the result: column 78 with scroll column 122 is text column 200, so 196 blanks after "abc"
    // and the X add 197 bytes. 63803 + 197 = 64000 fits, 63804 + 197 = 64001 does not.
    const Case cases[] = {
        {"insert inside the text at 63950", 63950, {.column = 2}, type_x, false, 63951},
        {"insert inside the text at 63951", 63951, {.column = 2}, type_x, true, 63951},
        {"insert at the text's end at 63950", 63950, {.column = 4}, type_x, false, 63951},
        {"insert at the text's end at 63951", 63951, {.column = 4}, type_x, true, 63951},
        {"overwrite inside the text at 63951", 63951, {.column = 2, .insert_mode = false}, type_x, false, 63951},
        {"overwrite at the text's end at 63950", 63950, {.column = 4, .insert_mode = false}, type_x, false, 63951},
        {"overwrite at the text's end at 63951", 63951, {.column = 4, .insert_mode = false}, type_x, true, 63951},
        {"overwrite right of the text at 63951", 63951, {.column = 9, .insert_mode = false}, type_x, true, 63951},
        {"padding up to a byte count of 64000", 63803, {.column = 78, .scroll_column = 122}, type_x, false, 64000},
        {"padding past a byte count of 64000", 63804, {.column = 78, .scroll_column = 122}, type_x, true, 63804},
        {"Enter at 63950", 63950, {.column = 2}, enter_key, false, 63952},
        {"Enter at 63951", 63951, {.column = 2}, enter_key, true, 63951},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditedDocument t;
        t.give_document(document_at(c.byte_count));
        // One filler byte too many or too few would put the case on the other side of the bound,
        // so the start count is confirmed first.
        ASSERT_EQ(t.editor.state.active.byte_count, c.byte_count);
        t.place(c.before);
        const std::string before = t.text();

        EXPECT_EQ(t.run(c.key), Next::redraw);
        EXPECT_EQ(t.editor.state.active.byte_count, c.byte_count_after);
        EXPECT_EQ(box_shown(t), c.refused);
        // This holds for refused keys too: the document counts as modified although its text
        // stayed the same.
        EXPECT_TRUE(t.editor.state.active.modified);
        // A refusal is complete: no padding blanks and no half of a CR LF stay behind, and the
        // cursor does not advance.
        if (c.refused) {
            EXPECT_EQ(t.text(), before);
            EXPECT_EQ(t.cursor(), (platform::CursorPosition{c.before.row, c.before.column}));
        }
    }
}

TEST(SizeLimit, keys_that_add_no_bytes_are_never_refused) {
    struct Case {
        const char* name;
        Placement before;
        Operation key;
        std::uint32_t byte_count_after;
    };
    // All start at 63951, where an inserted character is refused. Delete at column 4 stands behind
    // "abc" and takes the CR LF, giving 63949; Alt+L on row 3 takes "def" with its CR LF, five
    // bytes, giving 63946. Backspace and Enter in overwrite mode leave the count unchanged.
    const Case cases[] = {
        {"Backspace", {.column = 3}, backspace_key, 63951},
        {"Delete", {.column = 2}, delete_key, 63950},
        {"Delete joining", {.column = 4}, delete_key, 63949},
        {"Alt+L", {.row = 3, .column = 2}, delete_line_key, 63946},
        {"Enter in overwrite mode", {.column = 2, .insert_mode = false}, enter_key, 63951},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditedDocument t;
        t.give_document(document_at(63951));
        t.place(c.before);
        EXPECT_EQ(t.run(c.key), Next::redraw);
        EXPECT_EQ(t.editor.state.active.byte_count, c.byte_count_after);
        EXPECT_FALSE(box_shown(t));
    }
}

// A torn line index is a fault of the program, not a full document: where assertions are
// checked the program stops, and otherwise the key changes nothing and shows no box.
TEST(SizeLimit, a_torn_line_index_is_no_full_document) {
    // In this style the death check starts the test program afresh for its child process instead
    // of carrying on from a plain fork, which is unreliable once threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    constexpr Operation type_x = [](Editor& e) { return type_character(e, 'X'); };
    struct Case {
        const char* name;
        Placement before;
        Operation key;
    };
    const Case cases[] = {
        {"insert inside the text", {.column = 2}, type_x},
        {"padding right of the text", {.column = 6}, type_x},
        {"Enter", {.column = 2}, enter_key},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditedDocument t;
        t.give_document("abc\r\ndef\r\n");
        // Line 0 loses its CR LF: the index no longer says where the line ends.
        t.editor.state.active.index[0].length = 3;
        t.place(c.before);
        const std::string before = t.text();
        if constexpr (platform::assertions_active) {
            // The key runs in a child process, so the stop does not end the test run and the
            // remaining cases still follow.
            EXPECT_DEATH(c.key(t.editor), "assertion failed: the current line ends in CR LF or a lone CR");
        } else {
            EXPECT_EQ(c.key(t.editor), Next::redraw);
            EXPECT_FALSE(box_shown(t));
            EXPECT_EQ(t.text(), before);
            EXPECT_EQ(t.cursor(), (platform::CursorPosition{c.before.row, c.before.column}));
        }
    }
}

TEST(SizeLimitBox, shows_its_message_rings_the_console_bell_and_stays_over_20_ticks) {
    EditedDocument t;
    t.give_document(document_at(63951));
    t.place({.column = 2});
    const std::uint32_t start = t.machine.ticks();
    EXPECT_EQ(t.run([](Editor& e) { return type_character(e, 'X'); }), Next::redraw);

    EXPECT_EQ(t.machine.text(12, 27, 25), message);
    // The message has its own attribute, 70h, apart from the 71h of the frame around it.
    for (int column = 27; column < 27 + 25; ++column) EXPECT_EQ(t.machine.attribute(12, column), 0x70);
    // The final frame: rows 11 to 13, columns 20 to 59, in 71h.
    EXPECT_EQ(t.machine.character(11, 20), 0xC9);
    EXPECT_EQ(t.machine.character(11, 59), 0xBB);
    EXPECT_EQ(t.machine.character(13, 20), 0xC8);
    EXPECT_EQ(t.machine.character(13, 59), 0xBC);
    EXPECT_EQ(t.machine.attribute(11, 20), 0x71);
    EXPECT_EQ(t.machine.character(12, 21), ' ');
    EXPECT_EQ(t.machine.frame_pauses(), 4u);
    EXPECT_EQ(t.machine.console(), std::vector<std::uint8_t>{0x07});
    EXPECT_GT(t.machine.ticks() - start, 20u);
    // The bell goes out as a console byte, so no speaker tone may be programmed.
    EXPECT_TRUE(t.tone_divisors().empty());

    // Without a screen save area the box stays until the redraw paints the window over it.
    redraw(t.editor);
    EXPECT_NE(t.machine.text(12, 27, 25), message);
}

TEST(SizeLimitBox, stops_every_injection_and_drops_the_keys_waiting) {
    EditedDocument t;
    t.give_document(document_at(63951));
    t.place({.column = 2});
    EditorState& state = t.editor.state;
    // All three are set at once, so a box that cleared only the injection in progress would fail.
    state.injected.paste.active = true;
    state.injected.time.active = true;
    state.injected.date.active = true;
    for (const char c : std::string("typed")) t.machine.type_ahead(platform::keystroke_for(c));
    t.machine.press(platform::keys::enter);  // typed only once the program waits again

    show_size_limit_box(t.editor);
    EXPECT_FALSE(state.injected.paste.active);
    EXPECT_FALSE(state.injected.time.active);
    EXPECT_FALSE(state.injected.date.active);
    // The five typed-ahead characters are gone, and only the scripted Enter is left.
    EXPECT_EQ(t.machine.keys_left(), 1u);
    EXPECT_EQ(obtain_keystroke(t.editor).keystroke, platform::keys::enter);
}

TEST(SizeLimitBox, a_time_injection_stops_at_the_limit_and_keeps_what_it_typed) {
    EditedDocument t;
    t.give_document(document_at(63950));
    t.place({.column = 2});
    t.machine.set_time({0x09, 0x05, 0x07});
    ASSERT_EQ(insert_time(t.editor), Next::key_entry);
    int turns = 0;
    // The loop has no end of its own: it relies on the box clearing the flag, or on the time
    // running out of characters.
    while (t.editor.state.injected.time.active) {
        type_character(t.editor, platform::key_character(obtain_keystroke(t.editor).keystroke));
        t.expect_invariants();
        ++turns;
    }
    // The first turn types the 0 of the hour and brings the count to 63951; the second is refused,
    // and its box ends the injection. The character already typed stays.
    EXPECT_EQ(turns, 2);
    EXPECT_EQ(t.text().substr(0, 6), "a0bc\r\n");
    EXPECT_EQ(t.editor.state.active.byte_count, 63951u);
    EXPECT_TRUE(box_shown(t));
}

TEST(SizeLimitBox, with_the_second_document_present_the_screen_comes_back_as_it_was) {
    EditedDocument t;
    t.give_document(document_at(63951));
    ASSERT_TRUE(test_support::give_second_document(t.editor));
    t.place({.column = 2});
    for (int row = 0; row < platform::screen_rows; ++row) {
        for (int column = 0; column < platform::screen_columns; ++column) {
            // Each row gets its own letter, A for row 0 and B for row 1, so a row restored to the
            // wrong place shows up.
            t.machine.video().set_cell(row, column, {static_cast<std::uint8_t>('A' + row), 0x1E});
        }
    }
    // The snapshot has to be a copy, because the box draws into the same video memory.
    const platform::Video::ScreenMemory before = [&] {
        platform::Video::ScreenMemory copy{};
        std::ranges::copy(t.machine.video().memory(), copy.begin());
        return copy;
    }();
    // An unchanged screen alone would also pass if nothing had been drawn; the recorded frames
    // show that something was.
    t.machine.record_frames(true);

    show_size_limit_box(t.editor);
    ASSERT_FALSE(t.machine.frames().empty());
    EXPECT_TRUE(std::ranges::equal(t.machine.video().memory(), before));
    EXPECT_TRUE(box_shown(t));
}

}  // namespace
}  // namespace wup
