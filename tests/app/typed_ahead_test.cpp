// Keys that wait (a paste, keys typed ahead) are not drawn one by one, and yet every screen
// the user can see is the one that drawing the window at every turn shows: at each tone,
// pause, box frame, question and whenever the keys run out.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/main_loop.h"
#include "core/redraw.h"
#include "document/document_memory.h"
#include "editing/editing.h"
#include "platform/keyboard_layout.h"
#include "platform/test/test_machine.h"
#include "startup/document_start.h"
#include "startup/start_up.h"
#include "support/edited_document.h"
#include "support/editor_on_test_machine.h"
#include "support/screen_copy.h"

namespace wup {
namespace {

namespace keys = platform::keys;

// Each batch of keys is typed ahead at once when the program waits with no key left.
using Batch = std::vector<Keystroke>;

// The keys that type `text`: CR, BS and TAB are Enter, Backspace and the Tab key, other
// control characters come with scan code 0.
Batch typed(std::string_view text) {
    Batch batch;
    for (char c : text) {
        // Made unsigned first: where char is signed, bytes from 80h up would be negative and pass
        // the test for control characters below 20h.
        const auto character = static_cast<std::uint8_t>(c);
        switch (character) {
            case '\r': batch.push_back(keys::enter); break;
            case '\b': batch.push_back(keys::backspace); break;
            case '\t': batch.push_back(keys::tab); break;
            default:
                // 01h comes as 0x0001, without a scan code, while a letter gets the code of its
                // key from the layout.
                batch.push_back(character < 0x20 ? platform::make_keystroke(0, character)
                                                 : platform::keystroke_for(character));
        }
    }
    return batch;
}

Batch operator+(Batch a, const Batch& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct Case {
    const char* behaviour;
    std::string file;
    std::string options;  // after the file name on the command line
    std::function<void(Editor&)> set_up;  // after the start, before the first batch
    // The split matters: between two batches the keys run out, so the screen is compared there
    // too.
    std::vector<Batch> batches;
};

// What the user can see at one moment.
struct Seen {
    std::string when;
    platform::Video::ScreenMemory screen;
    platform::CursorPosition cursor;
    friend bool operator==(const Seen&, const Seen&) = default;
};

// What one run leaves behind for the comparison, copied out because the machine and editor are
// gone when run returns.
struct Outcome {
    std::vector<Seen> seen;
    std::vector<platform::Video::ScreenMemory> frames;
    std::vector<platform::RecordedTone> tones;
    std::string text;
    NumberFields numbers;
};

// The loop as it was: the window drawn at every turn that comes back through the redraw.
[[noreturn]] void loop_drawing_every_turn(Editor& editor) {
    Next next = Next::start_document;
    for (;;) {
        // A document start runs on into the redraw in the same turn, before a key is read.
        if (next == Next::start_document) {
            document_start_sequence(editor);
            next = Next::redraw;
        }
        // Draws without asking whether keys are waiting, which is what makes this loop the
        // reference for run_main_loop. Only key_entry goes without drawing.
        if (next == Next::redraw) redraw(editor);
        // The loop has no exit of its own; it is left by the exception that ends the script.
        next = run_key(editor);
    }
}

// Plays one case on a machine of its own, with either loop, so that the two runs share nothing but
// the case.
Outcome run(const Case& c, bool drawing_every_turn) {
    platform::TestMachineSetup setup;
    setup.command_tail = " ONE.TXT" + c.options;
    test_support::EditorOnTestMachine t(setup);
    t.drive.write("ONE.TXT", c.file);
    start_up(t.editor);
    bool set_up = false;
    std::size_t next_batch = 0;
    Outcome result;
    const auto look = [&](const char* when) {
        result.seen.push_back({when, test_support::screen_of(t.machine), t.machine.video().cursor_position()});
    };
    t.machine.record_frames(true);
    t.machine.on_tone([&] { look("tone"); });
    t.machine.on_pause([&] { look("pause"); });
    t.machine.on_wait_key([&] {
        // With keys still waiting the two loops may show different windows, so only a wait with
        // none left counts as a screen the user sees.
        if (t.machine.key_waiting()) return;
        // Looks before the next batch goes in, so the picture shows the result of the one before.
        look("wait");
        // Done at the first empty wait, when the document start is over, so that the start cannot
        // undo what is set here.
        if (!set_up && c.set_up) c.set_up(t.editor);
        set_up = true;
        // Once the batches are used up nothing more is typed, and the wait ends the script.
        if (next_batch < c.batches.size()) {
            for (Keystroke key : c.batches[next_batch]) t.machine.type_ahead(key);
            ++next_batch;
        }
    });
    try {
        // Does not return, so the next line is reached only when the flag is false.
        if (drawing_every_turn) loop_drawing_every_turn(t.editor);
        run_main_loop(t.editor, Next::start_document);
    } catch (const platform::ScriptEnded&) {
    }
    look("end");
    result.frames = t.machine.frames();
    result.tones = t.machine.tones();
    const auto store = document_text(t.editor.machine, t.editor.state.active);
    // The store is larger than the text; only its first byte_count bytes belong to the document.
    result.text.assign(store.begin(), store.begin() + t.editor.state.active.byte_count);
    result.numbers = t.editor.state.numbers;
    return result;
}

// The rows of `screen` that differ from `expected`, as characters, for a failure message.
std::string differing_rows(const platform::Video::ScreenMemory& screen, const platform::Video::ScreenMemory& expected) {
    std::string rows;
    for (int row = 0; row < platform::screen_rows; ++row) {
        const auto at = platform::cell_offset(row, 0);
        // A row is 80 cells of two bytes, character and attribute, hence 160. The comparison
        // covers both but the message prints characters only, so a row that differs just in
        // attributes appears with two equal lines.
        if (std::equal(screen.begin() + at, screen.begin() + at + 160, expected.begin() + at)) continue;
        std::string shown, wanted;
        for (int column = 0; column < platform::screen_columns; ++column) {
            shown.push_back(static_cast<char>(screen[at + column * 2] < 0x20 ? '.' : screen[at + column * 2]));
            wanted.push_back(static_cast<char>(expected[at + column * 2] < 0x20 ? '.' : expected[at + column * 2]));
        }
        rows += "row " + std::to_string(row) + ": " + shown + "\n  wanted " + wanted + "\n";
    }
    return rows;
}

// Fills the block that Alt+P pastes. The rows must fit block.bytes, and the callers end each row
// with CR.
void set_block(Editor& editor, std::string_view rows) {
    std::copy(rows.begin(), rows.end(), editor.state.block.bytes.begin());
    editor.state.block.length = static_cast<std::uint16_t>(rows.size());
}

const Batch alt_p{keys::alt('p')};

TEST(TypedAhead, every_screen_the_user_sees_is_the_one_drawing_every_turn_shows) {
    // Two bytes short of the limit, while the block of that case brings nine, so the paste has to
    // stop partway.
    const std::string nearly_full = test_support::document_of_size("start\r\n", edit_size_limit - 2);
    // The rows put tones, boxes, questions and scrolling in the middle of a batch, where a redraw
    // wrongly left out would be seen. Ninety w's, for example, do not fit the window's 78 columns,
    // so it has to scroll while keys still wait.
    const Case cases[] = {
        {"a paste of lines from inside the window rings the margin bell on the way",
         "first\r\nsecond\r\n", "", [](Editor& e) { set_block(e, "abcdefgh\rij\rklmnopqrstu\r"); e.state.margins.right = 9; },
         {Batch{keys::right, keys::right, keys::right, keys::right} + alt_p, typed("z")}},
        {"a paste on the last line is refused byte by byte", "one\r\n", "",
         [](Editor& e) { set_block(e, "xy\r"); }, {Batch{keys::down} + alt_p}},
        {"a paste that fills the document stops at the size-limit box, dropping the keys typed ahead",
         nearly_full, "", [](Editor& e) { set_block(e, "abcdefgh\r"); }, {alt_p + typed("qr"), typed("s")}},
        {"a paste of a tab and control bytes", "one\r\n\r\n", "",
         [](Editor& e) { set_block(e, "a\tb\x01" "c\x08" "d\r"); }, {alt_p}},
        {"typing ahead rings the bell at the margin, before and after the insert", "0123456789abc\r\n\r\n", "",
         [](Editor& e) { e.state.margins.right = 12; },
         {typed("xy") + Batch{keys::end} + typed("de"), typed("\r" "fghijklmnopq")}},
        {"typing ahead with Enter, Backspace, Tab, control characters and overwrite", "one\r\ntwo\r\n\r\n", "", nullptr,
         {typed("ab\rcd\x08\x08" "e\tf\x01g"), Batch{keys::insert} + typed("XYZ\r\r") + Batch{keys::insert} + typed("h")}},
        {"a terminal's paste holding a tab", "one\r\n\r\n", "", nullptr,
         {typed("ab") + Batch{keys::tab_byte} + typed("c\rd")}},
        {"a long line typed ahead scrolls the window", "\r\n", "", nullptr,
         {typed(std::string(90, 'w') + "\r" + std::string(30, 'v'))}},
        {"Enter typed ahead at the bottom row scrolls past a page break", "a\r\n\r\n", " /p25", nullptr,
         {typed(std::string(30, '\r') + "end")}},
        {"typing ahead in the split view, Tab changing windows", "left\r\n\r\n", "", nullptr,
         {Batch{keys::alt('w')} + typed("abc\tXYZ\tq\r\tr")}},
        {"typing ahead up to a question, then on after it", "one\r\n\r\n", "", nullptr,
         {typed("abc") + Batch{keys::alt('x'), keys::escape} + typed("de"), typed("f")}},
        {"typing ahead after the time is typed", "one\r\n\r\n", "", nullptr, {Batch{keys::alt('t')} + typed("xy")}},
        {"typing ahead onto the last line is refused key by key", "one\r\n", "", nullptr,
         {Batch{keys::down} + typed("abc") + Batch{keys::up} + typed("d")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.behaviour);
        const Outcome expected = run(c, true);
        const Outcome got = run(c, false);
        // An ASSERT, as the loop below indexes both lists with one counter.
        ASSERT_EQ(got.seen.size(), expected.seen.size());
        for (std::size_t i = 0; i < got.seen.size(); ++i) {
            SCOPED_TRACE(std::to_string(i) + ": " + expected.seen[i].when);
            EXPECT_EQ(got.seen[i].when, expected.seen[i].when);
            EXPECT_EQ(got.seen[i].cursor, expected.seen[i].cursor);
            // Compared as a bool so that a failure prints the differing rows instead of the whole
            // screen memory.
            EXPECT_TRUE(got.seen[i].screen == expected.seen[i].screen)
                << differing_rows(got.seen[i].screen, expected.seen[i].screen);
        }
        EXPECT_TRUE(got.frames == expected.frames);
        EXPECT_EQ(got.tones, expected.tones);
        EXPECT_EQ(got.text, expected.text);
        EXPECT_EQ(got.numbers.decimal_text, expected.numbers.decimal_text);
        EXPECT_EQ(got.numbers.decimal_length, expected.numbers.decimal_length);
    }
}

// While typed keys wait the window stays as it was; it is drawn once they have run out.
TEST(TypedAhead, keys_that_wait_are_not_drawn_one_by_one) {
    platform::TestMachineSetup setup;
    setup.command_tail = " ONE.TXT";
    test_support::EditorOnTestMachine t(setup);
    t.drive.write("ONE.TXT", "one\r\n\r\n");
    start_up(t.editor);
    std::vector<std::string> rows_while_waiting;
    bool typed_ahead = false;
    t.machine.on_wait_key([&] {
        // Keys are waiting here, so the row is noted just before each one is read.
        if (t.machine.key_waiting()) {
            rows_while_waiting.push_back(t.machine.text(2, 1, 6));
        } else if (!typed_ahead) {
            // The first wait without keys brings all four at once. At the next such wait
            // typed_ahead is set, nothing comes and the script ends.
            for (Keystroke key : typed("abc\rd")) t.machine.type_ahead(key);
            typed_ahead = true;
        }
    });
    try {
        run_main_loop(t.editor, Next::start_document);
    } catch (const platform::ScriptEnded&) {
    }
    // Four notes, one each for a, b, Enter and d, still showing the loaded "one". The length 6 is
    // given because empty cells hold NUL, which would otherwise end the string.
    EXPECT_EQ(rows_while_waiting, std::vector<std::string>(4, std::string("one\0\0\0", 6)));
    // Drawn once the keys ran out: Enter broke the line after "abc", and the d went in front of
    // "one" on the new row.
    EXPECT_EQ(t.machine.text(2, 1, 4), std::string("abc\0", 4));
    EXPECT_EQ(t.machine.text(3, 1, 5), std::string("done\0", 5));
}

}  // namespace
}  // namespace wup
