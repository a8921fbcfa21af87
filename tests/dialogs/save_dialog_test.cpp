/*
 * Drives the save dialog with scripted keys and checks the file on a temporary drive, the name in
 * the record and in the frame, the modified flag, the cursor and the refusal beeps. SaveRun
 * prepares a modified, named document. Keys, files and limits on free space are set up before
 * save_file, which takes its keys from that script; if they run out while the field waits,
 * platform::ScriptEnded is thrown and the open dialog can be examined. A refused name is cleared,
 * whereas a failed write keeps it, and both leave the document modified.
 */
#include <gtest/gtest.h>

#include "app/main_loop.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/status_line.h"
#include "dialogs/file_dialogs.h"
#include "dialogs/refusal_checks.h"
#include "document/document_memory.h"
#include "document/line_index.h"
#include "platform/keyboard_layout.h"
#include "support/frame_name.h"
#include "support/host_files.h"
#include "support/ordinary_user.h"
#include "support/screen_copy.h"
#include "support/screen_picture.h"
#include "support/temporary_drive.h"
#include "support/test_editor.h"

namespace wup {
namespace {

namespace keys = platform::keys;
using test_support::AttributeLetter;
using test_support::frame_name_area;
using test_support::frame_naming;
using test_support::refusal_beeps;
using test_support::screen_of;
using test_support::ScreenPicture;
using test_support::write_host_file;

// Differs from field_start, so a check can tell a cursor that was put back from one still in the
// field.
constexpr platform::CursorPosition cursor_before{7, 12};
// The box begins at row 9, column 16. The field is in its fourth row, after the 8 cells of the
// frame, a blank, the label and another blank, which gives row 12, column 24.
constexpr platform::CursorPosition field_start{12, 24};

// The box and its field in blue, the labels in red and the rest in black, all on grey.
const std::vector<AttributeLetter> dialog_colours{{'b', 0x71}, {'r', 0x74}, {'k', 0x70}};

// An editor with a modified document under `name`, as F1 finds it; the frame shows the name.
struct SaveRun : test_support::TestEditor {
    explicit SaveRun(std::string_view name = "OUT.TXT", std::string_view document = "HELLO\r\n") {
        give_document(document);
        set_name(name);
        // The name has to be in the record by now, since draw_file_name puts it in the frame.
        // Tests compare that area later to see whether the dialog redrew it.
        draw_screen_frame(editor);
        draw_file_name(editor);
        editor.state.active.modified = true;
        machine.video().set_cursor_position(cursor_before);
    }
    bool name_is_all_zero() const {
        const auto& bytes = editor.state.active.file_name;
        // Looks at the whole buffer: a zero in the first byte alone would leave the rest of an old
        // name unnoticed.
        return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t byte) { return byte == 0; });
    }
    // The field is overwrite-only: Right over the starting text, then Backspace over it.
    void erase_starting_text(std::size_t length) {
        for (std::size_t i = 0; i < length; ++i) machine.press(keys::right);
        for (std::size_t i = 0; i < length; ++i) machine.press(keys::backspace);
    }
    // An optional without a value equals no string, so a missing file fails a comparison instead
    // of passing for an empty one.
    std::optional<std::string> file(const std::string& host_path) const {
        return test_support::read_host_file(drive.path() / host_path);
    }
    // Every entry of drive C, below directories too: a failed save leaves nothing behind.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(drive.path())) {
            names.push_back(entry.path().lexically_relative(drive.path()).generic_string());
        }
        // Directory iteration has no fixed order, so the names are sorted before tests compare
        // them with a list.
        std::ranges::sort(names);
        return names;
    }
    void enter_split_view() {
        // A failed ASSERT leaves this function, so split_view is set only when there is a second
        // document.
        ASSERT_TRUE(test_support::give_second_document(editor));
        editor.state.windows.split_view = true;
    }
};

struct FormatCase {
    std::string_view behaviour;
    std::string_view document;  // as read from a file: the start appends CR LF
    std::string_view on_disk;
    bool empty_document = false;  // the 40 lines of CR LF of a new document instead
};

