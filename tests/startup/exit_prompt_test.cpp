/*
 * Checks how the editor is left: when a prompt appears, which keys answer it, and what stays
 * behind on the screen, in memory and on the drive. Most tests build an editor already in its
 * first document, set the modified flag or queue keys, then run the exit and inspect the simulated
 * machine. Keys must be queued before the exit runs, because the prompt reads them from that
 * queue. The last test runs the whole program instead.
 */
#include "startup/exit_prompt.h"

#include <gtest/gtest.h>

#include "app/main_loop.h"

#include <string>

#include "app/run_program.h"
#include "document/document_memory.h"
#include "platform/keyboard_layout.h"
#include "startup/document_start.h"
#include "startup/start_up.h"
#include "startup_machine.h"
#include "support/test_editor.h"

namespace wup {
namespace {

using testing::exit_code_of;
using testing::StartupMachine;
using testing::with_tail;
namespace keys = platform::keys;

// An editor in its first document, as the main loop runs it.
struct EditingMachine : StartupMachine {
    // The setup goes to EditorOnTestMachine, not to the direct base: a virtual base is constructed
    // by the most derived class, so StartupMachine could not pass it on.
    explicit EditingMachine(platform::TestMachineSetup setup = {}) : test_support::EditorOnTestMachine(std::move(setup)) {
        start_up(editor);
        document_start_sequence(editor);
    }
    std::optional<int> leave() {
        // The lambda drops the value exit_editor returns, so a test that expects a cancel calls
        // exit_editor directly and checks for Next::redraw.
        return exit_code_of([&] { exit_editor(editor); });
    }
};

bool screen_is_blank(const platform::TestMachine& machine) {
    for (int row = 0; row < platform::screen_rows; ++row) {
        for (int column = 0; column < platform::screen_columns; ++column) {
            // The attribute counts too: a space left in the box's colours makes the screen not
            // blank.
            if (machine.character(row, column) != ' ' || machine.attribute(row, column) != 0x07) return false;
        }
    }
    return true;
}

TEST(ExitPrompt, an_unmodified_document_leaves_at_once_with_code_0_and_a_clear_screen) {
    EditingMachine run;
    run.machine.press(keys::escape);
    EXPECT_EQ(run.leave(), 0);
    EXPECT_EQ(run.machine.keys_left(), 1u);  // no prompt asked for a key
    EXPECT_TRUE(screen_is_blank(run.machine));
    EXPECT_EQ(run.machine.ems().handles_in_use(), 0u);
}

TEST(ExitPrompt, a_modified_document_shows_the_caution_box) {
    EditingMachine run;
    run.editor.state.active.modified = true;
    // No key is queued, so the run stops at the prompt with the box still drawn for the checks
    // below.
    EXPECT_EQ(run.leave(), std::nullopt);  // waiting at the prompt
    const platform::TestMachine& m = run.machine;
    EXPECT_EQ(m.character(10, 23), 0xC9);
    EXPECT_EQ(m.character(14, 56), 0xBC);
    EXPECT_EQ(m.attribute(10, 23), 0x71);
    EXPECT_EQ(m.text(11, 29, 20), " CAUTION: SAVE FILE ");
    EXPECT_EQ(m.attribute(11, 29), 0x74);
    EXPECT_EQ(m.attribute(11, 48), 0x74);
    EXPECT_EQ(m.text(12, 25, 30), std::string(30, '\xC4'));
    EXPECT_EQ(m.attribute(12, 54), 0x70);
    // The 30 characters fill columns 25 to 54: 10 for the Esc label, 11 spaces, 3 for the arrow
    // and 6 for " Leave". Column 55 is then interior and column 56 the border.
    EXPECT_EQ(m.text(13, 25, 30), "Esc-Cancel           \x11\xC4\xD9 Leave");
    EXPECT_EQ(m.attribute(13, 25), 0x70);
    EXPECT_EQ(m.attribute(13, 54), 0x70);
    EXPECT_EQ(m.character(13, 55), ' ');  // the box's blank interior
    EXPECT_EQ(m.attribute(13, 55), 0x71);
}

TEST(ExitPrompt, only_esc_and_enter_answer_the_prompt) {
    EditingMachine cancelled;
    cancelled.editor.state.active.modified = true;
    // The first three keys are ignored and Esc cancels, so exactly the Alt-X stays queued. A
    // prompt that took any key would leave more than one.
    cancelled.machine.press({'a', keys::f(1), keys::tab, keys::escape, platform::keys::alt('x')});
    EXPECT_EQ(exit_editor(cancelled.editor), Next::redraw);
    EXPECT_EQ(cancelled.machine.keys_left(), 1u);
    EXPECT_TRUE(cancelled.editor.state.active.modified);
    EXPECT_EQ(cancelled.machine.ems().handles_in_use(), 1u);  // still editing

    EditingMachine left;
    left.editor.state.active.modified = true;
    left.machine.press({keys::down, 'x', keys::enter});
    EXPECT_EQ(left.leave(), 0);
    EXPECT_EQ(left.machine.keys_left(), 0u);
    EXPECT_TRUE(screen_is_blank(left.machine));
}

TEST(ExitPrompt, with_a_second_document_esc_gives_back_the_screen_saved_before_the_box) {
    EditingMachine run;
    EditorState& state = run.editor.state;
    ASSERT_TRUE(test_support::give_second_document(run.editor));
    state.active.modified = true;
    // The marked cell lies under the box's middle line (row 12, columns 25 to 54), so it survives
    // only if the covered screen is put back.
    run.machine.video().set_cell(12, 40, {'Q', 0x1E});
    const auto before = run.machine.video().memory();
    // Copied before the prompt draws, so the expected bytes cannot change along with video memory.
    const std::vector<std::uint8_t> saved(before.begin(), before.end());

    run.machine.press(keys::escape);
    // Going through dispatch_key also covers the binding of Alt-X to the exit.
    EXPECT_EQ(dispatch_key(run.editor, keys::alt('x')), Next::redraw);
    const auto after = run.machine.video().memory();
    EXPECT_EQ(std::vector<std::uint8_t>(after.begin(), after.end()), saved);
}

TEST(ExitPrompt, empty_files_under_the_new_document_names_are_removed_others_stay) {
    struct Files {
        const char* new_content;   // nullptr: no such file
        const char* new2_content;
        bool new_stays;
        bool new2_stays;
    };
    const Files cases[] = {
        {"", "", false, false},
        {"x", "", true, false},
        {"", "text", false, true},
        {nullptr, "", false, false},
    };
    for (const Files& files : cases) {
        EditingMachine run;
        // Null skips the write, while "" still creates an empty file, which is the case that must
        // be removed.
        if (files.new_content) run.drive.write("new", files.new_content);
        if (files.new2_content) run.drive.write("new2", files.new2_content);
        EXPECT_EQ(run.leave(), 0);
        EXPECT_EQ(run.drive.holds("new"), files.new_stays);
        EXPECT_EQ(run.drive.holds("new2"), files.new2_stays);
    }
}

TEST(ExitPrompt, every_way_out_leaves_no_expanded_memory_and_no_conventional_blocks) {
    struct Way {
        const char* what;
        const char* tail;
        bool second_document;
    };
    const Way ways[] = {
        {"first document in expanded memory", "", false},
        {"both documents in expanded memory", "", true},
        {"both documents in conventional memory", " x/nem", true},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        // Each way gets a fresh machine, so blocks or handles left by one cannot count against the
        // next.
        EditingMachine run(with_tail(way.tail));
        if (way.second_document) {
            ASSERT_TRUE(test_support::give_second_document(run.editor));
        }
        EXPECT_EQ(run.leave(), 0);
        EXPECT_EQ(run.machine.ems().handles_in_use(), 0u);
        EXPECT_EQ(run.machine.conventional_memory().blocks_in_use(), 0u);
    }
}

TEST(ExitPrompt, alt_x_right_after_start_up_ends_the_program_with_code_0) {
    // A plain StartupMachine, since run_program does the start-up that EditingMachine would
    // already have done.
    StartupMachine run;
    run.drive.write("new", "");
    run.machine.press(platform::keys::alt('x'));
    EXPECT_EQ(exit_code_of([&] { run_program(run.machine); }), 0);
    EXPECT_FALSE(run.drive.holds("new"));
    EXPECT_TRUE(screen_is_blank(run.machine));
    EXPECT_EQ(run.machine.ems().handles_in_use(), 0u);
}

}  // namespace
}  // namespace wup
