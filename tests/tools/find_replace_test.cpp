/*
 * Runs the whole find command on small documents and checks where it leaves the cursor and the
 * window, which text counts as a match, and how a failed search is reported. Most tests are tables
 * of SearchCase rows that check_search plays one by one, each in a fresh FindRun: load the
 * document, place the cursor, type the request, then compare. The others look at what such a
 * comparison can't show: the box while it is open, the redrawn window, the kept find text and the
 * way in from the main loop. Expected positions are screen coordinates, so they depend on the
 * window and its scroll column as well as on the document.
 */
#include "tools/find_replace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "core/cursor_movement.h"
#include "core/redraw.h"
#include "document/document_memory.h"
#include "support/screen_copy.h"
#include "support/test_editor.h"
#include "tools/find_run.h"

namespace wup {
namespace {

namespace keys = platform::keys;
using platform::CursorPosition;
using test_support::attribute_picture;
using test_support::FindRun;
using test_support::picture;
using test_support::Placement;
using test_support::Request;
using test_support::screen_of;
using test_support::Window;

// Where a search leaves the window: a match shows with the cursor on its first character.
struct Found {
    // Row 2 shows top_line and column 1 shows the first character when nothing is scrolled. In a
    // single or left window the document column is cursor column plus scroll_column; in the right
    // window 40 is taken off, so column 68 with scroll 73 is document column 101, which is
    // position 100.
    CursorPosition cursor;
    std::uint16_t top_line = 0;
    std::uint16_t scroll_column = 0;
};

// The document is given without its last CR LF, because check_search adds one when it compares the
// text afterwards.
struct SearchCase {
    const char* behaviour;
    std::string document;
    Placement before;
    Request request;
    std::optional<Found> found;  // nothing: "No match..."
};

// Plays one case in its own editor. A match must be silent, and a miss must beep once and leave
// cursor and scrolling as they were; in both cases the text must be unchanged and not marked as
// modified.
void check_search(const SearchCase& c) {
    SCOPED_TRACE(c.behaviour);
    FindRun t;
    t.give_document(c.document);
    t.place(c.before);
    EXPECT_EQ(t.find(c.request), Next::redraw);
    if (c.found) {
        EXPECT_EQ(t.cursor(), c.found->cursor);
        EXPECT_EQ(t.editor.state.active.top_line, c.found->top_line);
        EXPECT_EQ(t.editor.state.active.scroll_column, c.found->scroll_column);
        EXPECT_TRUE(t.machine.tones().empty());
    } else {
        // After "No match..." the cursor stands where it was, on the same character.
        EXPECT_EQ(t.cursor(), (CursorPosition{c.before.row, c.before.column}));
        EXPECT_EQ(t.editor.state.active.top_line, c.before.top_line);
        EXPECT_EQ(t.editor.state.active.scroll_column, c.before.scroll_column);
        // This has to be an ASSERT, as the next line reads the first tone.
        ASSERT_EQ(t.machine.tones().size(), 1u);
        EXPECT_EQ(t.machine.tones()[0].divisor, 880);
    }
    // Finding changes no text.
    EXPECT_EQ(t.text(), c.document + "\r\n");
    EXPECT_FALSE(t.editor.state.active.modified);
}

// The start is worked out in document columns: column 1 with scroll column 4 is document column 5,
// so the "abc" beginning there is passed over and the one at column 9 is found. In the right
// window screen column 41 is document column 1, so the match at document column 5 shows at 45.
TEST(Find, the_search_starts_one_past_the_cursor_and_goes_forward_to_the_last_line) {
    const SearchCase cases[] = {
        {"the match under the cursor is passed over", "abc abc", {.column = 1}, {"abc"}, Found{{2, 5}}},
        {"a match one right of the cursor is found", "xabc", {.column = 1}, {"abc"}, Found{{2, 2}}},
        {"a match left of the cursor is not found", "abc xyz\r\nzzabc", {.column = 3}, {"abc"}, Found{{3, 3}}},
        {"nothing above the cursor's line is searched", "abc\r\nxyz", {.row = 3}, {"abc"}, std::nullopt},
        {"no search around the end", "abc\r\nabc\r\nxyz", {.row = 4, .column = 1}, {"abc"}, std::nullopt},
        {"the scroll column counts", "abc abc abc", {.column = 1, .scroll_column = 4}, {"abc"}, Found{{2, 9}}},
        {"right of the line's end the next line", "abc\r\nabc", {.column = 30}, {"abc"}, Found{{3, 1}}},
        {"below the last line nothing", "abc", {.row = 10}, {"abc"}, std::nullopt},
        {"in the right window the column counts from 41", "abc abc", {.column = 41, .window = Window::right},
         {"abc"}, Found{{2, 45}}},
        {"in the left window", "xabc", {.column = 1, .window = Window::left}, {"abc"}, Found{{2, 2}}},
        {"the find text's leading blanks", "abc  abc", {.row = 2, .column = 1}, {"  abc"}, Found{{2, 4}}},
        {"a match on the last line", "x\r\nabc", {}, {"bc"}, Found{{3, 2}}},
    };
    for (const SearchCase& c : cases) check_search(c);
}

TEST(Find, after_no_match_in_a_window_scrolled_sideways_the_cursor_stays_on_its_character) {
    // Document columns 1 to 120 hold the digits of their own numbers' last place.
    std::string digits;
    // Column n holds n modulo 10, so the expected character follows from the placement: 78 + 13 =
    // 91 gives 1, and 41 - 40 + 63 = 64 in the right window gives 4.
    for (int i = 1; i <= 120; ++i) digits += static_cast<char>('0' + i % 10);
    struct Case {
        const char* behaviour;
        Placement before;
        Request request;
        char under_cursor;
    };
    // A replacement text turns the request into a replace; "q" is not in the document, so this too
    // ends in "No match...".
    const Request replace{"q", "r", 0, 'N'};
    const Case cases[] = {
        {"single window, document column 91", {.column = 78, .scroll_column = 13}, {"q"}, '1'},
        {"single window, replace mode", {.column = 78, .scroll_column = 13}, replace, '1'},
        {"single window, document column 57", {.column = 40, .scroll_column = 17}, {"q"}, '7'},
        {"left window", {.column = 38, .scroll_column = 54, .window = Window::left}, {"q"}, '2'},
        {"left window, replace mode", {.column = 38, .scroll_column = 54, .window = Window::left}, replace, '2'},
        {"right window", {.column = 41, .scroll_column = 63, .window = Window::right}, {"q"}, '4'},
        {"right window, replace mode", {.column = 41, .scroll_column = 63, .window = Window::right}, replace, '4'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.behaviour);
        FindRun t;
        t.give_document(digits + "\r\nend");
        t.place(c.before);
        t.find(c.request);
        ASSERT_EQ(t.machine.tones().size(), 1u);
        EXPECT_EQ(t.cursor(), (CursorPosition{c.before.row, c.before.column}));
        EXPECT_EQ(t.editor.state.active.scroll_column, c.before.scroll_column);
        // The window the main loop draws next shows that character under the cursor.
        redraw(t.editor);
        EXPECT_EQ(t.machine.character(t.cursor().row, t.cursor().column), c.under_cursor);
    }
}

// The characters { and ` stand right after z and right before a, and 20h below them are [ and @. A
// folding range one too wide at either end would make those pairs match.
TEST(Find, ignoring_case_folds_only_a_to_z_on_both_sides) {
    const std::string mixed = "x\r\nABC\r\nAbc\r\nabc";
    const SearchCase cases[] = {
        {"abc finds ABC", mixed, {}, {"abc"}, Found{{3, 1}}},
        {"ABC finds ABC", mixed, {}, {"ABC"}, Found{{3, 1}}},
        {"abc finds Abc", mixed, {.row = 3}, {"abc"}, Found{{4, 1}}},
        {"abc finds abc", mixed, {.row = 4}, {"abc"}, Found{{5, 1}}},
        {"case sensitive, only abc", mixed, {}, {"abc", "", 'Y'}, Found{{5, 1}}},
        {"case sensitive, ABC is not abc", "x\r\nabc", {}, {"ABC", "", 'Y'}, std::nullopt},
        // 82h and 90h are the small and the capital e with an acute accent.
        {"an accented letter is not folded", "x\r\n\x90", {}, {"\x82"}, std::nullopt},
        {"an accented letter finds itself", "x\r\n\x82", {}, {"\x82"}, Found{{3, 1}}},
        {"{ is not [", "x\r\n[", {}, {"{"}, std::nullopt},
        {"` is not @", "x\r\n@", {}, {"`"}, std::nullopt},
    };
    for (const SearchCase& c : cases) check_search(c);
}

TEST(Find, the_find_text_is_kept_upper_cased_after_a_search_that_ignores_case) {
    FindRun t;
    t.give_document("x\r\nabc");
    t.place({});
    t.find({"abc"});
    EXPECT_EQ(t.cursor(), (CursorPosition{3, 1}));
    t.place({});
    // No keys are queued, so the dialog opens, shows the kept text and stops there, still on the
    // screen.
    EXPECT_THROW(t.run(find_and_replace), platform::ScriptEnded);
    EXPECT_EQ(picture(t.machine, 12, 31, 4), "ABC_");
}

// A document of `lines` lines "n" with `text` at `position` of line `line`.
std::string with_text_at(int lines, int line, int position, const std::string& text) {
    std::string document;
    for (int i = 0; i < lines; ++i) {
        if (i > 0) document += "\r\n";
        // The dashes make position count from 0, and neither they nor the "n" lines can match
        // "abc" by themselves.
        document += i == line ? std::string(static_cast<std::size_t>(position), '-') + text : "n";
    }
    return document;
}

// Up to line index 9 the window stays at the top, and row is index + 2; index 100 needs top_line
// 91, also when the window began at 50. Sideways, position 77 still fits at column 78, but 78 does
// not, so the cursor goes to 68 with scroll column 79 - 68 = 11. In the left window the column is
// 28 instead.
TEST(Find, a_match_is_shown_on_row_11_with_9_lines_above_and_10_columns_before_the_right_edge) {
    const SearchCase cases[] = {
        {"line index 3", with_text_at(120, 3, 0, "abc"), {}, {"abc"}, Found{{5, 1}}},
        {"line index 8", with_text_at(120, 8, 0, "abc"), {}, {"abc"}, Found{{10, 1}}},
        {"line index 9", with_text_at(120, 9, 0, "abc"), {}, {"abc"}, Found{{11, 1}, 0}},
        {"line index 100", with_text_at(120, 100, 0, "abc"), {}, {"abc"}, Found{{11, 1}, 91}},
        {"line index 100 from a scrolled window", with_text_at(120, 100, 0, "abc"), {.top_line = 50}, {"abc"},
         Found{{11, 1}, 91}},
        {"position 77", with_text_at(5, 2, 77, "abc"), {}, {"abc"}, Found{{4, 78}}},
        {"position 78", with_text_at(5, 2, 78, "abc"), {}, {"abc"}, Found{{4, 68}, 0, 11}},
        {"position 100", with_text_at(5, 2, 100, "abc"), {}, {"abc"}, Found{{4, 68}, 0, 33}},
        {"position 37 in the right window", with_text_at(5, 2, 37, "abc"), {.column = 41, .window = Window::right},
         {"abc"}, Found{{4, 78}}},
        {"position 100 in the right window", with_text_at(5, 2, 100, "abc"), {.column = 41, .window = Window::right},
         {"abc"}, Found{{4, 68}, 0, 73}},
        {"position 100 in the left window", with_text_at(5, 2, 100, "abc"), {.window = Window::left}, {"abc"},
         Found{{4, 28}, 0, 73}},
        // The last place a line of 200 bytes can hold a match: past the cursor keys' scroll limit.
        {"position 195 of a 200-byte line", with_text_at(5, 2, 195, "abc"), {}, {"abc"}, Found{{4, 68}, 0, 128}},
    };
    for (const SearchCase& c : cases) check_search(c);
}

TEST(Find, lines_longer_than_200_bytes_are_not_searched) {
    // The limit counts the line end: 196 + 3 + 2 = 201 bytes is one too many, while the 200-byte
    // line in the test above is still searched.
    const std::string long_line = std::string(196, '-') + "abc";  // 201 bytes with its CR LF
    const SearchCase cases[] = {
        {"a line of 201 bytes is passed over", "x\r\n" + long_line + "\r\n--abc", {}, {"abc"}, Found{{4, 3}}},
        {"its first characters too", "x\r\nabc" + long_line + "\r\n--abc", {}, {"abc"}, Found{{4, 3}}},
        {"a line of 201 bytes alone", "x\r\n" + long_line, {}, {"abc"}, std::nullopt},
        {"the cursor's own line", long_line + "\r\nabc", {}, {"abc"}, Found{{3, 1}}},
    };
    for (const SearchCase& c : cases) check_search(c);
}

TEST(Find, no_match_shows_its_box_with_the_refusal_beep_and_a_pause_then_closes_it) {
    FindRun t;
    t.give_document("abc\r\nxyz");
    t.place({.row = 3, .column = 5, .scroll_column = 7});
    bool box_seen = false;
    // The box is gone once find() returns, so it is looked at from the callback of the tone, while
    // it is open.
    t.machine.on_tone([&] {
        box_seen = true;
        EXPECT_EQ(picture(t.machine, 11, 28, 24), "+======================+");
        EXPECT_EQ(picture(t.machine, 12, 28, 24), "|      No match...     |");
        EXPECT_EQ(attribute_picture(t.machine, 12, 28, 24), std::string(24, 'Y'));
        EXPECT_EQ(picture(t.machine, 13, 28, 24), "+======================+");
    });
    t.machine.record_frames(true);
    EXPECT_EQ(t.find({"abc"}), Next::redraw);
    // Without this flag the checks in the callback would pass unnoticed if no tone ever sounded.
    EXPECT_TRUE(box_seen);
    ASSERT_EQ(t.machine.tones().size(), 1u);
    // The tick is taken from the recorded tone itself, so only 880 and 2 are really compared.
    EXPECT_EQ(t.machine.tones()[0], (platform::RecordedTone{880, 2, t.machine.tones()[0].at_tick}));
    // The tone takes its 3 ticks, then the box stays for more than 30.
    EXPECT_GT(t.machine.ticks() - t.machine.tones()[0].at_tick, 33u);
    // Two frames open it; it closes in yellow on blue and leaves the background that was
    // under the cursor (the screen colour, black here) where it stood.
    const auto& frames = t.machine.frames();
    ASSERT_EQ(frames.size(), 3u + 2u + 3u);  // the dialog's box, then this one opening and closing
    // Frames 0 to 2 belong to the dialog, 3 and 4 to the opening and 5 to 7 to the closing. Each
    // cell is a character byte and then its attribute, hence the + 1.
    EXPECT_EQ(frames[3][platform::cell_offset(11, 36) + 1], 0x4E);
    EXPECT_EQ(frames[5][platform::cell_offset(11, 28) + 1], 0x1E);
    for (int column = 28; column <= 51; ++column) {
        EXPECT_EQ(t.machine.character(12, column), ' ');
        EXPECT_EQ(t.machine.attribute(12, column), 0x00);
    }
    EXPECT_EQ(t.cursor(), (CursorPosition{3, 5}));
    EXPECT_EQ(t.editor.state.active.scroll_column, 7);
}

TEST(Find, the_screen_comes_back_after_no_match_when_it_could_be_saved) {
    FindRun t;
    t.give_document("abc");
    ASSERT_TRUE(test_support::give_second_document(t.editor));
    t.place({});
    for (int row = 0; row < platform::screen_rows; ++row) {
        for (int column = 0; column < platform::screen_columns; ++column) {
            t.machine.video().set_cell(row, column, {static_cast<std::uint8_t>('a' + (row + column) % 26), 0x1E});
        }
    }
    const platform::Video::ScreenMemory before = screen_of(t.machine);
    t.find({"q"});
    // The tone proves that the box was shown, so the comparison below covers the closing of both
    // boxes.
    EXPECT_EQ(t.machine.tones().size(), 1u);
    EXPECT_TRUE(std::ranges::equal(t.machine.video().memory(), before));
}

TEST(Find, a_match_far_right_is_drawn_inside_the_window_and_the_cursor_keys_go_on_from_it) {
    FindRun t;
    t.give_document(with_text_at(5, 2, 195, "abc"));
    t.place({.column = 41, .window = Window::right});
    t.find({"abc"});
    // Position 195 is document column 196, shown at column 68, the 28th of the right window: 196 -
    // 28 = 168.
    ASSERT_EQ(t.editor.state.active.scroll_column, 195 - 27);
    ASSERT_EQ(t.cursor(), (CursorPosition{4, 68}));
    for (int row = 0; row < platform::screen_rows; ++row) {
        // Columns 0 to 39 get a mark before the redraw, so that anything drawn outside the right
        // window shows up.
        for (int column = 0; column < 40; ++column) t.machine.video().set_cell(row, column, {'L', 0x07});
    }
    redraw(t.editor);
    // Document columns 168 to 205 fill the right window; the left half is not touched.
    EXPECT_EQ(t.machine.text(4, 41, 38), std::string(27, '-') + "abc" + std::string(8, '\0'));
    const std::string ticks(8, '\xD1');
    // The ruler starts at document column 169, so "17" begins at column 170. The literal is split
    // after \xD1 because the digits would otherwise be read as part of the hex escape.
    EXPECT_EQ(t.machine.text(1, 41, 38), "\xD1" "17" + ticks + "18" + ticks + "19" + ticks + "20" + std::string(5, '\xD1'));
    for (int row = 2; row < 22; ++row) EXPECT_EQ(t.machine.text(row, 0, 40), std::string(40, 'L')) << row;
    // Right stays at the last column without scrolling further; Left and Home scroll back.
    for (int i = 0; i < 12; ++i) cursor_right(t.editor);
    // Ten of the twelve steps lead from column 68 to 78; the other two change nothing.
    EXPECT_EQ(t.cursor(), (CursorPosition{4, 78}));
    EXPECT_EQ(t.editor.state.active.scroll_column, 168);
    // 37 steps lead from column 78 to 41, and the 38th scrolls the window back by one, to 167.
    for (int i = 0; i < 38; ++i) cursor_left(t.editor);
    EXPECT_EQ(t.cursor(), (CursorPosition{4, 41}));
    EXPECT_EQ(t.editor.state.active.scroll_column, 167);
    cursor_home(t.editor);
    EXPECT_EQ(t.editor.state.active.scroll_column, 0);
}

TEST(Find, alt_f_in_the_main_loop_runs_find_and_replace) {
    FindRun t;
    t.give_document("x\r\nabc");
    t.place({});
    // These keys wait in the queue for the dialog; Alt+F itself is handed straight to
    // dispatch_key.
    t.fill_in({"b"});
    EXPECT_EQ(dispatch_key(t.editor, keys::alt('f')), Next::redraw);
    EXPECT_EQ(t.cursor(), (CursorPosition{3, 2}));
}

}  // namespace
}  // namespace wup