TEST(SaveDialog, the_file_holds_the_text_up_to_its_first_eof_without_trailing_blanks_then_cr_lf_eof) {
    // The text is first cut at its first 1Ah and then trimmed from that point back: AB, tab, 01h,
    // 1Ah, CD becomes AB, where trimming from the real end would have stopped at D. CR, LF and 1Ah
    // are then added, so a document with nothing visible still gives a file of 3 bytes. print_file
    // differs here, as it sends an EOF byte and what follows it. Literals are split after \x1A
    // because A, B and C are hex digits too.
    const FormatCase cases[] = {
        {"a file of A B CR LF", "AB\r\n", "AB\r\n\x1A"},
        {"trailing spaces and empty lines", "AB  \r\n", "AB\r\n\x1A"},
        {"nothing from the first EOF byte on", "A\x1A" "B\r\n", "A\r\n\x1A"},
        {"the control bytes before the EOF byte", "AB\t\x01\x1A" "CD", "AB\r\n\x1A"},
        {"an EOF byte first", "\x1A" "AB", "\r\n\x1A"},
        {"the empty document", "", "\r\n\x1A", true},
        {"only blanks and line ends", "  \r\n\t\r\n", "\r\n\x1A"},
        {"a lone CR inside stays as it is", "A\rB\r\n", "A\rB\r\n\x1A"},
        {"blanks and control bytes inside stay", "\x01 A  B\t\r\n  C", "\x01 A  B\t\r\n  C\r\n\x1A"},
        {"bytes from 80h on are not converted", "\x80\xE1\xFF", "\x80\xE1\xFF\r\n\x1A"},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.behaviour);
        SaveRun run("OUT.TXT", c.document);
        WindowRecord& active = run.editor.state.active;
        if (c.empty_document) build_empty_document(document_text(run.editor.machine, active), active);
        run.machine.press(keys::enter);

        EXPECT_EQ(save_file(run.editor), Next::redraw);
        EXPECT_EQ(run.file("OUT.TXT"), std::string(c.on_disk));
        EXPECT_FALSE(run.editor.state.active.modified);
        EXPECT_EQ(refusal_beeps(run.machine), 0);
    }
}

TEST(SaveDialog, a_64000_byte_document_is_written_whole) {
    // 63998 letters and CR LF make 64000 bytes, and the EOF byte makes 64001 on disk, more than a
    // signed 16-bit count can hold.
    const std::string text(63998, 'x');
    SaveRun run("BIG.TXT", text + "\r\n");
    run.machine.press(keys::enter);
    save_file(run.editor);
    EXPECT_EQ(run.file("BIG.TXT"), text + "\r\n\x1A");
}

TEST(SaveDialog, saving_under_an_existing_name_replaces_the_file_whole_and_keeps_its_permissions) {
    SaveRun run("out.txt", "NEW\r\n");
    // Longer than the 6 new bytes, so a save that wrote over the start without shortening the file
    // would leave a tail.
    run.drive.write("OUT.TXT", "A much longer old text that must not show through\r\n\x1A");
    const auto permissions = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                             std::filesystem::perms::group_read;
    // Mode 0640 differs from the 0644 a new file gets under the common umask 022, so it shows that
    // the old permissions were carried over.
    std::filesystem::permissions(run.drive.path() / "OUT.TXT", permissions);
    run.machine.press(keys::enter);

    save_file(run.editor);
    // The name is matched as DOS matches names: the old file is the one replaced.
    EXPECT_EQ(run.entries(), std::vector<std::string>{"OUT.TXT"});
    EXPECT_EQ(run.file("OUT.TXT"), "NEW\r\n\x1A");
    EXPECT_EQ(std::filesystem::status(run.drive.path() / "OUT.TXT").permissions(), permissions);
    EXPECT_FALSE(run.editor.state.active.modified);
}

TEST(SaveDialog, a_typed_name_is_kept_as_typed_in_the_record_and_the_frame) {
    SaveRun run("OLD-LONG-NAME.TXT");
    std::filesystem::create_directory(run.drive.path() / "DOCS");
    // The old name has 17 characters and the typed one 15. In an overwrite-only field the old
    // name's last two, XT, would otherwise stay behind the new name.
    run.erase_starting_text(17);
    run.machine.type("c:\\docs\\new.txt");
    run.machine.press(keys::enter);

    save_file(run.editor);
    EXPECT_EQ(run.name(), "c:\\docs\\new.txt");
    // Bytes 15 and 16 held the end of the old name, so storing the new one has to clear the rest
    // of the buffer.
    EXPECT_TRUE(std::all_of(run.editor.state.active.file_name.begin() + 15, run.editor.state.active.file_name.end(),
                            [](std::uint8_t byte) { return byte == 0; }));
    EXPECT_EQ(frame_name_area(run.machine), frame_naming("c:\\docs\\new.txt"));
    // Two neighbouring cells fix the edge of the name's colour: 70h at column 32, while column 31
    // still has 01h.
    EXPECT_EQ(run.machine.attribute(22, 32), 0x70);
    EXPECT_EQ(run.machine.attribute(22, 31), 0x01);
    // The existing directory is matched without regard to case, but the new file gets its name in
    // the case typed.
    EXPECT_EQ(run.file("DOCS/new.txt"), "HELLO\r\n\x1A");
    EXPECT_FALSE(run.editor.state.active.modified);
    EXPECT_EQ(run.machine.video().cursor_position(), cursor_before);
}

