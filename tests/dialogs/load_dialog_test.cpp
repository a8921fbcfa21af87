/*
 * Runs the load dialog from the typed or picked name to the loaded document, on a temporary drive
 * with scripted keys. load_file shows the dialog, checks the chosen file and either returns
 * start_document with the window's name replaced, or returns redraw after Esc.
 * document_start_sequence must follow a choice to put the text into the document. A refused name
 * beeps and leaves the field waiting; when the script has no more keys, that wait throws
 * ScriptEnded, which the tests use as proof of a refusal. Name, text and modified flag must then
 * be as before.
 */
#include <gtest/gtest.h>

#include "app/main_loop.h"
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <string_view>
#include <vector>

#include "dialogs/file_dialogs.h"
#include "dialogs/refusal_checks.h"
#include "document/document_memory.h"
#include "platform/keyboard_layout.h"
#include "startup/document_start.h"
#include "support/file_accesses.h"
#include "support/ordinary_user.h"
#include "support/screen_copy.h"
#include "support/screen_picture.h"
#include "support/temporary_drive.h"
#include "support/test_editor.h"
#include "support/typed_keys.h"

namespace wup {
namespace {

namespace keys = platform::keys;
using test_support::AttributeLetter;
using test_support::key_list;
using test_support::refusal_beeps;
using test_support::Repeat;
using test_support::screen_of;
using test_support::ScreenPicture;
using test_support::write_host_file;
using test_support::write_host_file_of_size;

// The text held before the dialog opens; finding it again shows that a refusal or Esc left the
// document alone.
constexpr std::string_view old_text = "OLD TEXT\r\n";

// The box and its field in blue, the labels in red and the rest in black, all on grey.
const std::vector<AttributeLetter> dialog_colours{{'b', 0x71}, {'r', 0x74}, {'k', 0x70}};

// An editor with a document of its own under `name`, modified, as F8 finds it.
struct LoadRun : test_support::TestEditor {
    // Both flags start as true so that a test can see load_file clear them; with false the checks
    // would pass even if it did nothing.
    explicit LoadRun(std::string_view name = "OLD.TXT") {
        give_document(old_text);
        set_name(name);
        editor.state.active.modified = true;
        editor.state.start.new_document = true;
    }
    // The length may go past the end of the text: one test asks for a byte more than byte_count to
    // see the zero that follows it.
    std::string text(std::size_t length) {
        const auto bytes = document_text(editor.machine, editor.state.active).first(length);
        return {bytes.begin(), bytes.end()};
    }
    // The split view, with the right window active and the screen save area in place.
    void enter_right_window() {
        // The assertion ends this function alone when it fails, and it needs a function that
        // returns void.
        ASSERT_TRUE(test_support::give_second_document(editor));
        editor.state.windows.split_view = true;
        editor.state.windows.right_active = true;
    }
};

// The keys for one round: characters first, then the special keys, with a single Enter unless
// others are given.
struct Press {
    std::string_view typed;
    std::vector<Keystroke> then{keys::enter};
};

struct LoadCase {
    std::string_view behaviour;
    std::string_view old_name;  // gives the field its starting text
    // One entry for each round of the dialog; a refusal, or Esc in the picker, makes the next
    // entry necessary.
    std::vector<Press> presses;
    std::string record_name;
    std::string_view content;  // what the document start sequence then reads; empty: not run
    int beeps = 0;
};

TEST(LoadDialog, a_name_typed_or_chosen_becomes_the_upper_cased_file_name_that_the_start_reads) {
    // The field starts with C:\DOCS, which is 7 characters long. Seven steps right pass over it
    // without changing it, and the typed rest completes the name to C:\DOCS\A.TXT.
    const std::vector<Keystroke> right_7_then_name = key_list(Repeat{keys::right, 7}, "\\a.txt", keys::enter);
    const LoadCase cases[] = {
        {"a typed name", "OLD.TXT", {{"A.TXT"}}, "A.TXT", "HELLO"},
        {"a lower-case name", "OLD.TXT", {{"c:\\docs\\a.txt"}}, "C:\\DOCS\\A.TXT", "DOCS A"},
        {"the starting text completed", "C:\\DOCS\\OLD.TXT", {{"", right_7_then_name}}, "C:\\DOCS\\A.TXT", "DOCS A"},
        {"a hidden file", "OLD.TXT", {{".secret"}}, ".SECRET", "HIDDEN"},
        {"a file of 64000 bytes", "OLD.TXT", {{"MAX.TXT"}}, "MAX.TXT", "xxxx"},
        {"a question mark is looked up, not listed, and cannot be read", "OLD.TXT", {{"a?.txt"}, {"A.TXT"}}, "A.TXT",
         "HELLO", 1},
        {"a pattern with slashes lists its own directory", "OLD.TXT", {{"docs/*.txt", {keys::enter, keys::down, keys::enter}}},
         "DOCS/B.TXT", "DOCS B"},
        {"a pattern with a drive and slashes", "OLD.TXT", {{"c:/docs/*.txt", {keys::enter, keys::enter}}},
         "C:/DOCS/A.TXT", "DOCS A"},
        {"a directory opens the picker on its files", "OLD.TXT", {{"DOCS", {keys::enter, keys::down, keys::enter}}},
         "DOCS\\B.TXT", "DOCS B"},
        {"a directory with a drive", "OLD.TXT", {{"c:\\docs", {keys::enter, keys::enter}}}, "C:\\DOCS\\A.TXT",
         "DOCS A"},
        {"an asterisk opens the picker", "OLD.TXT", {{"docs\\*.t*", {keys::enter, keys::down, keys::enter}}},
         "DOCS\\B.TXT", "DOCS B"},
        {"esc in the picker starts the dialog over", "OLD.TXT", {{"*.TXT", {keys::enter, keys::escape}}, {"A.TXT"}},
         "A.TXT", "HELLO"},
        {"no file in the picker starts the dialog over", "OLD.TXT", {{"*.XYZ"}, {"A.TXT"}}, "A.TXT", "HELLO", 1},
        {"a name not found is asked again", "OLD.TXT", {{"NONE.TXT"}, {"A.TXT"}}, "A.TXT", "HELLO", 1},
        {"a file of 64001 bytes is asked again", "OLD.TXT", {{"BIG.TXT"}, {"A.TXT"}}, "A.TXT", "HELLO", 1},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.behaviour);
        LoadRun run(c.old_name);
        run.drive.write("A.TXT", "HELLO");
        // Gives the pattern a?.txt a file to match, so that its refusal does not come from an
        // empty search.
        run.drive.write("AB.TXT", "AB");
        run.drive.write(".secret", "HIDDEN");
        run.drive.write("DOCS/A.TXT", "DOCS A");
        run.drive.write("DOCS/B.TXT", "DOCS B");
        // Has the same name as the file in DOCS but other content. A picker choice that lost its
        // directory would load TOP B and be noticed.
        run.drive.write("B.TXT", "TOP B");
        // The two sizes on either side of the limit: 64000 bytes load, 64001 are refused.
        write_host_file_of_size(run.drive.path() / "MAX.TXT", 64000);
        write_host_file_of_size(run.drive.path() / "BIG.TXT", 64001);
        // All rounds are queued before the dialog opens, because load_file returns only after the
        // last of them. With a pattern, the first Enter opens the list, Down moves from A.TXT to
        // B.TXT, and the second Enter takes it.
        for (const Press& press : c.presses) {
            run.machine.type(press.typed);
            for (Keystroke key : press.then) run.machine.press(key);
        }

        EXPECT_EQ(load_file(run.editor), Next::start_document);
        // Shows that the rounds went as planned: a round that ended too early would leave keys
        // behind.
        EXPECT_EQ(run.machine.keys_left(), 0u);
        EXPECT_EQ(run.name(), c.record_name);
        const WindowRecord& record = run.editor.state.active;
        // The bytes behind the name must be zero. C:\DOCS\OLD.TXT is 15 characters long and
        // C:\DOCS\A.TXT 13, so a mere overwrite would leave the last two of the old name standing.
        EXPECT_TRUE(std::all_of(record.file_name.begin() + record.name_length, record.file_name.end(),
                                [](std::uint8_t byte) { return byte == 0; }));
        // Checked before the start sequence runs, so it is load_file that has to clear both flags.
        EXPECT_FALSE(run.editor.state.active.modified);
        EXPECT_FALSE(run.editor.state.start.new_document);
        EXPECT_EQ(refusal_beeps(run.machine), c.beeps);
        EXPECT_EQ(run.machine.video().cursor_position(), (platform::CursorPosition{2, 1}));
        // The old name has gone from the bottom frame.
        EXPECT_EQ(run.machine.text(22, 3, 65), std::string(65, '\xCD'));
        EXPECT_EQ(run.machine.attribute(22, 36), 0x01);

        if (c.content.empty()) continue;
        document_start_sequence(run.editor);
        EXPECT_EQ(run.text(c.content.size()), c.content);
        const auto length = static_cast<int>(c.record_name.size());
        // The name is centred on column 40: the 5 characters of A.TXT begin at column 38, the 13
        // of C:\DOCS\A.TXT at column 34.
        EXPECT_EQ(run.machine.text(22, 40 - length / 2, length), c.record_name);
    }
}

TEST(LoadDialog, a_64000_byte_file_loads_whole) {
    LoadRun run;
    write_host_file_of_size(run.drive.path() / "MAX.TXT", 64000);
    run.machine.type("MAX.TXT");
    run.machine.press(keys::enter);
    ASSERT_EQ(load_file(run.editor), Next::start_document);
    document_start_sequence(run.editor);
    // Its one line is ended, and the empty last line follows.
    EXPECT_EQ(run.editor.state.active.byte_count, 64004u);
}

// The check of a chosen file and its load share one open and one read: what the document
// holds is what was checked, also when the file changes or goes once it has been chosen.
TEST(LoadDialog, a_chosen_file_is_opened_and_read_once_from_the_check_to_the_loaded_document) {
    struct Case {
        std::string_view behaviour;
        std::string content;
        std::vector<Press> presses;
        // Runs between load_file and the start sequence, when the check is done but the document
        // has not been filled yet.
        void (*after_choice)(const std::filesystem::path& file);
        // The expected text: line ends become CR LF, an unended last line gets one, and an empty
        // line closes the document. AB LF CD LF is therefore held as AB CR LF CD CR LF CR LF.
        std::string_view held;
    };
    // Has no capture, as the cases hold plain function pointers.
    const auto unchanged = [](const std::filesystem::path&) {};
    const Case cases[] = {
        {"a typed name", "AB\r\nCD", {{"DOCS\\A.TXT"}}, unchanged, "AB\r\nCD\r\n\r\n"},
        {"a Linux text file", "AB\nCD\n", {{"DOCS\\A.TXT"}}, unchanged, "AB\r\nCD\r\n\r\n"},
        {"a name chosen in the picker", "AB", {{"DOCS\\*.TXT", {keys::enter, keys::enter}}}, unchanged, "AB\r\n\r\n"},
        {"a directory's file chosen in the picker", "AB", {{"DOCS", {keys::enter, keys::enter}}}, unchanged,
         "AB\r\n\r\n"},
        {"a file removed once chosen", "AB", {{"DOCS\\A.TXT"}},
         [](const std::filesystem::path& file) { std::filesystem::remove(file); }, "AB\r\n\r\n"},
        {"a file grown too large once chosen", "AB", {{"DOCS\\A.TXT"}},
         [](const std::filesystem::path& file) { std::filesystem::resize_file(file, 70000); }, "AB\r\n\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.behaviour);
        LoadRun run;
        const std::filesystem::path file = run.drive.path() / "DOCS" / "A.TXT";
        write_host_file(file, c.content);
        // Set up after the file is written, so that the test's own writing is not counted.
        test_support::FileAccesses accesses(file);
        for (const Press& press : c.presses) {
            run.machine.type(press.typed);
            for (Keystroke key : press.then) run.machine.press(key);
        }

        ASSERT_EQ(load_file(run.editor), Next::start_document);
        // The file is gone or has grown to 70000 bytes from here on. The text can still arrive
        // unchanged only because load_file has kept the bytes it checked.
        c.after_choice(file);
        document_start_sequence(run.editor);
        // One open and one read over both calls together; a second look at the file by the start
        // sequence would raise the counts.
        EXPECT_EQ(accesses.counts(), (test_support::AccessCounts{1, 1}));
        // Includes one byte past the text, which has to be zero.
        EXPECT_EQ(run.text(c.held.size() + 1), std::string(c.held) + '\0');
        EXPECT_EQ(run.editor.state.active.byte_count, c.held.size());
        EXPECT_EQ(run.machine.console_text(), "");
    }
}

// A directory may hold two host files whose names differ only in case; the one a name typed
// in small letters is checked by must be the one its capitals, kept as the window's name,
// read. Otherwise a refusal in the field became a fatal end of the program at the start.
TEST(LoadDialog, a_name_typed_in_small_letters_is_checked_as_the_file_its_capitals_name) {
    LoadRun run;
    // Needs a host file system that tells case apart; otherwise the second write would replace
    // this file. The file in capitals is too large and the small one would load, so a refusal
    // proves that the capitals were looked up.
    write_host_file_of_size(run.drive.path() / "A.TXT", 64001);
    write_host_file(run.drive.path() / "a.txt", "small\r\n");
    run.machine.type("a.txt");
    run.machine.press(keys::enter);
    EXPECT_THROW(load_file(run.editor), platform::ScriptEnded);  // refused: the field waits again
    test_support::expect_refusal_with_pause(run.machine, 30);
    EXPECT_EQ(run.name(), "OLD.TXT");

    // The other way round: both files would load, and the content tells which one was read.
    LoadRun small;
    write_host_file(small.drive.path() / "A.TXT", "capitals\r\n");
    write_host_file(small.drive.path() / "a.txt", "small\r\n");
    small.machine.type("a.txt");
    small.machine.press(keys::enter);
    ASSERT_EQ(load_file(small.editor), Next::start_document);
    document_start_sequence(small.editor);
    EXPECT_EQ(small.name(), "A.TXT");
    EXPECT_EQ(small.text(10), "capitals\r\n");
}

struct RefusalCase {
    std::string_view behaviour;
    std::string_view typed;
};

TEST(LoadDialog, a_refused_name_beeps_pauses_blanks_the_field_and_leaves_the_document_alone) {
    // An empty field is looked up like a name that does not exist; it neither cancels the dialog
    // nor opens the picker.
    const RefusalCase cases[] = {
        {"File Not Found...", "NONE.TXT"},
        {"File too large...", "BIG.TXT"},
        {"File Not Found... for an empty field", ""},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.behaviour);
        LoadRun run;
        write_host_file_of_size(run.drive.path() / "BIG.TXT", 64001);
        run.machine.type(c.typed);
        run.machine.press(keys::enter);
        // The Enter was the last key. The exception comes from the field asking for another one
        // after the refusal, not from the refusal itself.
        EXPECT_THROW(load_file(run.editor), platform::ScriptEnded);  // the field waits again

        test_support::expect_refusal_with_pause(run.machine, 30);
        // 29 blanks for the next try; the message's last cells keep its colour.
        EXPECT_TRUE(shows(run.machine, ScreenPicture{12, 24, {"                                      "},
                                                     {"bbbbbbbbbbbbbbbbbbbbbbbbbbbbbkkkkkkkkk"}, dialog_colours}));
        EXPECT_EQ(run.machine.video().cursor_position(), (platform::CursorPosition{12, 24}));
        EXPECT_EQ(run.name(), "OLD.TXT");
        EXPECT_EQ(run.text(old_text.size()), old_text);
        EXPECT_TRUE(run.editor.state.active.modified);
    }
}

TEST(LoadDialog, the_dialog_shows_its_labels_around_the_field) {
    LoadRun run;
    // With no keys queued the script ends at the first wait, which leaves the freshly drawn dialog
    // on the screen to compare.
    EXPECT_THROW(load_file(run.editor), platform::ScriptEnded);
    EXPECT_TRUE(shows(run.machine, ScreenPicture{
        9, 16,
        {
            "╔══════════════════════════════════════════════╗",
            "║                    LOAD:                     ║",
            "║                                              ║",
            "║ FILE:                                        ║",
            "║ ──────────────────────────────────────────── ║",
            "║ Esc-Cancel                          ◄─┘ Load ║",
            "╚══════════════════════════════════════════════╝",
        },
        {
            "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb",
            "bbbbbbbbbbbbbbbbbbbbbrrrrrbbbbbbbbbbbbbbbbbbbbbb",
            "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb",
            "bbrrrrrrbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb",
            "bbkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkbb",
            "bbkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkbb",
            "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb",
        },
        dialog_colours}));
    EXPECT_EQ(run.machine.video().cursor_position(), (platform::CursorPosition{12, 24}));
}

struct StartingCase {
    std::string_view old_name;
    // What stands in the field when it first waits for a key.
    std::string shown;
};

TEST(LoadDialog, the_field_starts_with_the_directory_of_the_window_file_name) {
    const std::string deep = "C:\\" + std::string(40, 'D') + "\\X";
    // The last backslash goes with the file name, except directly below the root, where it stays:
    // C:\DOCS\OLD.TXT gives C:\DOCS, but C:\OLD.TXT gives C:\. A name without a directory gives an
    // empty field.
    const StartingCase cases[] = {
        {"C:\\DOCS\\OLD.TXT", "C:\\DOCS"},
        {"C:\\OLD.TXT", "C:\\"},
        {"\\OLD.TXT", "\\"},
        {"\\DOCS\\OLD.TXT", "\\DOCS"},
        {"OLD.TXT", ""},
        {"c:\\new", "c:\\"},
        {deep, deep.substr(0, 39)},
    };
    for (const StartingCase& c : cases) {
        SCOPED_TRACE(c.old_name);
        LoadRun run(c.old_name);
        EXPECT_THROW(load_file(run.editor), platform::ScriptEnded);
        const auto length = static_cast<int>(c.shown.size());
        EXPECT_EQ(run.machine.text(12, 24, length), c.shown);
        // A blank must follow the text, or old cells would be read as part of the name. At the
        // full 39 characters the next column is 63, which is the frame.
        if (length < 39) {
            EXPECT_EQ(run.machine.text(12, 24 + length, 1), " ");
        }
        if (length > 0) {
            EXPECT_EQ(run.machine.attribute(12, 24), 0x71);
        }
    }
}

TEST(LoadDialog, esc_changes_nothing_and_puts_the_cursor_on_the_first_text_cell) {
    LoadRun run("C:\\DOCS\\OLD.TXT");
    // Typed over the starting text before Esc, so that the test would notice if a half-entered
    // name were kept.
    run.machine.type("A.TXT");
    run.machine.press(keys::escape);
    EXPECT_EQ(load_file(run.editor), Next::redraw);
    EXPECT_EQ(run.name(), "C:\\DOCS\\OLD.TXT");
    EXPECT_TRUE(run.editor.state.active.modified);
    EXPECT_EQ(run.text(old_text.size()), old_text);
    EXPECT_EQ(run.machine.video().cursor_position(), (platform::CursorPosition{2, 1}));
    // The next document start reads the named file rather than building a new one.
    EXPECT_FALSE(run.editor.state.start.new_document);
}

TEST(LoadDialog, esc_in_the_right_window_restores_the_screen_and_puts_the_cursor_in_that_window) {
    LoadRun run;
    run.enter_right_window();
    // The dialog covers rows 9 to 15 and columns 16 to 63, so this cell is overwritten while it is
    // open. The one at row 5, column 50 lies outside it.
    run.machine.video().set_cell(5, 50, {'R', 0x07});
    run.machine.video().set_cell(12, 30, {'L', 0x07});  // under the dialog
    // Copied before the key is dispatched, as the reference for the whole screen, characters and
    // attributes alike.
    const platform::Video::ScreenMemory before = screen_of(run.machine);
    run.machine.press(keys::escape);
    // Goes through the F8 key rather than calling load_file, so the restored screen is that of the
    // whole command.
    EXPECT_EQ(dispatch_key(run.editor, keys::f(8)), Next::redraw);
    EXPECT_TRUE(std::ranges::equal(run.machine.video().memory(), before));
    EXPECT_EQ(run.machine.video().cursor_position(), (platform::CursorPosition{2, 41}));
    EXPECT_EQ(run.name(), "OLD.TXT");
}

TEST(LoadDialog, a_choice_in_the_right_window_clears_its_text_and_the_file_name_then_loads_there) {
    LoadRun run;
    run.enter_right_window();
    run.drive.write("A.TXT", "HELLO");
    // Marks in places that must fare differently: L in the left window stays, R in the last cell
    // of the right window is cleared, and N in the bottom frame gives way to the frame character.
    run.machine.video().set_cell(2, 1, {'L', 0x07});
    run.machine.video().set_cell(21, 78, {'R', 0x07});
    run.machine.video().set_cell(22, 40, {'N', 0x70});
    run.machine.type("A.TXT");
    run.machine.press(keys::enter);
    EXPECT_EQ(dispatch_key(run.editor, keys::f(8)), Next::start_document);
    EXPECT_EQ(run.machine.video().cursor_position(), (platform::CursorPosition{2, 41}));
    EXPECT_EQ(run.machine.character(2, 1), 'L');  // the left window is not touched
    // The first and last cells of the right window's text and one in between. The last of the
    // three also lay under the dialog, so no part of the box may remain there.
    for (const auto& [row, column] : {std::pair{2, 41}, std::pair{21, 78}, std::pair{12, 60}}) {
        EXPECT_EQ(run.machine.character(row, column), 0);
        EXPECT_EQ(run.machine.attribute(row, column), 0);
    }
    EXPECT_EQ(run.machine.character(2, 79), ' ');  // beyond the window's 38 columns
    EXPECT_EQ(run.machine.character(22, 40), 0xCD);

    // The right window is still the active one, so the text and the name read below are those of
    // that window.
    document_start_sequence(run.editor);
    EXPECT_EQ(run.text(5), "HELLO");
    EXPECT_EQ(run.name(), "A.TXT");
}

TEST(LoadDialog, a_name_that_is_found_but_cannot_be_read_is_refused_in_the_field) {
    // Each name finds something on the drive, yet none can be read as a file. The question mark
    // matches AB.TXT but is no file name itself, and the hidden directory is refused where a plain
    // one would open the picker.
    const RefusalCase cases[] = {
        {"a question mark that matches a file", "A?.TXT"},
        {"a directory with another attribute", ".docs"},
        {"a named pipe", "PIPE"},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.behaviour);
        LoadRun run;
        run.drive.write("AB.TXT", "AB");
        std::filesystem::create_directory(run.drive.path() / ".docs");  // hidden
        // Opening a named pipe for reading normally blocks until a writer comes. The dialog has to
        // refuse it without waiting, or this test would hang.
        ASSERT_EQ(mkfifo((run.drive.path() / "PIPE").c_str(), 0600), 0);
        run.machine.type(c.typed);
        run.machine.press(keys::enter);
        EXPECT_THROW(load_file(run.editor), platform::ScriptEnded);  // the field waits again
        test_support::expect_refusal_with_pause(run.machine, 30);
        EXPECT_EQ(run.name(), "OLD.TXT");
        EXPECT_EQ(run.text(old_text.size()), old_text);
        EXPECT_TRUE(run.editor.state.active.modified);
    }
}

