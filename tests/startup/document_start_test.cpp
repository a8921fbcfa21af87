/*
 * Runs the step that puts a document into an editor already started up, then checks the text
 * store, line index, window record and screen. Files go onto the drive first, start() runs the
 * start-up, and document_start_sequence() loads the named file or builds a new document.
 * reset_document() comes before a sequence that is to yield a new document; without it the named
 * file is read again. A load that cannot be done ends the program with code 1 and a console
 * message, which exit_code_of hands to the test as a value.
 */
#include "startup/document_start.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "document/document_memory.h"
#include "document/line_index.h"
#include "platform/keyboard_layout.h"
#include "startup/exit_prompt.h"
#include "startup/start_up.h"
#include "startup_machine.h"
#include "support/file_accesses.h"
#include "support/record_name.h"

namespace wup {
namespace {

using testing::exit_code_of;
using testing::StartupMachine;
using testing::with_tail;
using test_support::name_of;

// An editor past its start-up, as the main loop finds it before the first document start.
struct StartedEditor : StartupMachine {
    explicit StartedEditor(platform::TestMachineSetup setup = {}) : test_support::EditorOnTestMachine(std::move(setup)) {}
    // Kept apart from the constructor so that a test can put its files on the drive, or watch a
    // file, before start-up runs.
    void start() { start_up(editor); }
    std::span<std::uint8_t> text() { return document_text(editor.machine, editor.state.active); }
    // Copies bytes out of the active document's store. The range may reach past the end of the
    // text, which lets tests look at the zero byte behind it.
    std::string bytes(std::size_t offset, std::size_t count) {
        const auto t = text().subspan(offset, count);
        return std::string(t.begin(), t.end());
    }
};

TEST(DocumentStart, a_new_document_is_40_empty_lines_named_after_the_default_drive) {
    StartedEditor run;
    run.start();
    document_start_sequence(run.editor);
    const EditorState& state = run.editor.state;
    const WindowRecord& record = state.active;
    EXPECT_TRUE(state.start.new_document);
    EXPECT_EQ(name_of(record), "c:\\new");
    EXPECT_EQ(record.line_count, 40);
    // Each empty line is just its CR LF, so 40 lines take 80 bytes.
    EXPECT_EQ(record.byte_count, 80u);
    // check_invariants returns no value when the text, the index and the record agree.
    EXPECT_EQ(check_invariants(run.text(), record), std::nullopt);
    EXPECT_EQ(run.machine.video().cursor_position(), (platform::CursorPosition{2, 1}));
    // The label in the frame is the name with a zero byte on each side: 6 + 2 = 8 cells from
    // column 36. The explicit length keeps the zeros in the expected string.
    EXPECT_EQ(run.machine.text(22, 36, 8), std::string("\0c:\\new\0", 8));
    EXPECT_EQ(run.machine.attribute(22, 36), 0x70);
    EXPECT_EQ(run.machine.text(23, 1, 11), "80 bytes   ");
    EXPECT_EQ(run.machine.text(24, 1, 5), "Line:");
}

TEST(DocumentStart, a_named_file_is_read_whole_and_its_last_line_ended_before_the_empty_last_line) {
    StartedEditor run(with_tail(" notes.txt"));
    const std::string content = "AB\r\nCD\rE";
    run.drive.write("notes.txt", content);
    run.start();
    document_start_sequence(run.editor);
    const EditorState& state = run.editor.state;
    const WindowRecord& record = state.active;
    EXPECT_FALSE(state.start.new_document);
    EXPECT_EQ(name_of(record), "NOTES.TXT");
    EXPECT_EQ(record.byte_count, content.size() + 4);
    // The lone CR ends a line as CR LF does, so the lines are AB, CD, E and the empty last one.
    // The 8 bytes grow by two CR LF pairs: one ends the line E, the other is the empty line.
    EXPECT_EQ(record.line_count, 4);
    EXPECT_EQ(run.bytes(0, content.size() + 5), content + std::string("\r\n\r\n\0", 5));
    EXPECT_EQ(check_invariants(run.text(), record), std::nullopt);
    // The count drawn is the file's size, before the CR LF was added.
    EXPECT_EQ(run.machine.text(23, 1, 10), "8 bytes   ");
    // Longer names start further left: nine characters and two zero bytes begin at column 35.
    EXPECT_EQ(run.machine.text(22, 35, 11), std::string("\0NOTES.TXT\0", 11));
}

// The check that the file fits and its load share one open and one read.
TEST(DocumentStart, a_named_file_is_opened_and_read_once) {
    // The first text lacks an end to its last line and gains two CR LF pairs. The second has one
    // and gains a single pair, while each LF in it becomes CR LF, so both are held as the same
    // bytes.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"AB\r\nCD", "AB\r\nCD\r\n\r\n"},
        {"AB\nCD\n", "AB\r\nCD\r\n\r\n"},
    };
    for (const auto& [content, held] : cases) {
        SCOPED_TRACE(content);
        StartedEditor run(with_tail(" notes.txt"));
        run.drive.write("notes.txt", content);
        // Watching begins before start-up, so an open or read made there would count as well.
        test_support::FileAccesses accesses(run.drive.path() / "notes.txt");
        run.start();
        document_start_sequence(run.editor);
        EXPECT_EQ(accesses.counts(), (test_support::AccessCounts{1, 1}));
        // The zero byte after the expected text shows that the document ends there.
        EXPECT_EQ(run.bytes(0, held.size() + 1), std::string(held) + '\0');
    }
}

TEST(DocumentStart, every_start_resets_margins_scroll_column_and_view_but_not_the_modes) {
    StartedEditor run;
    run.start();
    document_start_sequence(run.editor);
    EditorState& state = run.editor.state;
    state.margins.left = 10;
    state.margins.right = 40;
    state.active.scroll_column = 7;
    state.active.top_line = 12;
    state.active.current_line = 13;
    state.insert_mode = false;
    state.active.modified = true;
    state.config.page_length = 33;
    run.machine.video().set_cursor_position({15, 20});

    // reset_document does not load anything itself; its result asks the main loop to run the start
    // sequence, a part the test plays here.
    EXPECT_EQ(reset_document(run.editor), Next::start_document);
    document_start_sequence(run.editor);
    EXPECT_EQ(state.margins.left, 1);
    EXPECT_EQ(state.margins.right, 75);
    EXPECT_EQ(state.active.scroll_column, 0);
    EXPECT_EQ(state.active.top_line, 0);
    EXPECT_EQ(state.active.current_line, 0);
    EXPECT_EQ(run.machine.video().cursor_position(), (platform::CursorPosition{2, 1}));
    // Insert mode, the modified flag and the page length belong to the session or its settings,
    // and a document start leaves them as they were.
    EXPECT_FALSE(state.insert_mode);
    EXPECT_TRUE(state.active.modified);
    EXPECT_EQ(state.config.page_length, 33);
}

TEST(DocumentStart, alt_r_in_a_modified_document_discards_it_and_alt_x_still_asks) {
    StartedEditor run(with_tail(" long.txt"));
    std::string content;
    for (int i = 0; i < 1000; ++i) content += "line " + std::to_string(i) + "\r\n";
    run.drive.write("long.txt", content);
    run.start();
    document_start_sequence(run.editor);
    EditorState& state = run.editor.state;
    // The 1000 lines each end in CR LF, and the empty last line makes 1001.
    ASSERT_EQ(state.active.line_count, 1001);
    state.active.modified = true;

    EXPECT_EQ(reset_document(run.editor), Next::start_document);
    document_start_sequence(run.editor);
    EXPECT_EQ(name_of(state.active), "c:\\new");
    EXPECT_EQ(state.active.line_count, 40);
    EXPECT_EQ(run.machine.text(23, 1, 11), "80 bytes   ");
    // Nothing of the old text or index is left behind the new document.
    const auto text = run.text();
    EXPECT_TRUE(std::all_of(text.begin() + 80, text.end(), [](std::uint8_t b) { return b == 0; }));
    EXPECT_TRUE(std::all_of(state.active.index + 40, state.active.index + 1001,
                            [](const LineEntry& e) { return e == LineEntry{}; }));
    // The modified flag outlives the discarded text, and that is why leaving the new, untouched
    // document still brings up the prompt.
    EXPECT_TRUE(state.active.modified);

    run.machine.press(platform::keys::escape);
    EXPECT_EQ(exit_editor(run.editor), Next::redraw);  // the prompt was there to cancel
    EXPECT_EQ(run.machine.text(11, 29, 20), " CAUTION: SAVE FILE ");
}

TEST(DocumentStart, alt_r_in_the_right_window_names_new2_and_leaves_the_frame_standing) {
    StartedEditor run;
    run.start();
    document_start_sequence(run.editor);
    EditorState& state = run.editor.state;
    // The split is made by setting the flags directly, without the window command, so the marker
    // letter below is the sole content to look for on the left.
    state.windows.split_view = true;
    state.windows.right_active = true;
    run.machine.video().set_cell(5, 10, {'L', 0x07});  // the left window's text

    reset_document(run.editor);
    document_start_sequence(run.editor);
    // The right window has its own default name, so the two new documents do not share one.
    EXPECT_EQ(name_of(state.active), "c:\\new2");
    EXPECT_EQ(run.machine.video().cursor_position(), (platform::CursorPosition{2, 41}));
    EXPECT_EQ(state.active.cursor_column, 41);
    EXPECT_EQ(run.machine.character(5, 10), 'L');  // no whole-screen clear in the split view
    EXPECT_EQ(run.machine.text(22, 36, 9), std::string("\0c:\\new2\0", 9));
    EXPECT_EQ(run.machine.character(22, 35), 0xCD);
}

TEST(DocumentStart, a_shorter_name_after_a_longer_one_leaves_no_trace_in_the_frame) {
    StartedEditor run(with_tail(" averylongname.txt"));
    run.drive.write("averylongname.txt", "x");
    run.start();
    document_start_sequence(run.editor);
    reset_document(run.editor);
    document_start_sequence(run.editor);
    // The old label of 17 characters and two zero bytes was wider than the new one. Outside
    // columns 36 to 43 the row must again be the double line, CDh, from 3 to 67.
    for (int column = 3; column <= 67; ++column) {
        if (column >= 36 && column <= 43) continue;  // the label of c:\new
        EXPECT_EQ(run.machine.character(22, column), 0xCD) << column;
    }
}

TEST(DocumentStart, a_new_document_after_a_full_one_finds_the_whole_store_and_index_zero) {
    // 32000 empty lines fill the store and reach deep into the index; the bytes and entries
    // an edit left past the end of the text must go as well.
    StartedEditor run(with_tail(" full.txt"));
    std::string content;
    for (int line = 0; line < 32000; ++line) content += "\r\n";
    run.drive.write("full.txt", content);
    run.start();
    document_start_sequence(run.editor);
    WindowRecord& record = run.editor.state.active;
    // The 32000 lines of CR LF are 64000 bytes; the added empty line makes 32001 lines and 64002
    // bytes, which is where the filling below begins.
    ASSERT_EQ(record.line_count, 32001);
    // A clear that stopped at the old text's length would miss these bytes, and likewise the index
    // entries filled next.
    std::ranges::fill(run.text().subspan(64002), std::uint8_t{0x55});
    std::fill(record.index + 32001, record.index + line_index_entries, LineEntry{7, 7});

    reset_document(run.editor);
    document_start_sequence(run.editor);
    ASSERT_EQ(record.line_count, 40);
    ASSERT_EQ(check_invariants(run.text(), record), std::nullopt);
    // The new document takes 80 bytes and 40 index entries; all that follows in the store and in
    // the index must be zero.
    const auto text_tail = run.text().subspan(80);
    EXPECT_EQ(std::ranges::count(text_tail, std::uint8_t{0}), static_cast<std::ptrdiff_t>(text_tail.size()));
    EXPECT_EQ(std::count(record.index + 40, record.index + line_index_entries, LineEntry{}),
              static_cast<std::ptrdiff_t>(line_index_entries - 40));
}

TEST(DocumentStart, a_file_that_vanishes_or_grows_after_start_up_ends_or_loads_by_the_new_facts) {
    // A file the user removed between start-up and a later start sequence (as after F8).
    StartedEditor gone(with_tail(" once.txt"));
    gone.drive.write("once.txt", "x");
    gone.start();
    document_start_sequence(gone.editor);
    std::filesystem::remove(gone.drive.path() / "once.txt");
    // No reset comes before this second sequence, so it looks for the named file again and does
    // not fall back to a new document.
    EXPECT_EQ(exit_code_of([&] { document_start_sequence(gone.editor); }), 1);
    EXPECT_EQ(gone.machine.console_text(), "WUP.EXE  Version 1.0\r\nFile not found");
    // Ending here also gives back the expanded memory that the editor held.
    EXPECT_EQ(gone.machine.ems().handles_in_use(), 0u);

    StartedEditor grown(with_tail(" grows.txt"));
    grown.drive.write("grows.txt", "x");
    grown.start();
    document_start_sequence(grown.editor);
    // The size is judged afresh at each sequence: the file had one byte at start-up and has 70000
    // now.
    grown.drive.write("grows.txt", std::string(70000, 'y'));
    EXPECT_EQ(exit_code_of([&] { document_start_sequence(grown.editor); }), 1);
    EXPECT_EQ(grown.machine.console_text(), "WUP.EXE  Version 1.0\r\nFile too large");
}

struct CommandLineFileCase {
    std::string_view behaviour;
    std::string content;
    std::string_view console;  // after the banner; empty: the file loads
    std::size_t added = 0;      // bytes the loaded document holds beyond the file's
};

TEST(DocumentStart, a_file_named_at_start_loads_when_its_text_fits_without_the_end_mark_of_a_save) {
    // The limit applies to the text without a closing end-of-file byte, or CR LF and that byte, so
    // a file of 64003 bytes can load. LF and the end-of-file byte get no such allowance: that file
    // of 64002 bytes is refused.
    const std::string full(max_file_bytes, 'x');
    const CommandLineFileCase cases[] = {
        {"64000 bytes", full, "", 4},
        {"64000 bytes and the end-of-file byte", full + "\x1A", "", 4},
        {"64000 bytes, CR LF and the end-of-file byte", full + "\r\n\x1A", "", 2},
        {"64001 bytes of text", full + "x", "File too large"},
        {"64000 bytes, LF and the end-of-file byte", full + "\n\x1A", "File too large"},
    };
    for (const CommandLineFileCase& c : cases) {
        SCOPED_TRACE(c.behaviour);
        StartedEditor run(with_tail(" end.txt"));
        run.drive.write("end.txt", c.content);
        run.start();
        if (!c.console.empty()) {
            // start() has already returned without complaint; it is the start sequence that
            // refuses the file.
            EXPECT_EQ(exit_code_of([&] { document_start_sequence(run.editor); }), 1);
            EXPECT_EQ(run.machine.console_text(), "WUP.EXE  Version 1.0\r\n" + std::string(c.console));
            continue;
        }
        document_start_sequence(run.editor);
        // The count is based on the whole file, end-of-file byte included: 64001 bytes with 4
        // added give 64005, and 64003 with 2 added give the same.
        EXPECT_EQ(run.editor.state.active.byte_count, c.content.size() + c.added);
        EXPECT_EQ(check_invariants(run.text(), run.editor.state.active), std::nullopt);
    }
}

}  // namespace
}  // namespace wup
