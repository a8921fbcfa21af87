/*
 * Ends whole editor sessions from outside, by a signal, the end of input, a crash or an exception,
 * and checks which copies of unsaved text reach the host disk and what the user is told. The key
 * script and the ending are set up first; run_program then plays them and exit_code_of catches the
 * exit. A loaded file's copy goes beside it under a .save name, a new document's to WUP.save in
 * the working directory. The last tests take the other side: a later start that mentions the
 * copies left behind.
 */
#include "startup/emergency_save.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/run_program.h"
#include "platform/emergency_copy.h"
#include "platform/keyboard_layout.h"
#include "platform/terminal/crash_rescue.h"
#include "startup/start_up.h"
#include "startup_machine.h"
#include "support/file_size_limit.h"
#include "support/host_files.h"
#include "support/ordinary_user.h"

namespace wup {
namespace {

namespace fs = std::filesystem;
namespace keys = platform::keys;
using testing::exit_code_of;
using testing::StartupMachine;
using testing::with_tail;
using test_support::names_in;
using test_support::read_host_file;

// Gives the mode bits of the entry itself; lstat does not follow a link. A missing file gives 0,
// which cannot pass for the expected 0600.
unsigned permissions_of(const fs::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return 0;
    return info.st_mode & 07777;
}

// The editor on `name` (a host file holding `content`), with `typed` typed at the start of
// the document.
struct EditedFile : StartupMachine {
    // The base is built first, so the drive and the machine exist when the body writes the file
    // and queues the keys. The typed text is just script at this point; it reaches the document
    // when run() plays it.
    explicit EditedFile(std::string_view name = "notes.txt", std::string_view content = "Old text\r\n",
                        std::string_view typed = "New ")
        : StartupMachine(with_tail(" " + std::string(name))) {
        drive.write(std::string(name), content);
        if (!typed.empty()) machine.type(typed);
    }
    // Holds the exit code, or no value when the run stops because the script ran out.
    std::optional<int> run() {
        return exit_code_of([&] { run_program(machine); });
    }
    std::optional<std::string> file(const fs::path& name) const { return read_host_file(drive.path() / name); }
    std::vector<std::string> entries() const { return names_in(drive.path()); }
};

TEST(EmergencySave, the_copy_holds_the_bytes_that_F1_would_have_written) {
    struct Document {
        const char* what;
        std::string content;
    };
    // Each document is a form in which a save could differ from the plain text: trailing blanks,
    // an end-of-file byte, a lone CR, no content, or a host encoding.
    const Document documents[] = {
        {"plain lines", "Old text\r\nSecond line\r\n"},
        {"blanks and empty lines at the end", "Old text  \r\n\r\n\r\n"},
        {"an end-of-file byte inside", "Old\x1A text\r\n"},
        {"a lone CR", "One\rTwo\r\n"},
        {"nothing", ""},
        {"a Linux text in UTF-8", "Été à Noël\n"},
        {"a UTF-8 text with its byte-order mark", "\xEF\xBB\xBF" "Été\n"},
        {"a Linux text held as its bytes", "안녕 caf\xE9\n"},
    };
    for (const Document& document : documents) {
        SCOPED_TRACE(document.what);
        EditedFile ended("notes.txt", document.content);
        // The end is set before the run but comes after the typed keys have been used, so "New "
        // is in the document by then.
        ended.machine.end_session(SIGHUP);
        EXPECT_EQ(ended.run(), 1);

        EditedFile saved("notes.txt", document.content);
        // F1 and Enter save under the present name and Alt-X leaves, with code 0 because nothing
        // is unsaved.
        saved.machine.press({keys::f(1), keys::enter, platform::keys::alt('x')});
        ASSERT_EQ(saved.run(), 0);
        // Must come before the comparison: two missing files would both be empty optionals and
        // compare equal.
        ASSERT_TRUE(saved.file("notes.txt"));
        EXPECT_EQ(ended.file("notes.txt.save"), saved.file("notes.txt"));
        EXPECT_EQ(ended.file("notes.txt"), document.content) << "the file itself is left alone";
    }
    EditedFile ended;
    ended.machine.end_session(SIGHUP);
    ended.run();
    // The loop shows just that both ways agree; this pins the bytes. A DOS text ends with the
    // end-of-file byte, while the Linux text below keeps its LF and gets none.
    EXPECT_EQ(ended.file("notes.txt.save"), "New Old text\r\n\x1A");

    EditedFile utf8("notes.txt", "Été\n");
    utf8.machine.end_session(SIGHUP);
    utf8.run();
    EXPECT_EQ(utf8.file("notes.txt.save"), "New Été\n");
}

TEST(EmergencySave, every_end_from_outside_saves_the_changes_and_says_where_with_code_1) {
    struct End {
        // Zero means that no signal came and the terminal's input ended.
        int signal;
        std::string cause;
    };
    // Real-time signals are named from the nearer end of their range. With SIGRTMIN at 34 and
    // SIGRTMAX at 64, as glibc has them, SIGRTMIN+15 is 49 and SIGRTMAX-14 is 50, the two
    // neighbours where the naming changes over.
    const End ends[] = {
        {SIGHUP, "the terminal hung up (SIGHUP)"},
        {SIGTERM, "terminated (SIGTERM)"},
        {SIGQUIT, "quit (SIGQUIT)"},
        {SIGINT, "interrupted (SIGINT)"},
        {SIGUSR1, "ended by a user signal (SIGUSR1)"},
        {SIGXCPU, "the processor time limit was reached (SIGXCPU)"},
        {SIGRTMIN, "ended by a real-time signal (SIGRTMIN)"},
        {SIGRTMIN + 15, "ended by a real-time signal (SIGRTMIN+15)"},
        {SIGRTMAX - 14, "ended by a real-time signal (SIGRTMAX-14)"},
        {SIGRTMAX, "ended by a real-time signal (SIGRTMAX)"},
        {0, "the terminal's input ended"},
    };
    for (const End& end : ends) {
        SCOPED_TRACE(end.cause);
        EditedFile run;
        run.machine.end_session(end.signal);
        EXPECT_EQ(run.run(), 1);
        EXPECT_EQ(run.file("notes.txt.save"), "New Old text\r\n\x1A");
        const fs::path copy = run.drive.path() / "notes.txt.save";
        // The message names the document as the editor shows it, in capitals, but the copy by its
        // full host path, which the user can open.
        EXPECT_EQ(run.machine.host_messages(),
                  std::vector<std::string>{"wup: " + end.cause + "; the unsaved changes to NOTES.TXT are saved in " +
                                           copy.string()});
        EXPECT_EQ(run.machine.ems().handles_in_use(), 0u) << "the common exit ran";
        // The DOS console has nothing but the banner; the cause goes to the host's messages.
        EXPECT_EQ(run.machine.console_text(), "WUP.EXE  Version 1.0\r\n");
    }
}

TEST(EmergencySave, a_signal_ends_a_pause_but_the_end_of_the_input_only_a_wait_for_a_key) {
    // The end comes while the banner pause is still to run.
    EditedFile signalled("notes.txt", "Old text\r\n", "");
    signalled.machine.end_session(SIGTERM);
    EXPECT_EQ(signalled.run(), 1);
    EXPECT_LT(signalled.machine.ticks(), 21u);

    EditedFile input_ended("notes.txt", "Old text\r\n", "");
    input_ended.machine.end_session(0);
    EXPECT_EQ(input_ended.run(), 1);
    // The pause ran its full 21 ticks, and the end was noticed at the first wait for a key.
    EXPECT_EQ(input_ended.machine.ticks(), 21u);
}

TEST(EmergencySave, the_copy_is_the_owners_alone_to_read_and_write_whatever_the_umask) {
    // A mask of 0277 takes even the owner's write permission: a file created with 0600 would end
    // up 0400. With mask 0 nothing is taken away, so the mode itself must keep others out.
    for (const mode_t umask : {mode_t{0}, mode_t{022}, mode_t{0277}}) {
        SCOPED_TRACE("umask " + std::to_string(umask));
        // The mask belongs to the whole process, so the old one is put back before anything is
        // checked and before the drive is removed.
        const mode_t old_mask = ::umask(umask);
        EditedFile run;
        run.machine.end_session(SIGTERM);
        run.run();
        ::umask(old_mask);
        EXPECT_EQ(permissions_of(run.drive.path() / "notes.txt.save"), 0600u);
    }
}

TEST(EmergencySave, an_existing_copy_is_never_replaced_or_followed_the_next_number_is_taken) {
    struct Before {
        const char* what;
        std::vector<std::string> taken;  // names that exist already, each holding "old"
        bool dangling_link = false;      // notes.txt.save is a link to a file that does not exist
        std::string written;
    };
    // Numbers are tried upwards from the plain name and the first free one is taken, so with .save
    // and .save.2 present the copy becomes .save.1, not .save.3.
    const Before cases[] = {
        {"a copy", {"notes.txt.save"}, false, "notes.txt.save.1"},
        {"two copies", {"notes.txt.save", "notes.txt.save.1"}, false, "notes.txt.save.2"},
        {"a gap", {"notes.txt.save", "notes.txt.save.2"}, false, "notes.txt.save.1"},
        {"a dangling link", {}, true, "notes.txt.save.1"},
    };
    for (const Before& before : cases) {
        SCOPED_TRACE(before.what);
        EditedFile run;
        for (const std::string& name : before.taken) run.drive.write(name, "old");
        // A create that followed the link would make the file target; the link must count as a
        // name already taken.
        if (before.dangling_link) fs::create_symlink(run.drive.path() / "target", run.drive.path() / "notes.txt.save");
        run.machine.end_session(SIGHUP);
        EXPECT_EQ(run.run(), 1);
        EXPECT_EQ(run.file(before.written), "New Old text\r\n\x1A");
        for (const std::string& name : before.taken) EXPECT_EQ(run.file(name), "old") << name;
        EXPECT_FALSE(run.drive.holds("target")) << "the link was followed";
        // The start has mentioned the copy that was there (a link is no copy: it could lead
        // to anyone's file); the end says where this one went.
        ASSERT_EQ(run.machine.host_messages().size(), before.dangling_link ? 1u : 2u);
        const std::string written = (run.drive.path() / before.written).string();
        // The message has to end with the path, so a wrong number such as .save.10 in place of
        // .save.1 would not match.
        EXPECT_TRUE(run.machine.host_messages().back().ends_with(" saved in " + written));
    }
}

TEST(EmergencySave, a_new_document_goes_to_WUP_save_in_the_working_directory) {
    // Both tails lead to a document with a default name. The second finds a file of that name and
    // loads it, yet its copy still goes to WUP.save.
    for (const std::string tail : {"", " c:\\new"}) {
        SCOPED_TRACE("command tail '" + tail + "'");
        test_support::TemporaryDrive drive;
        // The working directory is not drive C's root, where the new-document names point.
        const fs::path work = drive.path() / "work";
        fs::create_directory(work);
        drive.write("new", "Old\r\n");
        platform::TestMachineSetup setup = with_tail(tail);
        setup.drive_c_root = drive.path();
        setup.working_directory = work;
        platform::TestMachine machine(setup);
        machine.type("Fresh");
        machine.end_session(SIGHUP);
        EXPECT_EQ(exit_code_of([&] { run_program(machine); }), 1);
        // Typing starts at the top of the document, so the loaded text follows what was typed.
        const std::string expected = tail.empty() ? "Fresh\r\n\x1A" : "FreshOld\r\n\x1A";
        EXPECT_EQ(read_host_file(work / "WUP.save"), expected);
        EXPECT_FALSE(fs::exists(drive.path() / "new.save"));
        EXPECT_EQ(machine.host_messages(),
                  std::vector<std::string>{"wup: the terminal hung up (SIGHUP); the unsaved changes to the new "
                                           "document are saved in " +
                                           (work / "WUP.save").string()});
    }
}

// Both documents are kept, also when the other one's pages are not in the frame, and a
// document saved before the end is not copied.
TEST(EmergencySave, the_changes_of_both_documents_are_kept_whichever_window_is_active) {
    struct Session {
        const char* what;
        std::vector<Keystroke> keys;  // after "New " was typed in NOTES.TXT
        // No value means that this document must have no copy at all.
        std::optional<std::string> notes_copy;
        std::optional<std::string> new_copy;
    };
    const Keystroke tab = keys::tab;
    // Opens the split view, moves to the right window and types there, so both documents hold
    // changes.
    const std::vector<Keystroke> into_right = {keys::alt('w'), tab, 'T', 'w', 'o'};
    // Appends to a copy of into_right, which therefore stays unchanged for the other sessions.
    auto then = [&](std::vector<Keystroke> more) {
        std::vector<Keystroke> all = into_right;
        all.insert(all.end(), more.begin(), more.end());
        return all;
    };
    const Session sessions[] = {
        {"the right window active", into_right, "New Old text\r\n\x1A", "Two\r\n\x1A"},
        {"back in the left window", then({tab}), "New Old text\r\n\x1A", "Two\r\n\x1A"},
        {"the split view closed from the right", then({keys::alt('w')}), "New Old text\r\n\x1A", "Two\r\n\x1A"},
        {"the left document saved first", then({tab, keys::f(1), keys::enter}), std::nullopt, "Two\r\n\x1A"},
        {"only the left document changed", {keys::alt('w')}, "New Old text\r\n\x1A", std::nullopt},
    };
    // The outcome must not depend on where the inactive document is held, so each session runs
    // with expanded memory and without.
    for (const std::uint16_t ems_pages : {std::uint16_t{64}, std::uint16_t{0}}) {
        for (const Session& session : sessions) {
            SCOPED_TRACE(std::string(session.what) + (ems_pages == 0 ? ", no expanded memory" : ", expanded memory"));
            platform::TestMachineSetup setup = with_tail(" notes.txt");
            setup.ems_pages = ems_pages;
            StartupMachine run(setup);
            run.drive.write("notes.txt", "Old text\r\n");
            run.machine.type("New ");
            for (const Keystroke key : session.keys) run.machine.press(key);
            run.machine.end_session(SIGHUP);
            EXPECT_EQ(exit_code_of([&] { run_program(run.machine); }), 1);
            EXPECT_EQ(read_host_file(run.drive.path() / "notes.txt.save"), session.notes_copy);
            EXPECT_EQ(read_host_file(run.drive.path() / "WUP.save"), session.new_copy);
        }
    }
}

// At every wait for a key the rescue is handed each unsaved document's text as it stands;
// a crash after the last change writes that change in the document's own file form.
TEST(EmergencySave, a_crash_at_a_wait_for_a_key_writes_every_change_made_before_it) {
    // In the fast style the child is forked from this process and goes on from here with the
    // editor's memory as it stands. The threadsafe style would start the test program anew, and
    // the session in progress would not be at hand.
    GTEST_FLAG_SET(death_test_style, "fast");
    struct Case {
        const char* what;
        std::string content;
        std::vector<Keystroke> keys;  // after "New " was typed in NOTES.TXT
        std::optional<std::string> notes_copy;
        std::optional<std::string> new_copy;
    };
    const std::vector<Keystroke> into_right = {keys::alt('w'), keys::tab, 'T', 'w', 'o'};
    // In the second case the cursor is in column 4 after "New ", and Down leads to "Two", which
    // has 3 characters; the X therefore lands behind one blank, giving "Two X". In the third, 82h
    // is é in code page 437 and is written as UTF-8.
    const Case cases[] = {
        {"a DOS text", "Old text\r\n", {keys::end, '!'}, "New Old text!\r\n\x1A", std::nullopt},
        {"a Linux text", "Old text\nTwo\n", {keys::down, 'X'}, "New Old text\nTwo X\n", std::nullopt},
        {"a UTF-8 text", "Été\n", {keys::end, 0x82}, "New Étéé\n", std::nullopt},
        {"a marked UTF-8 text", "\xEF\xBB\xBF" "Noël\n", {'.'}, "\xEF\xBB\xBF" "New .Noël\n", std::nullopt},
        {"a text held as its bytes", "caf\xE9\n", {keys::end, 's'}, "New caf\xE9s\n", std::nullopt},
        {"both documents, the right one active", "Old text\r\n", into_right, "New Old text\r\n\x1A",
         "Two\r\n\x1A"},
    };
    for (const std::uint16_t ems_pages : {std::uint16_t{64}, std::uint16_t{0}}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (ems_pages == 0 ? ", no expanded memory" : ", expanded memory"));
            platform::TestMachineSetup setup = with_tail(" notes.txt");
            setup.ems_pages = ems_pages;
            StartupMachine run(setup);
            run.drive.write("notes.txt", c.content);
            run.machine.type("New ");
            for (const Keystroke key : c.keys) run.machine.press(key);
            const fs::path notes_place = run.drive.path() / "notes.txt.save";
            const fs::path new_place = run.drive.path() / "WUP.save";
            bool crashed = false;
            // The hook runs before every wait but acts at the one where no keys are left, when
            // each change has been made. The flag is set before the crash so that a further wait
            // cannot repeat it.
            run.machine.on_wait_key([&] {
                if (run.machine.keys_left() > 0 || crashed) return;
                crashed = true;
                // Just the forked child crashes. Its handler writes the copies and exits with code
                // 1, and this process then goes on with the run. Copies are started, added one for
                // each document and made current, in that order, before the signal is raised.
                EXPECT_EXIT(
                    {
                        platform::CrashRescue rescue(nullptr);
                        rescue.start_copies();
                        run.machine.look_at_unsaved_documents([&](const platform::HeldDocument& document) {
                            // A document without a DOS name is a new one, so its copy goes to
                            // WUP.save.
                            const fs::path& place = document.dos_name.empty() ? new_place : notes_place;
                            rescue.add_copy({document.dos_name, {place}, document.held, document.encoding});
                        });
                        rescue.make_copies_current();
                        ::raise(SIGSEGV);
                    },
                    ::testing::ExitedWithCode(1), "saved in");
            });
            // The script ends at that wait: nothing else writes a copy.
            EXPECT_EQ(exit_code_of([&] { run_program(run.machine); }), std::nullopt);
            EXPECT_TRUE(crashed);
            // The child wrote to the same disk, so its files can be read here after it has ended.
            EXPECT_EQ(read_host_file(notes_place), c.notes_copy);
            EXPECT_EQ(read_host_file(new_place), c.new_copy);
        }
    }
}

