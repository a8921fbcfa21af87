/*
 * Runs the F9 shell in an editor on a test machine, with a callback in place of the child program.
 * ShellEditor starts the editor, a test installs the callback with on_execute, and shell_to_dos
 * then calls it in the middle of its work. There the callback can look at the screen the child
 * would get, or disturb the screen, the cursor and the expanded memory page frame. After the
 * return the tests compare all of these with what was there before, so the callback and the
 * comparison copy have to be in place before the shell runs.
 */
#include <gtest/gtest.h>

#include "app/main_loop.h"
#include "platform/keyboard_layout.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/redraw.h"
#include "dialogs/file_dialogs.h"
#include "document/document_memory.h"
#include "startup/document_start.h"
#include "startup/start_up.h"
#include "startup/startup_machine.h"
#include "support/screen_copy.h"
#include "support/test_editor.h"

namespace wup {
namespace {

using platform::CursorPosition;
using platform::CursorShape;
using platform::DosError;
using platform::ExpandedMemory;
using platform::RecordedLaunch;
using Screen = platform::Video::ScreenMemory;
namespace ems_status = platform::ems_status;
using test_support::screen_of;

// Replaces the whole environment and leaves the other settings at their defaults, so an empty list
// gives an environment without entries.
platform::TestMachineSetup with_environment(std::vector<std::string> environment) {
    platform::TestMachineSetup setup;
    setup.environment = std::move(environment);
    return setup;
}

// An editor in its first document, as the main loop finds it after the start sequence.
struct ShellEditor : testing::StartupMachine {
    // The constructor runs the start-up and the document start, so settings that these depend on,
    // such as the command tail, have to come in through the set-up: changed afterwards, they would
    // be too late.
    explicit ShellEditor(platform::TestMachineSetup setup = {}) : test_support::EditorOnTestMachine(std::move(setup)) {
        start_up(editor);
        document_start_sequence(editor);
    }
    // A child that leaves its mark all over the screen and moves the cursor and its shape.
    void child_scribbles() {
        // The callback runs inside the later shell call and reaches the machine through this
        // object, which has to live until then. The cursor place and shape it sets are ones that
        // no test here expects afterwards, so whatever the shell fails to put back shows.
        machine.on_execute([this](const RecordedLaunch&) {
            platform::Video& video = machine.video();
            for (int row = 0; row < platform::screen_rows; ++row) {
                for (int column = 0; column < platform::screen_columns; ++column) {
                    video.set_cell(row, column, {'#', 0x4F});
                }
            }
            video.set_cursor_position({24, 0});
            video.set_cursor_shape({0x20, 0});
            // The result stands for the outcome of the launch: none for a child that ran, an error
            // for one that could not start.
            return DosError::none;
        });
    }
};

bool all_blank_in(const Screen& screen, std::uint8_t attribute) {
    // A cell takes two bytes, the character and then its attribute, hence the step of 2.
    for (std::size_t at = 0; at < screen.size(); at += 2) {
        if (screen[at] != ' ' || screen[at + 1] != attribute) return false;
    }
    return true;
}

TEST(Shell, f9_runs_the_comspec_of_the_environment_with_a_command_tail_of_one_space) {
    struct Case {
        const char* what;
        std::vector<std::string> environment;
        // Nothing here means that no launch may even be tried, which is more than a launch that
        // fails.
        std::optional<std::string> program;
    };
    const Case cases[] = {
        {"the usual entry", {"PATH=C:\\DOS", "COMSPEC=C:\\COMMAND.COM"}, "C:\\COMMAND.COM"},
        {"OLDCOMSPEC first", {"OLDCOMSPEC=D:\\X.COM", "COMSPEC=C:\\COMMAND.COM"}, "D:\\X.COM"},
        {"options after a space", {"COMSPEC=C:\\DOS\\COMMAND.COM /E:512"}, "C:\\DOS\\COMMAND.COM"},
        {"COMSPEC as the last entry", {"A=1", "PROMPT=$P$G", "COMSPEC=C:\\4DOS.COM"}, "C:\\4DOS.COM"},
        {"none at all", {"PATH=C:\\"}, std::nullopt},
        {"an empty environment", {}, std::nullopt},
        {"an empty value starts nothing", {"COMSPEC= /E:512"}, std::nullopt},
    };
    for (const Case& c : cases) {
        // A new editor for each case, so that the list of launches holds this case's alone.
        ShellEditor run(with_environment(c.environment));
        // The answer is the same with and without a program to run, since the screen has to be
        // brought back either way.
        EXPECT_EQ(shell_to_dos(run.editor), Next::redraw) << c.what;
        if (!c.program) {
            EXPECT_TRUE(run.machine.launches().empty()) << c.what;
            continue;
        }
        // Fatal, because the lines below index the first launch.
        ASSERT_EQ(run.machine.launches().size(), 1u) << c.what;
        EXPECT_EQ(run.machine.launches()[0].program, *c.program) << c.what;
        EXPECT_EQ(run.machine.launches()[0].command_tail, " ") << c.what;
    }
}

TEST(Shell, the_child_runs_on_a_blank_green_on_black_screen_with_the_cursor_where_it_was) {
    ShellEditor run;
    run.machine.video().set_cursor_position({9, 33});
    // The screen has to be copied while the child runs, as the shell draws over it on return. The
    // optional stays empty if the callback is never called.
    std::optional<Screen> seen;
    std::optional<CursorPosition> cursor;
    run.machine.on_execute([&](const RecordedLaunch&) {
        seen = screen_of(run.machine);
        cursor = run.machine.video().cursor_position();
        return DosError::none;
    });
    shell_to_dos(run.editor);
    // The default set-up has to supply a COMSPEC for this to hold; without one there is no child
    // and nothing to dereference below.
    ASSERT_TRUE(seen.has_value());
    EXPECT_TRUE(all_blank_in(*seen, 0x02));
    EXPECT_EQ(cursor, (CursorPosition{9, 33}));
}

TEST(Shell, without_a_second_document_the_frame_and_status_line_are_drawn_again_over_a_blank_window) {
    // Whether the child ran, failed to start or no COMSPEC was found, the screen comes back
    // as the document start sequence drew it; the text follows at the main loop's redraw.
    struct Case {
        const char* what;
        std::vector<std::string> environment;
        std::optional<DosError> child;  // nothing: the child scribbles over the screen
    };
    const Case cases[] = {
        {"the child ran", {"COMSPEC=C:\\COMMAND.COM"}, std::nullopt},
        {"the child could not start", {"COMSPEC=C:\\MISSING.COM"}, DosError::file_not_found},
        {"no COMSPEC", {"PATH=C:\\"}, DosError::none},
    };
    for (const Case& c : cases) {
        ShellEditor run(with_environment(c.environment));
        // Copied before the redraw below adds the text, since this barer screen is the one
        // expected after the shell.
        const Screen drawn_at_start = screen_of(run.machine);
        redraw(run.editor);  // text, ruler and line number, which the shell's return leaves out
        // If the redraw changed nothing, the final comparison could pass although the shell had
        // drawn nothing at all.
        ASSERT_NE(screen_of(run.machine), drawn_at_start);
        if (c.child) {
            // This child leaves the screen as the shell blanked it. In the case without COMSPEC
            // the callback is installed but has no launch to run in.
            run.machine.on_execute([&](const RecordedLaunch&) { return *c.child; });
        } else {
            run.child_scribbles();
        }

        shell_to_dos(run.editor);
        EXPECT_EQ(screen_of(run.machine), drawn_at_start) << c.what;
        EXPECT_EQ(run.machine.text(23, 47, 10), "EMS MEMORY") << c.what;
        // The length is given because the name stands between two zero cells: 1 + 6 + 1 = 8
        // characters. A plain literal would end at the first zero.
        EXPECT_EQ(run.machine.text(22, 36, 8), std::string("\0c:\\new\0", 8)) << c.what;
        // The three blanks after the count check that nothing is left behind it.
        EXPECT_EQ(run.machine.text(23, 1, 11), "80 bytes   ") << c.what;
        // C9h is the double-line upper left corner in code page 437.
        EXPECT_EQ(run.machine.character(1, 0), 0xC9) << c.what;
        EXPECT_EQ(run.machine.character(12, 40), ' ') << c.what;
        EXPECT_EQ(run.machine.attribute(12, 40), 0x02) << c.what;
    }
}

TEST(Shell, with_a_second_document_the_saved_screen_comes_back_unchanged) {
    for (const bool comspec : {true, false}) {
        ShellEditor run(with_environment({comspec ? "COMSPEC=C:\\COMMAND.COM" : "PATH=C:\\"}));
        ASSERT_TRUE(test_support::give_second_document(run.editor));
        redraw(run.editor);
        // A mark written straight into video memory, outside any document. Drawing the screen anew
        // would lose it, so it tells a copy that was put back from a redraw.
        run.machine.video().set_cell(12, 40, {'Q', 0x1E});
        const Screen before = screen_of(run.machine);
        run.child_scribbles();

        // Goes through the key dispatch instead of calling shell_to_dos, so that the binding of F9
        // is checked too.
        dispatch_key(run.editor, platform::keys::f(9));
        EXPECT_EQ(screen_of(run.machine), before) << (comspec ? "with" : "without") << " COMSPEC";
    }
}

TEST(Shell, the_cursor_goes_to_the_first_text_cell_of_the_active_window_with_the_shape_it_had) {
    struct Case {
        bool split_view;
        bool right_active;
        CursorShape shape;
        CursorPosition after;
    };
    // Text begins in row 2, at column 1 in a full-width or left window and at column 41 in the
    // right one. Both shapes appear with the left window, so the shape cannot come from the window
    // chosen.
    const Case cases[] = {
        {false, false, {7, 1}, {2, 1}},
        {false, false, {6, 7}, {2, 1}},
        {true, false, {7, 1}, {2, 1}},
        {true, true, {6, 7}, {2, 41}},
    };
    for (const Case& c : cases) {
        ShellEditor run;
        ASSERT_TRUE(test_support::give_second_document(run.editor));
        EditorState& state = run.editor.state;
        state.windows.split_view = c.split_view;
        state.windows.right_active = c.right_active;
        run.machine.video().set_cursor_shape(c.shape);
        // Away from both expected places: a cursor put back where it was would fail, as the shell
        // has to move it to the text.
        run.machine.video().set_cursor_position({17, 60});
        run.child_scribbles();

        shell_to_dos(run.editor);
        EXPECT_EQ(run.machine.video().cursor_position(), c.after) << c.split_view << c.right_active;
        EXPECT_EQ(run.machine.video().cursor_shape(), c.shape) << c.split_view << c.right_active;
    }
}

// Marks at the start of each of the frame's four pages, to tell whose pages it shows.
void mark_frame(ExpandedMemory& ems, std::uint8_t mark) {
    for (std::size_t page = 0; page < ExpandedMemory::physical_pages; ++page) {
        // The page number is added so that pages returned in the wrong order show as well: a mark
        // of 10h gives 10h, 11h, 12h and 13h.
        ems.frame()[page * ExpandedMemory::page_bytes] = static_cast<std::uint8_t>(mark + page);
    }
}

bool frame_marked(ExpandedMemory& ems, std::uint8_t mark) {
    for (std::size_t page = 0; page < ExpandedMemory::physical_pages; ++page) {
        // The sum is compared without being cut to a byte, so a mark may be FCh at most: FCh + 3
        // is FFh.
        if (ems.frame()[page * ExpandedMemory::page_bytes] != mark + page) return false;
    }
    return true;
}

// A child that puts pages of its own into the page frame and writes there.
void child_maps_its_own_pages(ShellEditor& run, bool& mapped_away) {
    // Both references are used when the shell launches the child, so the caller's flag has to
    // outlive that call. The caller sets it to false and asserts it afterwards, which also catches
    // an allocation that failed.
    run.machine.on_execute([&run, &mapped_away](const RecordedLaunch&) {
        ExpandedMemory& ems = run.machine.ems();
        const auto handle = ems.allocate(4);
        if (!handle.ok()) return DosError::none;
        const platform::EmsMapPair pairs[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}};
        mapped_away = ems.map_pages(handle.value, pairs) == ems_status::ok;
        // Written after the mapping, so the marks land in the child's pages and leave those of the
        // editor as they were.
        mark_frame(ems, 0xC0);
        return DosError::none;
    });
}

TEST(Shell, the_page_mapping_is_saved_under_the_mapped_documents_handle_and_restored_after_the_child) {
    for (const bool second_mapped : {false, true}) {
        ShellEditor run;
        MemoryState& memory = run.editor.state.memory;
        ExpandedMemory& ems = run.machine.ems();
        ASSERT_TRUE(memory.ems_in_use);
        ASSERT_TRUE(test_support::give_second_document(run.editor));
        // Without a second document in expanded memory there would be no second handle to map or
        // compare.
        ASSERT_TRUE(memory.ems_flags & ems_flag::second_in_ems);
        if (second_mapped) switch_page_maps(run.editor.machine, run.editor.state.memory);
        ASSERT_EQ((memory.ems_flags & ems_flag::second_mapped) != 0, second_mapped);
        // The marks go into the pages of whichever document is mapped now, so finding them again
        // proves that this document is back in the frame.
        mark_frame(ems, 0x10);

        const std::uint16_t mapped = second_mapped ? memory.second_handle : memory.first_handle;
        const std::uint16_t other = second_mapped ? memory.first_handle : memory.second_handle;
        // Each of these starts with the value that fails its check below, so a callback that never
        // runs cannot pass unnoticed.
        std::uint8_t mapped_save = ems_status::ok;
        std::uint8_t other_save = ems_status::software_malfunction;
        bool mapped_away = false;
        run.machine.on_execute([&](const RecordedLaunch&) {
            // A second save under the editor's handle is refused; the other handle has none.
            mapped_save = ems.save_page_map(mapped);
            other_save = ems.save_page_map(other);
            // Uses up the save just made for the test, so that nothing stays saved under this
            // handle.
            ems.restore_page_map(other);
            const platform::EmsMapPair pairs[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}};
            // Puts the other document's pages into the frame, so that the shell has a real change
            // to undo.
            mapped_away = ems.map_pages(other, pairs) == ems_status::ok;
            mark_frame(ems, 0xC0);
            return DosError::none;
        });

        shell_to_dos(run.editor);
        const char* const what = second_mapped ? "second document mapped" : "first document mapped";
        EXPECT_EQ(mapped_save, ems_status::map_already_saved) << what;
        EXPECT_EQ(other_save, ems_status::ok) << what;
        ASSERT_TRUE(mapped_away) << what;
        EXPECT_TRUE(frame_marked(ems, 0x10)) << what;
        // The flag has to go on agreeing with the frame, because later page switches depend on it.
        EXPECT_EQ((memory.ems_flags & ems_flag::second_mapped) != 0, second_mapped) << what;
        // The restore used up the save, so the next shell can save again.
        EXPECT_EQ(ems.save_page_map(mapped), ems_status::ok) << what;
    }
}

