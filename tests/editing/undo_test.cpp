/*
 * Drives the whole editor with scripted keystrokes and checks that undo and redo restore what a
 * user sees. A run gets a document, a cursor placement and a list of keys; the helper keeps a
 * snapshot as the program waits for each key, so snapshot i shows the effect of keys 0 to i-1. The
 * tests compare such snapshots by index, and read the recorded tones to tell a refused key from an
 * accepted one. The document has to be in place before the keys run, and each table row starts
 * with a fresh machine, so no undo history passes from row to row.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "core/editor.h"
#include "editing/undo.h"
#include "editing/undo_run.h"
#include "platform/keyboard_layout.h"

namespace wup {
namespace {

namespace keys = platform::keys;
using platform::CursorPosition;
using test_support::document_of_size;
using test_support::Placement;
using test_support::Seen;
using test_support::typed;
using test_support::operator+;
using test_support::UndoRun;

const Keystroke undo = keys::alt('u');
const Keystroke redo = keys::alt('e');

// Alt+M over 3 columns and 2 rows from the cursor, then Cut (1) or Copy (2).
std::vector<Keystroke> mark_3_by_2(char choice) {
    // The cursor's own cell belongs to the mark, so two steps right make 3 columns and one step
    // down makes 2 rows.
    return {keys::alt('m'), keys::right, keys::right, keys::down, keys::enter, platform::keystroke_for(choice)};
}

// Alt+F replacing every `find` by `replacement` from the cursor on, without the question.
std::vector<Keystroke> replace_all(std::string_view find, std::string_view replacement) {
    // Tab separates the fields, so the keys must keep this order. Single keys are wrapped in a
    // vector because a bare braced list cannot be an operand of +.
    return std::vector<Keystroke>{keys::alt('f')} + typed(find) + std::vector<Keystroke>{keys::tab} +
           typed(replacement) + std::vector<Keystroke>{keys::tab, keys::tab} + typed("N") +
           std::vector<Keystroke>{keys::enter};
}

struct HostFile {
    std::string name;
    std::string bytes;
};

// One row of the table below. The split between setup and keys decides which snapshot the undo
// must return to.
struct StepCase {
    const char* step;
    std::string document;  // read in as a file is; or the file below, loaded as at start-up
    // When this is set, the document member is not used.
    std::optional<HostFile> file;
    Placement before;
    std::vector<Keystroke> setup;  // keys before the step, which stay
    std::vector<Keystroke> keys;   // the keys of the one step
    // Put on the drive before the keys run, for a step that loads a second file. The default lets
    // the other rows leave it out.
    std::vector<HostFile> other_files = {};
};

// The first three lines have six characters, so column 7 is just past their text and column 10
// lies beyond it.
const std::string three_lines = "abcdef\r\nghijkl\r\nmnopqr\r\nend";

// Lines "line 0" to "line n-1", each ended by CR LF.
std::string lines_of(int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += "line " + std::to_string(i) + "\r\n";
    return text;
}

// Runs setup, step, undo and redo as one stream of keys, then picks the four snapshots that
// matter. A step may take many keys, such as a typed word or a whole dialog, yet a single undo
// must reverse it.
TEST(Undo, each_step_is_taken_back_whole_and_made_again) {
    const StepCase cases[] = {
        {"a run typed in insert mode", three_lines, {}, {.row = 3, .column = 3}, {}, typed("XYZ")},
        {"a run typed in overwrite mode", three_lines, {}, {.row = 3, .column = 3, .insert_mode = false}, {},
         typed("XYZ")},
        {"a run typed past the end of the line", three_lines, {}, {.row = 2, .column = 10}, {}, typed("XY")},
        {"a run scrolling the window", "x\r\n" + std::string(76, '-') + "\r\nend", {}, {.row = 3, .column = 77}, {},
         typed("XYZW")},
        {"Enter", three_lines, {}, {.row = 2, .column = 4, .left_margin = 3}, {}, {keys::enter}},
        {"Enter at the last row, scrolling the window", lines_of(30), {}, {.row = 21, .column = 3, .top_line = 4}, {},
         {keys::enter}},
        {"Backspace", three_lines, {}, {.row = 2, .column = 4}, {}, {keys::backspace}},
        {"Del of a character", three_lines, {}, {.row = 2, .column = 4}, {}, {keys::del}},
        {"Del joining the next line", three_lines, {}, {.row = 2, .column = 7}, {}, {keys::del}},
        {"Alt+L", three_lines, {}, {.row = 3, .column = 5}, {}, {keys::alt('l')}},
        {"a paste in insert mode", three_lines, {}, {.row = 2, .column = 2}, mark_3_by_2('2') + std::vector<Keystroke>{keys::down, keys::down},
         {keys::alt('p')}},
        {"a paste in overwrite mode", three_lines, {}, {.row = 2, .column = 2, .insert_mode = false},
         mark_3_by_2('2') + std::vector<Keystroke>{keys::down}, {keys::alt('p')}},
        {"a Cut", three_lines, {}, {.row = 2, .column = 2}, {}, mark_3_by_2('1')},
        {"the time", three_lines, {}, {.row = 3, .column = 2}, {}, {keys::alt('t')}},
        {"the date", three_lines, {}, {.row = 3, .column = 2, .insert_mode = false}, {}, {keys::alt('d')}},
        {"a replace run", "x\r\nabc abc\r\nabc", {}, {}, {}, replace_all("b", "BBB")},
        {"a replace run stopped at the size limit", document_of_size("x\r\naaa\r\n", 63949), {}, {}, {},
         replace_all("a", "aa")},
        {"Alt+R", "", HostFile{"A.TXT", "file text\r\nline 2\r\n"}, {}, std::vector<Keystroke>{keys::down} + typed("new "),
         {keys::alt('r')}},
        {"Alt+R of an unmodified document", "", HostFile{"A.TXT", "file text\r\n"}, {}, {keys::down},
         {keys::alt('r')}},
        {"F8 over a modified document", "", HostFile{"A.TXT", "file text\r\nline 2\r\n"}, {},
         std::vector<Keystroke>{keys::down, keys::end} + typed("!"),
         std::vector<Keystroke>{keys::f(8)} + typed("B.TXT") + std::vector<Keystroke>{keys::enter},
         {{"B.TXT", "other file\r\n"}}},
        {"typing in the left window of the split view", three_lines, {}, {.row = 3, .column = 2},
         {keys::alt('w')}, typed("XYZ")},
        {"Enter in the right window of the split view", three_lines, {}, {}, {keys::alt('w'), keys::tab},
         {keys::enter}},
        {"typing in the document Alt+S brought in", three_lines, {}, {}, {keys::alt('w'), keys::alt('w'), keys::alt('s')},
         typed("XYZ")},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.step);
        UndoRun t;
        for (const HostFile& file : c.other_files) t.drive.write(file.name, file.bytes);
        // A row with a file goes through loading, which gives the document a file behind it; Alt+R
        // needs one to read again.
        if (c.file) {
            t.load(c.file->name, c.file->bytes);
        } else {
            t.give_document(c.document);
        }
        t.place(c.before);
        // A fixed clock gives the time and date rows a known text. The bytes are read by their hex
        // digits: these three appear as 09:05:07.
        t.machine.set_time({0x09, 0x05, 0x07});
        t.machine.set_date({0x19, 0x94, 0x01, 0x03});
        t.run_keys(c.setup + c.keys + std::vector<Keystroke>{undo, redo});
        // There is one snapshot before the first key and one after each key. With no setup and
        // "XYZ" as the step, 0 + 3 + 2 keys give 6. The test stops here on a mismatch because the
        // indices below depend on it.
        ASSERT_EQ(t.seen.size(), c.setup.size() + c.keys.size() + 3);
        // For that same row this is snapshot 0, the next is 3, the undo shows in 4 and the redo in
        // 5.
        const Seen& before = t.seen[c.setup.size()];
        const Seen& after = t.seen[c.setup.size() + c.keys.size()];
        // Without this check a step that changed nothing would meet both comparisons below.
        EXPECT_NE(before.text, after.text);
        // Compares the whole snapshot and not just the text, so a cursor left in the wrong place
        // fails too.
        EXPECT_EQ(t.seen[c.setup.size() + c.keys.size() + 1], before) << "after the undo";
        EXPECT_EQ(t.seen[c.setup.size() + c.keys.size() + 2], after) << "after the redo";
        // Neither key beeps when there is a step to take.
        EXPECT_TRUE(std::none_of(t.machine.tones().begin(), t.machine.tones().end(),
                                 [](const platform::RecordedTone& tone) { return tone.divisor == 880; }));
    }
}

// Binary mode keeps CR LF and a 0x1A byte as they are on disk. A file that cannot be opened gives
// an empty string.
std::string file_bytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The first line of the active document as the program waited for key `i`.
std::string first_line(const UndoRun& t, std::size_t i) {
    // at() throws if the run ended before this snapshot was taken, rather than reading past the
    // end.
    const std::string& text = t.seen.at(i).text;
    // With no CR in the text, find gives npos and the whole text is returned.
    return text.substr(0, text.find('\r'));
}

// Each row ends in a single undo, and what is left on the first line shows where the last run
// began. An empty line means that all the typing was one run.
TEST(Undo, a_typing_run_ends_at_a_pause_a_movement_key_or_another_kind_of_change) {
    struct Case {
        const char* behaviour;
        std::vector<Keystroke> keys;  // followed by one undo
        std::string line;             // the first line after the undo
        // Pairs of a key index and the clock ticks that pass before that key: index 2 in "abcd"
        // puts the pause between b and c.
        std::vector<std::pair<std::size_t, std::uint32_t>> pauses = {};
    };
    // The two pause rows fix the boundary: exactly typing_pause_ticks ends a run, one tick less
    // does not. In the Backspace row the undo takes back just the d, so the blank that Backspace
    // left in place of c remains and "ab " is expected.
    const Case cases[] = {
        {"one run", typed("abcd"), ""},
        {"a pause of a second", typed("abcd"), "ab", {{2, typing_pause_ticks}}},
        {"a shorter pause", typed("abcd"), "", {{2, typing_pause_ticks - 1}}},
        {"a movement key", typed("ab") + std::vector<Keystroke>{keys::left, keys::right} + typed("cd"), "ab"},
        {"Ins", typed("ab") + std::vector<Keystroke>{keys::insert} + typed("cd"), "ab"},
        {"Backspace", typed("abc") + std::vector<Keystroke>{keys::backspace} + typed("d"), "ab "},
        {"Del", typed("ab") + std::vector<Keystroke>{keys::left, keys::del} + typed("d"), "a"},
        {"Enter", typed("ab") + std::vector<Keystroke>{keys::enter} + typed("cd"), "ab"},
        {"the time", typed("ab") + std::vector<Keystroke>{keys::alt('t')} + typed("cd"), "ab09:05:07"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.behaviour);
        UndoRun t;
        t.give_document("\r\n\r\nend");
        t.place({});
        t.machine.set_time({0x09, 0x05, 0x07});
        t.pauses = c.pauses;
        t.run_keys(c.keys + std::vector<Keystroke>{undo});
        // The undo is key number keys.size(), so its effect is in the next snapshot: for "abcd"
        // the undo is key 4 and snapshot 5 is read.
        EXPECT_EQ(first_line(t, c.keys.size() + 1), c.line);
    }
}

TEST(Undo, undo_and_redo_answer_to_alt_u_and_alt_e_and_to_ctrl_z_and_ctrl_y) {
    const std::pair<Keystroke, Keystroke> key_pairs[] = {
        {keys::alt('u'), keys::alt('e')},
        {platform::ctrl_keystroke('z'), platform::ctrl_keystroke('y')},
    };
    for (const auto& [back, forward] : key_pairs) {
        SCOPED_TRACE(back);
        UndoRun t;
        t.give_document("\r\nend");
        t.place({});
        t.run_keys(typed("ab") + std::vector<Keystroke>{back, forward});
        // Keys 0 and 1 type "ab", key 2 is the undo and key 3 the redo, so their results are in
        // snapshots 3 and 4.
        EXPECT_EQ(first_line(t, 3), "");
        EXPECT_EQ(first_line(t, 4), "ab");
    }
}

// Runs all keys but the last, records the state, then handles the last key by itself, so that
// whatever differs afterwards is due to that key.
TEST(Undo, with_nothing_to_take_back_or_make_again_only_the_refusal_beep_sounds) {
    struct Case {
        const char* behaviour;
        std::vector<Keystroke> keys;  // the last one is refused
    };
    // A new change discards what could be made again, hence the refused redo after "c". In the
    // last row Enter follows Ins and changes nothing, so it must not leave a step for Alt+U to
    // take.
    const Case cases[] = {
        {"undo before any change", {keys::alt('u')}},
        {"Ctrl+Z before any change", {platform::ctrl_keystroke('z')}},
        {"redo before any undo", typed("ab") + std::vector<Keystroke>{keys::alt('e')}},
        {"Ctrl+Y before any undo", typed("ab") + std::vector<Keystroke>{platform::ctrl_keystroke('y')}},
        {"undo past the first step", typed("ab") + std::vector<Keystroke>{keys::alt('u'), keys::alt('u')}},
        {"redo after a new change", typed("ab") + std::vector<Keystroke>{keys::alt('u')} + typed("c") +
                                        std::vector<Keystroke>{keys::alt('e')}},
        {"a step of no change is none", std::vector<Keystroke>{keys::down, keys::insert, keys::enter, keys::alt('u')}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.behaviour);
        UndoRun t;
        t.give_document("\r\n\r\nend");
        t.place({});
        // Needs at least one key in the row. A row of one key gives an empty list here, and the
        // state recorded is that of the untouched document.
        std::vector<Keystroke> before_last(c.keys.begin(), c.keys.end() - 1);
        t.run_keys(before_last);
        // A copy, because the refused key runs on the same machine and could write to this memory.
        const std::vector<std::uint8_t> screen(t.machine.video().memory().begin(), t.machine.video().memory().end());
        const Seen seen = t.look();
        const std::size_t tones = t.machine.tones().size();
        t.machine.press(c.keys.back());
        EXPECT_EQ(run_key(t.editor), Next::key_entry);
        EXPECT_EQ(t.look(), seen);
        EXPECT_EQ(std::vector<std::uint8_t>(t.machine.video().memory().begin(), t.machine.video().memory().end()), screen);
        // Counts from the earlier total, so tones from the preceding keys do not matter, and makes
        // sure there is a last tone to read.
        ASSERT_EQ(t.machine.tones().size(), tones + 1);
        EXPECT_EQ(t.machine.tones().back().divisor, 880);
    }
}

TEST(Undo, a_pasted_control_character_takes_no_step_back) {
    UndoRun t;
    t.give_document("\r\nend");
    t.place({});
    // The block is filled directly, as a control character could not be typed into the document
    // and then copied. Its second byte is the character that Ctrl+Z gives at the keyboard; were it
    // acted on as a key, the undo would take text away and "abx" would not remain.
    t.editor.state.block.bytes[0] = 'x';
    t.editor.state.block.bytes[1] = 0x1A;  // Ctrl+Z
    t.editor.state.block.length = 2;
    t.run_keys(typed("ab") + std::vector<Keystroke>{keys::alt('p')});
    EXPECT_EQ(first_line(t, 3), "abx");
}

// The two documents trade places between windows while changes are taken back, which shows that
// the steps belong to the document and not to the window.
TEST(Undo, each_document_takes_back_its_own_steps_wherever_it_is_shown) {
    UndoRun t;
    t.give_document("one\r\nend");
    t.place({});
    const std::vector<Keystroke> keys = {
        platform::keystroke_for('A'),  // 0: into the first document
        keys::alt('w'), keys::tab,     // 1, 2: the second document in the right window
        platform::keystroke_for('B'),  // 3: into the second document
        keys::alt('w'),                // 4: the second document fills the single window
        undo,                          // 5: takes back B
        keys::alt('s'),                // 6: the first document comes in
        undo,                          // 7: takes back A
        undo,                          // 8: nothing more in the first document
        keys::alt('s'),                // 9: the second document again
        redo,                          // 10: B again
    };
    t.run_keys(keys);
    ASSERT_EQ(t.seen.size(), keys.size() + 1);
    EXPECT_EQ(first_line(t, 4), "B");
    EXPECT_EQ(first_line(t, 6), "");
    EXPECT_EQ(t.seen[7].name, "");
    EXPECT_EQ(first_line(t, 7), "Aone");
    EXPECT_EQ(first_line(t, 8), "one");
    EXPECT_EQ(first_line(t, 9), "one");
    // Snapshot 9 follows the refused undo of key 8: the text is unchanged, and B has not been
    // touched in the other document.
    EXPECT_EQ(first_line(t, 11), "B");
    const std::vector<std::uint16_t> refused = {880};
    // The list holds the tones of the whole run, so key 8 is the one key refused. The redo of key
    // 10 was accepted although the first document had undone steps in between.
    EXPECT_EQ(t.tone_divisors(), refused);
}

TEST(Undo, the_cursor_comes_back_at_its_place_in_the_text_in_the_window_the_document_is_in_now) {
    struct Case {
        const char* behaviour;
        std::vector<Keystroke> keys;  // the last one is the undo
        CursorPosition cursor;
        std::uint16_t scroll_column;
    };
    // The text column is the cursor column plus the scroll column. In the second row 59 steps
    // right lead from column 1 to 60, and 38 + 22 is 60 again; in the first, 4 + 0 is the column
    // reached by three steps right.
    const Case cases[] = {
        // Typed in the right window at column 44, undone in the single window at column 4.
        {"from the right window to the single window",
         std::vector<Keystroke>{keys::alt('w'), keys::tab, keys::down, keys::right, keys::right, keys::right} +
             typed("abc") + std::vector<Keystroke>{keys::alt('w'), undo},
         {3, 4}, 0},
        // Typed at column 60 of the single window: the left window scrolls to show it.
        {"from the single window to the narrower left window",
         std::vector<Keystroke>(59, keys::right) + typed("abc") + std::vector<Keystroke>{keys::alt('w'), undo},
         {2, 38}, 22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.behaviour);
        UndoRun t;
        t.give_document("\r\n\r\nend");
        t.place({});
        t.run_keys(c.keys);
        EXPECT_EQ(t.seen.back().cursor, c.cursor);
        EXPECT_EQ(t.seen.back().scroll_column, c.scroll_column);
        // In the second row the typing began at column 60 of an empty line, so the blanks leading
        // up to it must go as well as "abc".
        EXPECT_EQ(first_line(t, c.keys.size()), "");
    }
}

// The modified mark depends on where the history stands relative to the last save, so it can be
// set by an undo and cleared by a redo.
TEST(Undo, the_document_is_unmodified_again_back_at_the_text_last_loaded_or_saved) {
    UndoRun t;
    t.load("A.TXT", "abc\r\n");
    t.place({});
    const std::vector<Keystroke> keys = {
        platform::keystroke_for('x'),  // 0
        keys::f(1), keys::enter,       // 1, 2: saved with "xabc"
        platform::keystroke_for('y'),  // 3
        undo,                          // 4: "xabc", as saved
        undo,                          // 5: "abc", as loaded but no longer saved
        redo,                          // 6: "xabc"
        redo,                          // 7: "yxabc"
        undo,                          // 8: "xabc"
        keys::alt('x'),                // 9: leaves without the question
    };
    t.run_keys(keys);
    // One snapshot fewer than in the other tests: Alt+X ends the program, which therefore does not
    // wait for a further key. A question about saving would have added one.
    ASSERT_EQ(t.seen.size(), keys.size());
    // Entry 5 is false because the undo of y returns to the saved "xabc". Entry 6 is true although
    // the text equals the file first loaded, since the save moved the point of comparison.
    const bool modified[] = {false, true, true, false, true, false, true, false, true};
    for (std::size_t i = 0; i < std::size(modified); ++i) EXPECT_EQ(t.seen[i].modified, modified[i]) << "before key " << i;
    EXPECT_EQ(first_line(t, 5), "xabc");
    EXPECT_EQ(first_line(t, 6), "abc");
    EXPECT_EQ(t.exit_code, 0);
    // The file holds the text saved by key 2, followed by a 0x1A byte; the y typed and undone
    // later has not reached the disk.
    EXPECT_EQ(file_bytes(t.drive.path() / "A.TXT"), "xabc\r\n\x1A");
}

}  // namespace
}  // namespace wup