TEST(LoadDialog, a_file_the_user_may_not_read_is_refused_in_the_field) {
    LoadRun run;
    const std::filesystem::path secret = run.drive.path() / "SECRET.TXT";
    run.drive.write("SECRET.TXT", "S");
    // Leaves the owner with write permission alone, so the file can be found but not opened for
    // reading.
    std::filesystem::permissions(secret, std::filesystem::perms::owner_write, std::filesystem::perm_options::replace);
    // The superuser may read a file whatever its permission bits say, so the dialog has to run as
    // an ordinary user for the refusal to happen.
    const test_support::HostUser who = test_support::ordinary_user();
    // The drive's directory changes owner as well, so that what is refused is the file and not the
    // way to it.
    test_support::give_to(run.drive.path(), who);
    test_support::give_to(secret, who);
    run.machine.type("SECRET.TXT");
    run.machine.press(keys::enter);
    // Carries what was seen out of run_as, so that the expectations are checked after it has
    // returned.
    struct Outcome {
        bool field_waits_again = false;
        bool name_kept = false;
        int beeps = 0;
    };
    const Outcome outcome = test_support::run_as(who, [&] {
        Outcome seen;
        try {
            load_file(run.editor);
        } catch (const platform::ScriptEnded&) {
            seen.field_waits_again = true;
        }
        seen.name_kept = run.name() == "OLD.TXT";
        seen.beeps = refusal_beeps(run.machine);
        return seen;
    });
    EXPECT_TRUE(outcome.field_waits_again);
    EXPECT_TRUE(outcome.name_kept);
    EXPECT_EQ(outcome.beeps, 1);
}

