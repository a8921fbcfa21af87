/*
 * Runs find_and_replace with a replacement given and checks the text, the cursor and the scrolling
 * it leaves behind, and what the screen shows at the moments it stops. A test gives the document,
 * places the cursor and window, fills in the request and queues the answers before it starts the
 * run. Asked and Watched extend FindRun with hooks that log those moments and compare the window
 * with the text while the run is still going on. Many documents start with a line "x", because a
 * match under the cursor at the start is left alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/document_memory.h"
#include "support/edited_document.h"
#include "support/test_editor.h"
#include "tools/find_replace.h"
#include "tools/find_run.h"

namespace wup {
namespace {

namespace keys = platform::keys;
using platform::CursorPosition;
using test_support::Area;
using test_support::document_of_size;
using test_support::FindRun;
using test_support::Placement;
using test_support::Request;
using test_support::Window;

// The REPLACE? box: rows 16 to 18, columns 25 to 54.
constexpr Area question_box{16, 18, 25, 54};

// Cursor positions are screen cells. Row 2 shows the first line, and in a single or left window
// column 1 shows the first byte when nothing is scrolled; the right window starts at column 41.
struct ReplaceCase {
    const char* behaviour;
    std::string document;
    Placement before;
    Request request;  // the prompt answer N unless the case says otherwise
    std::vector<std::string> lines;  // the document's lines afterwards, from the first
    CursorPosition cursor;
    std::uint16_t scroll_column = 0;  // the run ends with the last replacement in view
};

TEST(ReplaceRun, without_the_prompt_every_match_after_the_cursor_is_replaced) {
    const std::string far = std::string(190, '-') + "abc";
    // The cursor ends on the last character put in, and the search goes on behind it: that is why
    // "a" by "aa" ends at all. In the split views the line is 52 long: with 23 columns scrolled
    // away its last character is the 29th of the window, column 29 on the left and 41 + 28 = 69 on
    // the right.
    const ReplaceCase cases[] = {
        {"a by aa in aaa gives six", "x\r\naaa", {}, {"a", "aa"}, {"x", "aaaaaa"}, {3, 6}},
        {"a by a ends", "x\r\naaa\r\na", {}, {"a", "a"}, {"x", "aaa", "a"}, {4, 1}},
        {"a word throughout", "x the\r\nother the\r\nthe", {}, {"the", "teh"}, {"x teh", "otehr teh", "teh"}, {4, 3}},
        {"the match under the cursor stays", "the the", {}, {"the", "teh"}, {"the teh"}, {2, 7}},
        {"a shorter replacement", "x\r\nabcabc", {}, {"abc", "x"}, {"x", "xx"}, {3, 2}},
        {"the replacement's trailing blanks", "x\r\na-b-c", {}, {"-", "  "}, {"x", "a  b  c"}, {3, 6}},
        {"ignoring case", "x\r\nAbc aBC", {}, {"abc", "x"}, {"x", "x x"}, {3, 3}},
        {"minding case", "x\r\nAbc abc", {}, {"abc", "x", 'Y'}, {"x", "Abc x"}, {3, 5}},
        {"the inserted text is not searched again", "x\r\nab", {}, {"ab", "abab"}, {"x", "abab"}, {3, 4}},
        {"in the right window", "x\r\nab ab", {.column = 41, .window = Window::right}, {"ab", "xyz"},
         {"x", "xyz xyz"}, {3, 47}},
        // At the window's last column the text scrolls on under the cursor while it is inserted.
        {"at the window's edge", "x\r\n" + std::string(75, '-') + "ab", {}, {"ab", "WXYZ"},
         {"x", std::string(75, '-') + "WXYZ"}, {3, 77}, 2},
        {"far right in a line of 195 bytes", "x\r\n" + far, {}, {"abc", "ABCDEFGHIJ"},
         {"x", std::string(190, '-') + "ABCDEFGHIJ"}, {3, 77}, 123},
        {"right of the left window", "x\r\n" + std::string(50, '-') + "ab", {.window = Window::left}, {"ab", "XY"},
         {"x", std::string(50, '-') + "XY"}, {3, 29}, 23},
        {"right of the right window", "x\r\n" + std::string(50, '-') + "ab", {.column = 41, .window = Window::right},
         {"ab", "XY"}, {"x", std::string(50, '-') + "XY"}, {3, 69}, 23},
    };
    for (const ReplaceCase& c : cases) {
        SCOPED_TRACE(c.behaviour);
        FindRun t;
        t.give_document(c.document);
        t.place(c.before);
        Request request = c.request;
        // The cases are constant, so the answer goes into a copy.
        request.prompt_answer = 'N';
        EXPECT_EQ(t.find(request), Next::redraw);
        for (std::size_t i = 0; i < c.lines.size(); ++i) EXPECT_EQ(t.line(i), c.lines[i]) << "line " << i;
        EXPECT_EQ(t.cursor(), c.cursor);
        EXPECT_EQ(t.editor.state.active.scroll_column, c.scroll_column);
        // The cursor stands on the last character inserted, and the window shows it there.
        redraw(t.editor);
        // Reads the replacement's last character, so a case must not have an empty replacement.
        EXPECT_EQ(t.machine.character(t.cursor().row, t.cursor().column), c.request.replacement.back());
        EXPECT_TRUE(t.machine.tones().empty());
        // This holds even for "a" by "a", where the text comes out the same.
        EXPECT_TRUE(t.editor.state.active.modified);
    }
}

// Each question as the user saw it: where the cursor stood.
struct Asked : FindRun {
    std::vector<CursorPosition> questions;
    // The text check lets waits for other keys pass. The two corner characters pin the box to the
    // cells of question_box, the area left out when the window is compared.
    Asked() {
        machine.on_wait_key([this] {
            if (machine.text(17, 33, 14) != "REPLACE? (Y/N)") return;
            questions.push_back(cursor());
            EXPECT_EQ(machine.attribute(17, 33), 0x74);
            EXPECT_EQ(machine.character(16, 25), 0xC9);
            EXPECT_EQ(machine.character(18, 54), 0xBC);
            // The window behind the box shows the match and every replacement made so far.
            EXPECT_TRUE(window_up_to_date(question_box));
        });
    }
};

TEST(ReplaceRun, with_the_prompt_y_replaces_n_offers_the_next_match_and_esc_stops_the_run) {
    struct Case {
        const char* behaviour;
        std::string document;
        std::vector<platform::Keystroke> answers;
        std::string line;  // line 1 afterwards
        std::vector<CursorPosition> questions;
        CursorPosition cursor;
    };
    const auto key = [](char c) { return platform::keystroke_for(static_cast<std::uint8_t>(c)); };
    // Skipping moves on by one character, replacing by the whole replacement. In "aaa" N at column
    // 1 is followed by the match at column 2, and Y there gives "aX". In "aa aa" Y turns the first
    // match into one character, so the second is offered at column 3; skipped, it is offered at
    // column 4.
    const Case cases[] = {
        {"N offers the overlapping match", "x\r\naaa", {key('N'), key('Y')}, "aX", {{3, 1}, {3, 2}}, {3, 2}},
        {"y replaces too", "x\r\naa aa", {key('y'), key('y')}, "X X", {{3, 1}, {3, 3}}, {3, 3}},
        {"any other key skips", "x\r\naa aa", {keys::enter, key('q')}, "aa aa", {{3, 1}, {3, 4}}, {3, 4}},
        {"Esc stops the run and keeps what was replaced", "x\r\naa aa aa", {key('Y'), keys::escape},
         "X aa aa", {{3, 1}, {3, 3}}, {3, 3}},
        {"Esc at once", "x\r\naa\r\naa", {keys::escape}, "aa", {{3, 1}}, {3, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.behaviour);
        Asked t;
        t.give_document(c.document);
        t.place({});
        // The prompt answer is left at its default, which asks before each replacement.
        t.fill_in({"aa", "X"});
        for (platform::Keystroke answer : c.answers) t.machine.press(answer);
        EXPECT_EQ(t.run(find_and_replace), Next::redraw);
        EXPECT_EQ(t.line(1), c.line);
        EXPECT_EQ(t.questions, c.questions);
        EXPECT_EQ(t.cursor(), c.cursor);
        // No answer is left over, so the run asked as often as the case expects.
        EXPECT_EQ(t.machine.keys_left(), 0u);
        EXPECT_TRUE(t.machine.tones().empty());
        // A match left alone still counts as a change.
        EXPECT_TRUE(t.editor.state.active.modified);
    }
}

std::string times(int count, const std::string& text) {
    std::string repeated;
    for (int i = 0; i < count; ++i) repeated += text;
    return repeated;
}

// A match of 3 bytes becomes 23, so the line of 38 bytes grows by 20 each time. After the ninth it
// has 218, and the last three matches must still be found: what counts is the length before the
// run changed the line.
TEST(ReplaceRun, a_line_the_run_lengthens_past_200_bytes_is_searched_to_its_end) {
    const std::string cats = times(12, "cat");  // 38 bytes with its CR LF
    const std::string w23(23, 'W');
    const std::string long_before = "cat" + std::string(196, '-');  // 201 bytes with its CR LF
    struct Case {
        const char* behaviour;
        std::string document;
        bool prompt;
        std::vector<std::string> lines;  // from line 1 on
        std::size_t questions;
    };
    // In the last two cases the long line begins with a match and has 201 bytes from the start, so
    // it is passed over, while the short line after it is replaced. That makes 12 + 1 questions in
    // the last case.
    const Case cases[] = {
        {"without the question", "x\r\n" + cats, false, {times(12, w23)}, 0},
        {"with the question", "x\r\n" + cats, true, {times(12, w23)}, 12},
        {"a line that was longer before the run stays unsearched", "x\r\n" + long_before + "\r\ncat", false,
         {long_before, w23}, 0},
        {"the next line is searched within the limit again", "x\r\n" + cats + "\r\n" + long_before + "\r\ncat", true,
         {times(12, w23), long_before, w23}, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.behaviour);
        Asked t;
        t.give_document(c.document);
        t.place({});
        t.fill_in({"cat", w23, 0, c.prompt ? 'Y' : 'N'});
        if (c.prompt) {
            // Exactly as many answers as questions: one question more would find no key.
            for (std::size_t i = 0; i < c.questions; ++i) t.machine.press(platform::keystroke_for('Y'));
        }
        t.run(find_and_replace);
        for (std::size_t i = 0; i < c.lines.size(); ++i) EXPECT_EQ(t.line(i + 1), c.lines[i]) << "line " << i + 1;
        EXPECT_EQ(t.questions.size(), c.questions);
        EXPECT_EQ(t.machine.keys_left(), 0u);
    }
}

TEST(ReplaceRun, with_the_second_document_present_each_question_leaves_the_screen_as_it_was) {
    Asked t;
    t.give_document("x\r\naa aa");
    ASSERT_TRUE(test_support::give_second_document(t.editor));
    t.place({});
    // Marks the row below the box, so that a screen given back wrongly, or not at all, is noticed
    // there.
    for (int column = 0; column < platform::screen_columns; ++column) t.machine.video().set_cell(23, column, {'S', 0x03});
    t.fill_in({"aa", "X"});
    t.machine.press({platform::keystroke_for('Y'), platform::keystroke_for('N')});
    t.run(find_and_replace);
    // The first match shrinks by one byte, so the second question comes at column 3 and not 4.
    EXPECT_EQ(t.questions, (std::vector<CursorPosition>{{3, 1}, {3, 3}}));
    EXPECT_EQ(t.line(1), "X aa");
    // The status line under the box, saved with the screen, is as it was.
    EXPECT_EQ(t.machine.text(23, 0, 80), std::string(80, 'S'));
    // The box itself must be gone after the last answer.
    EXPECT_NE(t.machine.text(17, 33, 14), "REPLACE? (Y/N)");
}

TEST(ReplaceRun, the_margin_bell_rings_when_a_line_reaches_the_right_margin_except_in_the_split_view) {
    struct Case {
        const char* behaviour;
        Window window;
        std::size_t bells;
    };
    // The same text and margin in both cases; the split view alone decides whether the bell rings.
    for (const Case& c : {Case{"single window", Window::single, 2}, Case{"split view", Window::left, 0}}) {
        SCOPED_TRACE(c.behaviour);
        FindRun t;
        t.give_document("x\r\nabc\r\nabcd");
        // With the margin at 5, "abc" reaches it as "abcde" with the last character put in. "abcd"
        // reaches it one character earlier, as "abcdd", and becomes "abcded" without a second
        // bell.
        t.place({.right_margin = 5, .window = c.window});
        std::vector<std::string> seen;
        // Runs at the moment of the bell, when a replacement may be only partly in. By then the
        // window must already show the character that rang it.
        t.machine.on_tone([&] {
            EXPECT_TRUE(t.window_up_to_date());
            seen.push_back(t.machine.text(t.cursor().row, 1, 6));
        });
        t.find({"c", "cde", 0, 'N'});
        EXPECT_EQ(t.line(1), "abcde");
        EXPECT_EQ(t.line(2), "abcded");
        ASSERT_EQ(t.machine.tones().size(), c.bells);
        for (const platform::RecordedTone& tone : t.machine.tones()) EXPECT_EQ(tone.divisor, 750);
        if (c.bells == 2) {
            // The bell goes with the character that made the line as long as the margin, shown.
            EXPECT_EQ(seen, (std::vector<std::string>{std::string("abcde\0", 6), std::string("abcdd\0", 6)}));
        }
    }
}

// Everything the user sees while a run waits: each margin bell, question and pause, with
// where the cursor and the window stood and the text of the cursor's line at that moment.
// At each of them the window shows exactly what a redraw draws, but for the box over it.
struct Watched : FindRun {
    std::vector<std::string> seen;
    // The key and pause hooks look for the text of their box first, so other waits and pauses
    // leave no entry. A bell has no box over the window, so its area is empty and the whole window
    // is compared.
    Watched() {
        machine.on_tone([this] { note("bell", {}); });
        machine.on_wait_key([this] {
            if (machine.text(17, 33, 14) == "REPLACE? (Y/N)") note("ask", question_box);
        });
        machine.on_pause([this] {
            if (machine.text(12, 27, 25) == "! Max file size Reached !") note("full", Area{11, 13, 20, 59});
        });
    }
    void note(const char* what, Area box) {
        const CursorPosition at = cursor();
        const WindowRecord& record = editor.state.active;
        const std::size_t shown_line = record.top_line + at.row - 2u;
        seen.push_back(std::string(what) + " " + std::to_string(at.row) + "," + std::to_string(at.column) + " scroll " +
                       std::to_string(record.scroll_column) + ": " + line(shown_line));
        EXPECT_TRUE(window_up_to_date(box)) << seen.back();
    }
};

TEST(ReplaceRun, each_bell_question_and_box_shows_the_text_as_far_as_the_replacement_has_gone_in) {
    const std::string dashes(75, '-');
    struct Case {
        const char* behaviour;
        std::string document;
        std::uint16_t right_margin;
        Request request;  // no question unless the case answers Y
        std::vector<platform::Keystroke> answers;
        std::vector<std::string> seen;
        std::vector<std::string> lines;  // from line 1 on
        CursorPosition cursor;
        std::uint16_t scroll_column = 0;
    };
    const auto yes = platform::keystroke_for('Y');
    // The replacement's first characters overwrite the match and the rest are inserted, so "abcd"
    // with "d" replaced is still 4 long at the first and rings there if the margin is 4. A shorter
    // replacement rings once the line has shrunk to the margin. A line that is past the margin and
    // stays past it is silent. At the window's edge the bell comes at column 78 with 1 column
    // scrolled, 79 in all; the window then scrolls once more, to column 77.
    const Case cases[] = {
        {"the bell with the replacement's first character", "x\r\nabcd", 4, {"d", "XYZ", 0, 'N'}, {},
         {"bell 3,4 scroll 0: abcX"}, {"abcXYZ"}, {3, 6}},
        {"the bell with a middle character", "x\r\nabcd", 5, {"d", "XYZ", 0, 'N'}, {},
         {"bell 3,5 scroll 0: abcXY"}, {"abcXYZ"}, {3, 6}},
        {"the bell with the last character", "x\r\nabcd", 6, {"d", "XYZ", 0, 'N'}, {},
         {"bell 3,6 scroll 0: abcXYZ"}, {"abcXYZ"}, {3, 6}},
        {"a shorter replacement that reaches the margin", "x\r\nabcdef", 5, {"cdef", "XYZ", 0, 'N'}, {},
         {"bell 3,5 scroll 0: abXYZ"}, {"abXYZ"}, {3, 5}},
        {"a line already past the margin", "x\r\nabcdef", 3, {"c", "XY", 0, 'N'}, {}, {}, {"abXYdef"}, {3, 4}},
        {"the bell while the text scrolls at the window's edge", "x\r\n" + dashes + "ab", 79, {"ab", "WXYZ", 0, 'N'},
         {}, {"bell 3,78 scroll 1: " + dashes + "WXYZ"}, {dashes + "WXYZ"}, {3, 77}, 2},
        {"questions and bells of two matches", "x\r\nab\r\nab", 3, {"b", "YZ", 0, 'Y'}, {yes, yes},
         {"ask 3,2 scroll 0: ab", "bell 3,3 scroll 0: aYZ", "ask 4,2 scroll 0: ab", "bell 4,3 scroll 0: aYZ"},
         {"aYZ", "aYZ"}, {4, 3}},
        {"a bell, then the size limit", document_of_size("x\r\naaa\r\n", 63949), 4, {"a", "aa", 0, 'N'}, {},
         {"bell 3,2 scroll 0: aaaa", "full 3,3 scroll 0: aaaa"}, {"aaaa"}, {3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.behaviour);
        Watched t;
        t.give_document(c.document);
        t.place({.right_margin = c.right_margin});
        t.fill_in(c.request);
        for (platform::Keystroke answer : c.answers) t.machine.press(answer);
        EXPECT_EQ(t.run(find_and_replace), Next::redraw);
        // Compares number, order and content at once, so a bell too many or a box too early fails
        // as well.
        EXPECT_EQ(t.seen, c.seen);
        for (std::size_t i = 0; i < c.lines.size(); ++i) EXPECT_EQ(t.line(i + 1), c.lines[i]) << "line " << i + 1;
        EXPECT_EQ(t.cursor(), c.cursor);
        EXPECT_EQ(t.editor.state.active.scroll_column, c.scroll_column);
        EXPECT_EQ(t.machine.keys_left(), 0u);
    }
}

TEST(ReplaceRun, a_replacement_past_the_edit_size_limit_stops_the_run_with_the_size_limit_box) {
    FindRun t;
    // The first replacement brings the text from 63949 to 63950 bytes, which is still accepted.
    // The second would make it 63951, so the run stops with "aaaa" in the line.
    t.give_document(document_of_size("x\r\naaa\r\n", 63949));
    t.place({});
    t.machine.on_tone([] { ADD_FAILURE() << "no tone: the box rings the console bell"; });
    t.find({"a", "aa", 0, 'N'});
    EXPECT_EQ(t.line(1), "aaaa");
    EXPECT_EQ(t.editor.state.active.byte_count, 63950u);
    // Exactly one BEL byte goes to the console. The margin bell goes through the tone hook
    // instead, which is why a tone fails this test.
    EXPECT_EQ(t.machine.console(), std::vector<std::uint8_t>{0x07});
    EXPECT_EQ(t.machine.text(12, 27, 25), "! Max file size Reached !");
    // The run stopped on the match it could not replace.
    EXPECT_EQ(t.cursor(), (CursorPosition{3, 3}));
    EXPECT_TRUE(t.editor.state.active.modified);
}

// The document is already past the limit before the run. One request keeps its length, "a" by "b";
// the other shortens it, "aa" by "b". Neither may bring up the size box, whose bell would show in
// the console.
TEST(ReplaceRun, a_replacement_that_does_not_lengthen_the_text_is_made_past_the_limit) {
    for (const Request& request : {Request{"a", "b", 0, 'N'}, Request{"aa", "b", 0, 'N'}}) {
        SCOPED_TRACE(request.replacement);
        FindRun t;
        t.give_document(document_of_size("x\r\naaaa\r\n", 64000));
        t.place({});
        t.find(request);
        EXPECT_EQ(t.line(1), request.find.size() == 1 ? "bbbb" : "bb");
        EXPECT_TRUE(t.machine.console().empty());
    }
}

TEST(ReplaceRun, no_match_in_replace_mode_shows_the_box_and_changes_nothing) {
    FindRun t;
    t.give_document("x\r\nabc");
    // Starts away from the first column and with the window scrolled, so that a run which moves
    // either one is noticed.
    t.place({.column = 2, .scroll_column = 3});
    t.find({"q", "r", 0, 'N'});
    EXPECT_EQ(t.text(), "x\r\nabc\r\n");
    ASSERT_EQ(t.machine.tones().size(), 1u);
    // The divisor differs from the margin bell's 750, so the two sounds can be told apart.
    EXPECT_EQ(t.machine.tones()[0].divisor, 880);
    EXPECT_FALSE(t.editor.state.active.modified);
    EXPECT_EQ(t.cursor(), (CursorPosition{2, 2}));
    EXPECT_EQ(t.editor.state.active.scroll_column, 3);
}

}  // namespace
}  // namespace wup