TEST(EmergencySave, a_document_whose_directory_is_gone_goes_to_the_working_directory_if_that_is_still_there) {
    for (const bool working_directory_gone : {false, true}) {
        SCOPED_TRACE(working_directory_gone ? "working directory gone too" : "only the file's directory gone");
        test_support::TemporaryDrive drive;
        const fs::path work = drive.path() / "work";
        fs::create_directory(work);
        drive.write("sub/notes.txt", "Old text\r\n");
        platform::TestMachineSetup setup = with_tail(" \\sub\\notes.txt");
        setup.drive_c_root = drive.path();
        setup.working_directory = work;
        platform::TestMachine machine(setup);
        machine.type("New ");
        // The directories go away while the document is edited.
        machine.on_execute([&](const platform::RecordedLaunch&) {
            fs::remove_all(drive.path() / "sub");
            if (working_directory_gone) fs::remove_all(work);
            return platform::DosError::none;
        });
        machine.press(keys::f(9));
        machine.end_session(SIGTERM);
        EXPECT_EQ(exit_code_of([&] { run_program(machine); }), 1);
        // The message keeps the directory as part of the document's name, since that is how the
        // file was given on the command line.
        const std::string start = "wup: terminated (SIGTERM); the unsaved changes to \\SUB\\NOTES.TXT";
        if (working_directory_gone) {
            // With both places gone there is nowhere to write, and the message has to say so
            // rather than name a path.
            EXPECT_EQ(machine.host_messages(), std::vector<std::string>{start + " could not be saved"});
        } else {
            EXPECT_EQ(read_host_file(work / "WUP.save"), "New Old text\r\n\x1A");
            EXPECT_EQ(machine.host_messages(),
                      std::vector<std::string>{start + " are saved in " + (work / "WUP.save").string()});
        }
    }
}