TEST(Shell, a_mapping_the_manager_will_not_save_or_restore_is_put_back_by_mapping_the_pages_again) {
    for (const auto refused : {ExpandedMemory::Function::save_page_map, ExpandedMemory::Function::restore_page_map}) {
        ShellEditor run;
        ExpandedMemory& ems = run.machine.ems();
        mark_frame(ems, 0x20);
        // Forced after the editor has started, so that the shell is what meets the refusal. Each
        // half of the pair is refused in turn, the other still working.
        ems.force_status(refused, ems_status::software_malfunction);
        bool mapped_away = false;
        child_maps_its_own_pages(run, mapped_away);

        shell_to_dos(run.editor);
        // Had the child failed to map its pages, the editor's would still be in the frame and the
        // next check would prove nothing.
        ASSERT_TRUE(mapped_away);
        EXPECT_TRUE(frame_marked(ems, 0x20)) << static_cast<int>(refused);
    }
}

TEST(Shell, in_conventional_memory_the_page_mapping_is_left_as_the_child_leaves_it) {
    // The machine still has expanded memory that the child can use, but with this option the
    // editor holds its document elsewhere.
    ShellEditor run(testing::with_tail(" /nem"));
    ASSERT_FALSE(run.editor.state.memory.ems_in_use);
    bool mapped_away = false;
    child_maps_its_own_pages(run, mapped_away);
    shell_to_dos(run.editor);
    ASSERT_TRUE(mapped_away);
    // The editor has no pages in the frame to bring back, so the child's marks are expected to
    // stay.
    EXPECT_TRUE(frame_marked(run.machine.ems(), 0xC0));
    EXPECT_EQ(run.machine.text(23, 47, 7), "LOW RAM");
}

}  // namespace
}  // namespace wup