TEST(SaveDialog, a_typed_name_ends_at_its_first_blank_or_control_character) {
    struct Case {
        std::string_view typed;
        std::string_view saved_as;
    };
    const Case cases[] = {{"A B.TXT", "A"}, {"C.TXT  D", "C.TXT"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // With an empty name the field starts out clear and nothing has to be erased before
        // typing.
        SaveRun run("");
        run.machine.type(c.typed);
        run.machine.press(keys::enter);
        save_file(run.editor);
        EXPECT_EQ(run.name(), c.saved_as);
        // The file, too, has the shortened name, so the cut is made before the file is created and
        // not just in the record.
        EXPECT_EQ(run.entries(), std::vector<std::string>{std::string(c.saved_as)});
    }
}

TEST(SaveDialog, the_dialog_shows_its_labels_and_the_first_39_bytes_of_the_name_in_the_field) {
    const std::string long_name = "C:\\" + std::string(40, 'D') + "\\X.TXT";  // 49 bytes
    SaveRun run(long_name);
    // No key is queued, so the script ends as soon as the field waits, and the dialog stays on the
    // screen. Of the 49 bytes the field shows 39, the drive prefix and 36 of the 40 Ds, in columns
    // 24 to 62; the frame is at 63.
    EXPECT_THROW(save_file(run.editor), platform::ScriptEnded);
    // The field runs to the cell before the frame.
    EXPECT_TRUE(shows(run.machine, ScreenPicture{
        9, 16,
        {
            "╔══════════════════════════════════════════════╗",
            "║                   SAVE AS:                   ║",
            "║                                              ║",
            "║ FILE: C:\\DDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDD║",
            "║ ──────────────────────────────────────────── ║",
            "║ Esc-Cancel                          ◄─┘ Save ║",
            "╚══════════════════════════════════════════════╝",
        },
        {
            "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb",
            "bbbbbbbbbbbbbbbbbbbbrrrrrrrrbbbbbbbbbbbbbbbbbbbb",
            "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb",
            "bbrrrrrrbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb",
            "bbkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkbb",
            "bbkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkbb",
            "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb",
        },
        dialog_colours}));
    EXPECT_EQ(run.machine.video().cursor_position(), field_start);
}

TEST(SaveDialog, esc_writes_nothing_and_keeps_the_name_the_flag_and_the_frame) {
    SaveRun run("OUT.TXT");
    // The typed text reaches only the field. With Esc the record keeps its name, and no file
    // appears under either name.
    run.machine.type("OTHER");
    run.machine.press(keys::escape);
    EXPECT_EQ(save_file(run.editor), Next::redraw);
    EXPECT_EQ(run.entries(), std::vector<std::string>{});
    EXPECT_EQ(run.name(), "OUT.TXT");
    EXPECT_TRUE(run.editor.state.active.modified);
    EXPECT_EQ(frame_name_area(run.machine), frame_naming("OUT.TXT"));
    EXPECT_EQ(run.machine.video().cursor_position(), cursor_before);
    // The box is gone, its place left for the redraw to repaint.
    EXPECT_EQ(run.machine.text(12, 16, 48), std::string(48, ' '));
}

TEST(SaveDialog, in_the_split_view_the_screen_is_put_back_after_the_dialog) {
    SaveRun run("OUT.TXT");
    run.enter_split_view();
    run.machine.video().set_cell(12, 30, {'L', 0x1E});  // under the dialog
    const platform::Video::ScreenMemory before = screen_of(run.machine);
    run.machine.press(keys::escape);
    // Sent through dispatch_key, so the comparison covers the whole handling of F1 and not
    // save_file alone.
    dispatch_key(run.editor, keys::f(1));
    EXPECT_TRUE(std::ranges::equal(run.machine.video().memory(), before));
    EXPECT_EQ(run.machine.video().cursor_position(), cursor_before);
}

struct CreateFailure {
    std::string_view behaviour;
    std::string_view name;
};

TEST(SaveDialog, a_name_that_cannot_be_created_gives_path_not_found_clears_the_name_and_runs_the_field_again) {
    const CreateFailure cases[] = {
        {"an empty field", ""},
        {"a missing directory", "NODIR\\A.TXT"},
        {"a directory part that is a file", "OLD.TXT\\A.TXT"},
        {"the name of a directory", "DOCS"},
        {"a name DOS cannot hold", "A*B.TXT"},
    };
    for (const CreateFailure& c : cases) {
        SCOPED_TRACE(c.behaviour);
        SaveRun run(c.name);
        // OLD.TXT and DOCS have to exist for the cases that use a file as a directory and a
        // directory as a file. Afterwards they must still be the only entries.
        run.drive.write("OLD.TXT", "OLD");
        std::filesystem::create_directory(run.drive.path() / "DOCS");
        run.machine.press(keys::enter);
        EXPECT_THROW(save_file(run.editor), platform::ScriptEnded);  // the field waits again

        // The beep lasts 3 ticks and the message stays for more than 30, so the clock has to be at
        // least 34 ticks past the start of the beep.
        test_support::expect_refusal_with_pause(run.machine, 30);
        // The cleared name fills the field again: 39 cells of character 0, the message gone.
        EXPECT_TRUE(shows(run.machine, ScreenPicture{12, 24, {"␀␀␀␀␀␀␀␀␀␀␀␀␀␀␀␀␀␀␀␀␀␀␀␀␀␀␀␀␀␀␀␀␀␀␀␀␀␀␀"},
                                                     {"bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb"}, dialog_colours}));
        EXPECT_EQ(run.machine.video().cursor_position(), field_start);
        EXPECT_TRUE(run.name_is_all_zero());
        EXPECT_TRUE(run.editor.state.active.modified);
        EXPECT_EQ(run.entries(), (std::vector<std::string>{"DOCS", "OLD.TXT"}));
        EXPECT_EQ(run.file("OLD.TXT"), "OLD");
        // The frame is drawn only for a name that was created.
        EXPECT_EQ(frame_name_area(run.machine), frame_naming(c.name));
    }
}

TEST(SaveDialog, after_path_not_found_a_typed_name_is_saved) {
    SaveRun run("NODIR\\A.TXT");
    run.machine.press(keys::enter);
    // The first Enter is used up by the refused name. These keys go to the second run of the
    // field, which the refusal has cleared, so no erasing is needed.
    run.machine.type("B.TXT");
    run.machine.press(keys::enter);
    EXPECT_EQ(save_file(run.editor), Next::redraw);
    EXPECT_EQ(run.name(), "B.TXT");
    EXPECT_EQ(run.file("B.TXT"), "HELLO\r\n\x1A");
    EXPECT_FALSE(run.editor.state.active.modified);
    EXPECT_EQ(frame_name_area(run.machine), frame_naming("B.TXT"));
    EXPECT_EQ(run.machine.video().cursor_position(), cursor_before);
}

TEST(SaveDialog, esc_after_path_not_found_leaves_the_document_without_a_name) {
    SaveRun run("NODIR\\A.TXT");
    run.machine.press({keys::enter, keys::escape});
    EXPECT_EQ(save_file(run.editor), Next::redraw);
    // Esc does not bring the refused name back, while Esc without a refusal before it keeps the
    // name.
    EXPECT_TRUE(run.name_is_all_zero());
    EXPECT_TRUE(run.editor.state.active.modified);
    EXPECT_EQ(run.entries(), std::vector<std::string>{});
}

struct WriteFailure {
    std::string_view behaviour;
    std::string_view name;
    std::uint64_t free_bytes;
};

// The document HELLO WORLD CR LF goes out as its 11 letters, then CR LF 1Ah.
TEST(SaveDialog, a_write_that_fails_or_falls_short_shows_write_error_and_keeps_the_old_file_and_the_flag) {
    // The save needs 14 bytes: 11 letters, CR LF and 1Ah. So 3 stops within the letters, 11 before
    // CR LF and 13 before the EOF byte, one short of enough. The 12 bytes of the old file do not
    // count as room, because it has to survive a failure; with them, 3 free bytes would do.
    const WriteFailure cases[] = {
        {"a full disk", "OLD.TXT", 0},
        {"the text cut short", "OLD.TXT", 3},
        {"no room for the end bytes", "OLD.TXT", 11},
        {"no room for the EOF byte", "OLD.TXT", 13},
        {"a new file on a full disk", "NEW.TXT", 5},
    };
    for (const WriteFailure& c : cases) {
        SCOPED_TRACE(c.behaviour);
        SaveRun run(c.name, "HELLO WORLD\r\n");
        run.drive.write("OLD.TXT", "OLD BYTES\r\n\x1A");
        run.machine.dos().set_free_space(c.free_bytes);
        run.machine.press(keys::enter);
        EXPECT_THROW(save_file(run.editor), platform::ScriptEnded);  // the field waits again

        test_support::expect_refusal_with_pause(run.machine, 30);
        // Holds for NEW.TXT too: the part already written is removed, and no temporary file
        // remains.
        EXPECT_EQ(run.entries(), std::vector<std::string>{"OLD.TXT"});
        EXPECT_EQ(run.file("OLD.TXT"), "OLD BYTES\r\n\x1A");
        EXPECT_TRUE(run.editor.state.active.modified);
        // The name stays in the record, the frame and the field, ready to try again.
        EXPECT_EQ(run.name(), c.name);
        EXPECT_EQ(frame_name_area(run.machine), frame_naming(c.name));
        // Each name in the cases has 7 characters and is followed by 32 cells of character 0,
        // which fills the 39 of the field. A case with a name of another length needs another
        // fill.
        const std::string field = std::string(c.name) + "␀␀␀␀␀␀␀␀␀␀␀␀␀␀␀␀␀␀␀␀␀␀␀␀␀␀␀␀␀␀␀␀";
        EXPECT_TRUE(shows(run.machine, ScreenPicture{12, 24, {field}, {"bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb"},
                                                     dialog_colours}));
        EXPECT_EQ(run.machine.video().cursor_position(), field_start);
    }
}

TEST(SaveDialog, esc_after_a_write_error_leaves_the_document_modified) {
    SaveRun run("OLD.TXT");
    run.drive.write("OLD.TXT", "OLD");
    // HELLO with its end bytes needs 8 bytes, so 2 make the write fail. Enter starts that save and
    // Esc leaves the field that follows.
    run.machine.dos().set_free_space(2);
    run.machine.press({keys::enter, keys::escape});
    EXPECT_EQ(save_file(run.editor), Next::redraw);
    EXPECT_TRUE(run.editor.state.active.modified);
    EXPECT_EQ(run.file("OLD.TXT"), "OLD");
    EXPECT_EQ(run.machine.video().cursor_position(), cursor_before);
}

// --- Saves the host refuses or that fail, and files kept as they were. Permissions are
// checked by the host only for an ordinary user, whom the save runs as.

struct DialogOutcome {
    bool saved = false;  // the dialog returned; otherwise the field waited for another name
    bool modified = false;
    bool name_cleared = false;
    int refusal_beeps = 0;
};

// Turns both ways of ending into one result, since ScriptEnded only means that the field was
// waiting again. A return after Esc counts as saved too, so read that flag together with modified
// and refusal_beeps.
DialogOutcome run_save(SaveRun& run) {
    DialogOutcome outcome;
    try {
        save_file(run.editor);
        outcome.saved = true;
    } catch (const platform::ScriptEnded&) {
    }
    outcome.modified = run.editor.state.active.modified;
    outcome.name_cleared = run.name_is_all_zero();
    outcome.refusal_beeps = refusal_beeps(run.machine);
    return outcome;
}

// LOCKED holds OLD.TXT, given to the user with `mode`; the user may not write LOCKED itself.
void lock_in_directory(SaveRun& run, const test_support::HostUser& who, std::filesystem::perms mode) {
    run.drive.write("LOCKED/OLD.TXT", "OLD");
    const std::filesystem::path locked = run.drive.path() / "LOCKED";
    test_support::give_to(locked / "OLD.TXT", who);
    std::filesystem::permissions(locked / "OLD.TXT", mode);
    // Mode 0755: a user who is not the owner can enter and list LOCKED, but cannot create, rename
    // or remove entries in it.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                             std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                                             std::filesystem::perms::others_exec);
    // Without superuser rights the test's own user owns LOCKED, and the owner's write permission
    // would defeat the lock. Removing it leaves 0555.
    if (!test_support::running_as_superuser()) {
        std::filesystem::permissions(locked, std::filesystem::perms::owner_write, std::filesystem::perm_options::remove);
    }
}

TEST(SaveDialog, a_place_the_user_may_not_write_gives_path_not_found_and_keeps_the_old_file) {
    SaveRun run("LOCKED\\OLD.TXT");
    const test_support::HostUser who = test_support::ordinary_user();
    // The file is read-only as well, so the save can neither replace it through the directory nor
    // write into it.
    lock_in_directory(run, who, std::filesystem::perms::owner_read);
    run.machine.press({keys::enter, keys::escape});
    const DialogOutcome outcome = test_support::run_as(who, [&] { return run_save(run); });
    // Removing entries needs write permission on their directory, so the lock is lifted before the
    // temporary drive is cleaned up.
    std::filesystem::permissions(run.drive.path() / "LOCKED", std::filesystem::perms::owner_all);
    EXPECT_TRUE(outcome.saved);  // by Esc after the message
    EXPECT_EQ(outcome.refusal_beeps, 1);
    // A cleared name marks a refusal when the file was to be created; a write error would have
    // kept it.
    EXPECT_TRUE(outcome.name_cleared);
    EXPECT_TRUE(outcome.modified);
    EXPECT_EQ(run.entries(), (std::vector<std::string>{"LOCKED", "LOCKED/OLD.TXT"}));
    EXPECT_EQ(run.file("LOCKED/OLD.TXT"), "OLD");
}

TEST(SaveDialog, a_file_the_user_may_write_is_saved_though_its_directory_is_locked) {
    SaveRun run("LOCKED\\OLD.TXT");
    const test_support::HostUser who = test_support::ordinary_user();
    // The user may write the file but not its directory, so no new file can be renamed into place
    // and the old one has to be rewritten where it is.
    lock_in_directory(run, who, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // The copy kept while the file is rewritten goes to the user's state directory.
    const test_support::TemporaryDrive state("state");
    test_support::give_to(state.path(), who);
    run.machine.dos().set_state_directory(state.path() / "wup");
    run.machine.press(keys::enter);
    const DialogOutcome outcome = test_support::run_as(who, [&] { return run_save(run); });
    std::filesystem::permissions(run.drive.path() / "LOCKED", std::filesystem::perms::owner_all);
    EXPECT_TRUE(outcome.saved);
    EXPECT_EQ(outcome.refusal_beeps, 0);
    EXPECT_FALSE(outcome.modified);
    // The copy kept during the rewrite must not turn up on the drive.
    EXPECT_EQ(run.entries(), (std::vector<std::string>{"LOCKED", "LOCKED/OLD.TXT"}));
    EXPECT_EQ(run.file("LOCKED/OLD.TXT"), "HELLO\r\n\x1A");
}

// A second name keeps the save from replacing the file; it is written over and put back.
TEST(SaveDialog, a_save_over_a_hard_linked_file_that_fails_shows_write_error_and_puts_both_names_back) {
    // The same limits as for a plain file: each is below the 14 bytes the save needs.
    const std::uint64_t room[] = {0, 3, 11, 13};
    for (const std::uint64_t free_bytes : room) {
        SCOPED_TRACE(free_bytes);
        SaveRun run("OLD.TXT", "HELLO WORLD\r\n");
        run.drive.write("OLD.TXT", "OLD BYTES\r\n\x1A");
        // Both names now lead to one file. Replacing OLD.TXT with a new file would separate them
        // and leave LINK.TXT with the old text.
        std::filesystem::create_hard_link(run.drive.path() / "OLD.TXT", run.drive.path() / "LINK.TXT");
        run.machine.dos().set_free_space(free_bytes);
        run.machine.press(keys::enter);
        const DialogOutcome outcome = run_save(run);

        EXPECT_FALSE(outcome.saved);  // the field waits again
        test_support::expect_refusal_with_pause(run.machine, 30);
        EXPECT_TRUE(outcome.modified);
        // The create succeeded: the name stays, in the record and the frame.
        EXPECT_FALSE(outcome.name_cleared);
        EXPECT_EQ(frame_name_area(run.machine), frame_naming("OLD.TXT"));
        EXPECT_EQ(run.entries(), (std::vector<std::string>{"LINK.TXT", "OLD.TXT"}));
        // Writing in place has already touched the shared bytes when the room runs out, so the old
        // 12 have to be restored, and both names must show them.
        EXPECT_EQ(run.file("OLD.TXT"), "OLD BYTES\r\n\x1A");
        EXPECT_EQ(run.file("LINK.TXT"), "OLD BYTES\r\n\x1A");
    }
}

}  // namespace
}  // namespace wup