// The copy is 15 bytes; a limit one byte short of it leaves no place that takes it whole.
TEST(EmergencySave, a_copy_a_file_size_limit_cuts_short_is_removed_and_the_changes_reported_not_saved) {
    struct Outcome {
        bool said_not_saved;
        bool exit_code_1;
    };
    EditedFile run;
    const Outcome outcome = test_support::under_file_size_limit(14, [&] {
        run.machine.end_session(SIGTERM);
        const bool exit_code_1 = run.run() == 1;
        // The size is tested before said[0] is read, so a run without messages gives false instead
        // of reading past the end.
        const std::vector<std::string>& said = run.machine.host_messages();
        return Outcome{said.size() == 1 && said[0] == "wup: terminated (SIGTERM); the unsaved changes to NOTES.TXT "
                                                      "could not be saved",
                       exit_code_1};
    });
    EXPECT_TRUE(outcome.said_not_saved);
    EXPECT_TRUE(outcome.exit_code_1);
    // The listing has just the document, so neither a shortened copy nor a second attempt under
    // another name was left behind.
    EXPECT_EQ(run.entries(), std::vector<std::string>{"notes.txt"});
    EXPECT_EQ(run.file("notes.txt"), "Old text\r\n");
}

TEST(EmergencySave, without_changes_nothing_is_written) {
    struct Run {
        const char* what;
        std::string typed;
        std::vector<Keystroke> keys;
    };
    const Run runs[] = {
        {"nothing typed", "", {}},
        {"saved with F1", "New ", {keys::f(1), keys::enter}},
    };
    // A text that was saved counts as unchanged, just like one never touched: neither leaves a
    // copy.
    for (const Run& unchanged : runs) {
        SCOPED_TRACE(unchanged.what);
        EditedFile run("notes.txt", "Old text\r\n", unchanged.typed);
        for (Keystroke key : unchanged.keys) run.machine.press(key);
        run.machine.end_session(SIGHUP);
        // The code is 1 even though nothing was lost, because the session was still ended from
        // outside.
        EXPECT_EQ(run.run(), 1);
        EXPECT_EQ(run.entries(), std::vector<std::string>{"notes.txt"});
        EXPECT_EQ(run.machine.host_messages(),
                  std::vector<std::string>{"wup: the terminal hung up (SIGHUP); there were no unsaved changes"});
    }
}