TEST(LoadDialog, a_choice_from_the_picker_is_checked_again_and_a_refusal_leaves_the_window_name_alone) {
    struct Case {
        std::string_view behaviour;
        // Spoils the file after the picker has listed it and before it is chosen.
        void (*change)(const std::filesystem::path& file);
    };
    const Case cases[] = {
        {"the file vanished", [](const std::filesystem::path& file) { std::filesystem::remove(file); }},
        {"the file grew too large", [](const std::filesystem::path& file) { write_host_file_of_size(file, 64001); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.behaviour);
        LoadRun run("OLD.TXT");
        run.drive.write("GONE.TXT", "x");
        run.machine.type("*.TXT");
        // The first Enter opens the picker, the second chooses GONE.TXT, and Esc leaves the dialog
        // that waits again after the refusal. That is why load_file returns redraw here instead of
        // running out of keys.
        run.machine.press({keys::enter, keys::enter, keys::escape});
        // While the picker shows its list, before the Enter that chooses GONE.TXT.
        run.machine.on_wait_key([&] {
            // Two keys left means that the choosing Enter and the Esc are still to come, so the
            // list is on the screen and its Enter has not been taken.
            if (run.machine.keys_left() == 2) c.change(run.drive.path() / "GONE.TXT");
        });
        EXPECT_EQ(load_file(run.editor), Next::redraw);
        EXPECT_EQ(run.name(), "OLD.TXT");
        // The length is checked apart from the text: 7 is that of OLD.TXT, while GONE.TXT would
        // have left 8.
        EXPECT_EQ(run.editor.state.active.name_length, 7);
        EXPECT_TRUE(run.editor.state.active.modified);
        EXPECT_EQ(refusal_beeps(run.machine), 1);
    }
}

// The picker's box reaches over the dialog's frame; when the name chosen in it is refused, the
// message stands in a whole dialog again.
TEST(LoadDialog, a_refused_choice_from_the_picker_shows_its_message_in_a_whole_dialog) {
    struct Case {
        std::string_view behaviour;
        std::string content;
        bool vanishes;
        std::string_view message;
    };
    // The first file has just 32002 bytes on the host, but each LF becomes CR LF in the document,
    // which makes 64004 and passes the limit. The size on disk alone would not show that.
    const Case cases[] = {
        {"a Linux text file over 64000 bytes with CR LF", std::string(32002, '\n'), false, "File too large..."},
        {"a file gone once chosen", "x", true, "File Not Found..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.behaviour);
        LoadRun run("OLD.TXT");
        run.drive.write("PICK.TXT", c.content);
        run.machine.type("*.TXT");
        run.machine.press({keys::enter, keys::enter});
        run.machine.on_wait_key([&] {
            // One key left is the Enter that chooses the file; no Esc follows it in this script.
            if (c.vanishes && run.machine.keys_left() == 1) std::filesystem::remove(run.drive.path() / "PICK.TXT");
        });
        // The message is padded to 39 cells. With the 8 cells before it and the frame behind it,
        // the row is 48 cells wide like the others.
        const std::string message_row = "║ FILE: " + std::string(c.message) + std::string(39 - c.message.size(), ' ') + "║";
        // Starts as false, so the test also fails when no tone sounds at all.
        bool whole_dialog_at_the_beep = false;
        // The screen is compared while the tone sounds, because the message is blanked from the
        // field before the script ends and could not be checked afterwards.
        run.machine.on_tone([&] {
            whole_dialog_at_the_beep = shows(run.machine, ScreenPicture{
                9, 16,
                {
                    "╔══════════════════════════════════════════════╗",
                    "║                    LOAD:                     ║",
                    "║                                              ║",
                    message_row,
                    "║ ──────────────────────────────────────────── ║",
                    "║ Esc-Cancel                          ◄─┘ Load ║",
                    "╚══════════════════════════════════════════════╝",
                },
                {
                    "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb",
                    "bbbbbbbbbbbbbbbbbbbbbrrrrrbbbbbbbbbbbbbbbbbbbbbb",
                    "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb",
                    "bbrrrrrrkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkbb",
                    "bbkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkbb",
                    "bbkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkbb",
                    "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb",
                },
                dialog_colours});
        });
        EXPECT_THROW(load_file(run.editor), platform::ScriptEnded);  // the field waits again
        EXPECT_TRUE(whole_dialog_at_the_beep);
        EXPECT_EQ(run.name(), "OLD.TXT");
        EXPECT_EQ(refusal_beeps(run.machine), 1);
    }
}

struct SizeCase {
    std::string_view behaviour;
    std::string tail;  // after 64000 bytes of x
    bool loads;
    // Both files that load come to 64005 bytes: 64000 and 1 from the file with 4 added, or 64000
    // and 3 with 2 added. The second file already brings a CR LF of its own.
    std::size_t added = 0;  // bytes the loaded document holds beyond the file's
};

TEST(LoadDialog, a_file_past_64000_bytes_loads_only_when_what_follows_is_the_end_mark_of_a_save) {
    // The mark must end the file and may have a whole CR LF before it. A lone LF before it or a
    // byte after it makes the file too large.
    const SizeCase cases[] = {
        {"an end-of-file byte", "\x1A", true, 4},
        {"CR LF and the end-of-file byte", "\r\n\x1A", true, 2},
        {"any other byte", "x", false},
        {"LF and the end-of-file byte", "\n\x1A", false},
        {"CR LF end-of-file and one more byte", "\r\n\x1Ax", false},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.behaviour);
        LoadRun run;
        write_host_file(run.drive.path() / "END.TXT", std::string(max_file_bytes, 'x') + c.tail);
        run.machine.type("END.TXT");
        run.machine.press(keys::enter);
        if (!c.loads) {
            EXPECT_THROW(load_file(run.editor), platform::ScriptEnded);
            test_support::expect_refusal_with_pause(run.machine, 30);
            // After a refusal nothing has been chosen, so there is no document to start and no
            // size to compare.
            continue;
        }
        ASSERT_EQ(load_file(run.editor), Next::start_document);
        document_start_sequence(run.editor);
        EXPECT_EQ(run.editor.state.active.byte_count, max_file_bytes + c.tail.size() + c.added);
    }
}

}  // namespace
}  // namespace wup