TEST(EmergencySave, a_failure_of_the_program_keeps_the_changes_and_goes_on_to_the_caller) {
    EditedFile run;
    // The return type has to be spelled out: the body only throws, so it would otherwise be
    // deduced as void and not fit the handler.
    run.machine.on_execute([](const platform::RecordedLaunch&) -> platform::DosError {
        throw std::runtime_error("broken");
    });
    run.machine.press(keys::f(9));
    // The changes are written first and the exception then goes on to the caller unchanged in
    // type.
    EXPECT_THROW(run_program(run.machine), std::runtime_error);
    EXPECT_EQ(run.file("notes.txt.save"), "New Old text\r\n\x1A");
    ASSERT_EQ(run.machine.host_messages().size(), 1u);
    EXPECT_TRUE(run.machine.host_messages()[0].starts_with("wup: internal error: broken; the unsaved changes"));
}

TEST(EmergencySave, the_machine_can_ask_for_the_copies_a_crash_would_write_while_the_program_runs) {
    EditedFile run;
    std::vector<platform::EmergencyCopy> while_running;
    // Asked in the middle of a launch, while the editor is alive and has unsaved text; the answer
    // is kept for comparison after the run.
    run.machine.on_execute([&](const platform::RecordedLaunch&) {
        while_running = run.machine.copies_a_crash_would_write();
        return platform::DosError::none;
    });
    run.machine.press(keys::f(9));
    // No end was set, so the run stops when the script is used up and there is no exit code.
    EXPECT_EQ(run.run(), std::nullopt);
    const std::string text = "New Old text\r\n\x1A";
    // The copy goes beside the file the document was loaded from.
    const platform::EmergencyCopy copy{"NOTES.TXT", std::vector<std::uint8_t>(text.begin(), text.end()),
                                       run.drive.path() / "notes.txt"};
    EXPECT_EQ(while_running, std::vector<platform::EmergencyCopy>{copy});
    EXPECT_TRUE(run.machine.copies_a_crash_would_write().empty()) << "the editor is gone";
}

TEST(EmergencySave, a_start_on_a_file_with_a_copy_says_so_once) {
    EditedFile run("notes.txt", "Old text\r\n", "");
    run.drive.write("notes.txt.save", "kept\r\n\x1A");
    // Alt-R makes the editor start a document a second time in the same session, and the message
    // must not come again.
    run.machine.press(platform::keys::alt('r'));
    EXPECT_EQ(run.run(), std::nullopt);
    EXPECT_EQ(run.machine.host_messages(),
              std::vector<std::string>{"wup: " + (run.drive.path() / "notes.txt.save").string() +
                                       " holds unsaved changes to NOTES.TXT from a session that ended unexpectedly"});

    EditedFile without_copy("notes.txt", "Old text\r\n", "");
    // A copy of some other file in the same directory is not this document's concern.
    without_copy.drive.write("other.txt.save", "kept");
    without_copy.run();
    EXPECT_TRUE(without_copy.machine.host_messages().empty());
}

// What a start says of the files left for NOTES.TXT: the newest of its copies that the user
// owns, wherever it lies, and the newest save of it cut off before it took the file's place.
TEST(EmergencySave, a_start_names_the_newest_copy_and_unfinished_save_of_the_users_own) {
    struct Left {
        std::string name;  // beside the file; "state:" first: in the state directory
        int hours_old;
        // Such a file must not be mentioned, however new it is, because someone else could have
        // put it there.
        bool another_users = false;
    };
    struct StartCase {
        const char* what;
        std::vector<Left> left;
        // In the order of the messages: the copy first, then the unfinished save.
        std::vector<std::string> named;
        bool needs_other_owners = false;
    };
    const std::string state_copy = "state:copy";
    // Age decides, not the number: .save.999 at one hour old wins over .save.10 at three. Numbers
    // run from 1 to 999 and stand alone, so .save.0, .save.1000 and .save.1a are not taken for
    // copies.
    const StartCase cases[] = {
        {"two copies after two hang-ups", {{"notes.txt.save", 2}, {"notes.txt.save.1", 1}}, {"notes.txt.save.1"}},
        {"a newer copy in a gap of the numbers",
         {{"notes.txt.save", 3}, {"notes.txt.save.1", 1}, {"notes.txt.save.2", 2}},
         {"notes.txt.save.1"}},
        {"a copy of a rewrite in the state directory", {{"notes.txt.save", 2}, {state_copy, 1}}, {state_copy}},
        {"a save cut off before its rename", {{".notes.txt.wup-save-123-0.tmp", 1}}, {".notes.txt.wup-save-123-0.tmp"}},
        {"a copy and an unfinished save",
         {{"notes.txt.save", 1}, {".notes.txt.wup-save-7-1.tmp", 2}, {".notes.txt.wup-save-8-0.tmp", 3}},
         {"notes.txt.save", ".notes.txt.wup-save-7-1.tmp"}},
        {"another file's unfinished save", {{".other.txt.wup-save-7-0.tmp", 1}}, {}},
        {"names a copy is never given",
         {{"notes.txt.saved", 1}, {"notes.txt.save.0", 1}, {"notes.txt.save.1000", 1}, {"notes.txt.save.1a", 1}},
         {}},
        {"the newest of many numbers", {{"notes.txt.save.9", 2}, {"notes.txt.save.999", 1}, {"notes.txt.save.10", 3}},
         {"notes.txt.save.999"}},
        {"another user's copy planted", {{"notes.txt.save", 1, true}}, {}, true},
        {"another user's newer copy beside the user's own",
         {{"notes.txt.save", 2}, {"notes.txt.save.1", 1, true}, {".notes.txt.wup-save-1-0.tmp", 1, true}},
         {"notes.txt.save"},
         true},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Giving a file to another user takes rights that an ordinary test run lacks; those cases
        // are then left out and the rest still run.
        if (c.needs_other_owners && !test_support::can_set_up_other_owners()) continue;
        test_support::TemporaryDrive state("state");
        platform::TestMachineSetup setup = with_tail(" notes.txt");
        setup.state_directory = state.path() / "wup";
        StartupMachine run(setup);
        run.drive.write("notes.txt", "Old text\r\n");
        // Turns a name from the table into a host path. A copy in the state directory has a name
        // derived from the document's path, so it is asked for and not written out.
        const auto place = [&](const std::string& name) {
            return name == state_copy ? platform::state_copy_place(setup.state_directory, run.drive.path() / "notes.txt")
                                      : run.drive.path() / name;
        };
        for (const Left& left : c.left) {
            const fs::path path = place(left.name);
            test_support::write_host_file(path, "kept\r\n\x1A");
            // The times are set by hand because files written one after another could be too close
            // in age to tell apart, and the order in the table would then matter.
            fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(left.hours_old));
            if (left.another_users) {
                test_support::give_to(path, test_support::HostUser{test_support::other_user, test_support::other_user, {}});
            }
        }
        // No keys are queued, so the run stops at its first wait, by which time the start has said
        // what it found.
        EXPECT_EQ(exit_code_of([&] { run_program(run.machine); }), std::nullopt);
        std::vector<std::string> expected;
        for (const std::string& name : c.named) {
            expected.push_back("wup: " + place(name).string() +
                               " holds unsaved changes to NOTES.TXT from a session that ended unexpectedly");
        }
        EXPECT_EQ(run.machine.host_messages(), expected);
    }
}

}  // namespace
}  // namespace wup
