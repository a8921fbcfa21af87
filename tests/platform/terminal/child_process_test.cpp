#include "platform/terminal/child_process.h"

#include <gtest/gtest.h>

#include <csignal>
#include <optional>

#include <pthread.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/terminal/ignored_signals.h"
#include "platform/terminal/terminal_input.h"
#include "support/temporary_drive.h"

namespace wup::platform {
namespace {

namespace fs = std::filesystem;

class ChildProcessTest : public ::testing::Test {
protected:

    fs::path script(const std::string& name, const std::string& body, fs::perms perms = fs::perms::owner_all) {
        const fs::path path = directory_ / name;
        // The stream is a temporary, so the file is closed at the end of this statement. Were it
        // still open for writing, starting the script would fail as a busy text file.
        std::ofstream(path) << "#!/bin/sh\n" << body;
        fs::permissions(path, perms);
        return path;
    }
    std::string mark() const {
        // If the script never wrote the file, the stream doesn't open and the result is an empty
        // string.
        std::ifstream in(directory_ / "mark");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    ChildProgram child(const fs::path& program, std::string_view tail) const {
        return {program, command_tail_words(tail), {"MARK=" + (directory_ / "mark").string(), "GREETING=hello"}};
    }

    test_support::TemporaryDrive drive_{"child"};
    // Declared after drive_, because members are initialised in this order and the reference needs
    // the drive to exist.
    const fs::path& directory_ = drive_.path();
};

TEST_F(ChildProcessTest, child_gets_its_path_the_tail_words_and_the_environment) {
    // The shell's printf repeats its format for each argument, so every value ends in a bar: the
    // program's path, the number of words, the words and then the variable.
    const fs::path program = script("show", "printf '%s|' \"$0\" \"$#\" \"$@\" \"$GREETING\" > \"$MARK\"\n");
    EXPECT_EQ(run_child_program(child(program, " one  two\tthree")), DosError::none);
    EXPECT_EQ(mark(), program.string() + "|3|one|two|three|hello|");
}

TEST_F(ChildProcessTest, no_shell_interprets_the_tail) {
    const fs::path program = script("show", "printf '%s|' \"$@\" > \"$MARK\"\n");
    const fs::path victim = directory_ / "x";
    // A shell would create the file in two ways here, by the second command and by the
    // substitution. Split only at blanks, the line is just seven harmless words, among them
    // "$(echo".
    const std::string tail = " ; touch " + victim.string() + " && touch $(echo " + victim.string() + ")";
    EXPECT_EQ(run_child_program(child(program, tail)), DosError::none);
    EXPECT_FALSE(fs::exists(victim));
    EXPECT_EQ(mark(), ";|touch|" + victim.string() + "|&&|touch|$(echo|" + victim.string() + ")|");
}

TEST_F(ChildProcessTest, child_starts_with_default_signals_and_an_open_mask) {
    // What the editor has changed for itself must not reach the child.
    const fs::path program = script("signals", "exec grep -E '^Sig(Blk|Ign)' /proc/self/status > \"$MARK\"\n");
    // The terminal input blocks the resize signal and the ending ones while it lives, and
    // the machine ignores SIGPIPE and SIGXFSZ.
    const TerminalInput input(-1, KeyDecoder{});
    const IgnoredSignals ignored;
    const auto old_terminate = std::signal(SIGTERM, SIG_IGN);
    EXPECT_EQ(run_child_program(child(program, "")), DosError::none);
    std::signal(SIGTERM, old_terminate);
    EXPECT_EQ(mark(), "SigBlk:\t0000000000000000\nSigIgn:\t0000000000000000\n");
}

TEST_F(ChildProcessTest, editor_ignores_interrupts_only_while_the_child_runs) {
    // $PPID is the test process, whose mask can be seen only while the child runs. The line starts
    // with the seven characters "SigIgn:", which are cut off before the hex number is read.
    const fs::path program = script("probe", "grep -E '^SigIgn' /proc/$PPID/status > \"$MARK\"\n");
    EXPECT_EQ(run_child_program(child(program, "")), DosError::none);
    // SIGINT is signal 2 and SIGQUIT 3: bits 1 and 2 of the mask.
    EXPECT_NE(std::stoul(mark().substr(7), nullptr, 16) & 0x6, 0u) << mark();
    for (const int signal : {SIGINT, SIGQUIT}) {
        // std::signal() tells the old disposition only by setting a new one, so it sets the
        // default and then puts back what it found.
        const auto disposition = std::signal(signal, SIG_DFL);
        EXPECT_NE(disposition, SIG_IGN) << signal;
        std::signal(signal, disposition);
    }
}

TEST_F(ChildProcessTest, a_quit_signal_while_the_child_runs_is_the_childs_and_a_hang_up_waits_for_the_editor) {
    struct Sent {
        const char* name;
        int signal;
        bool ends_session;
    };
    // A quit signal sent to the parent during the child's run is dropped, while TERM and HUP must
    // still be reported afterwards.
    const Sent cases[] = {{"QUIT", SIGQUIT, false}, {"TERM", SIGTERM, true}, {"HUP", SIGHUP, true}};
    for (const Sent& sent : cases) {
        SCOPED_TRACE(sent.name);
        // A new input for each round, so that the signal of the round before can't be taken for
        // this one's.
        TerminalInput input(-1, KeyDecoder{});
        const fs::path program = script("send", std::string("kill -s ") + sent.name + " $PPID\n");
        EXPECT_EQ(run_child_program(child(program, "")), DosError::none);
        input.poll();
        EXPECT_EQ(input.ending_signal(), sent.ends_session ? std::optional<int>(sent.signal) : std::nullopt);
        sigset_t mask;
        // With no new set given, the call only reads the current mask and the first argument has
        // no effect.
        pthread_sigmask(SIG_BLOCK, nullptr, &mask);
        EXPECT_EQ(sigismember(&mask, SIGQUIT), 1) << "the input hears of SIGQUIT again";
    }
}

TEST_F(ChildProcessTest, programs_that_cannot_start_report_dos_errors) {
    EXPECT_EQ(run_child_program(child(directory_ / "missing", "")), DosError::file_not_found);
    EXPECT_EQ(run_child_program(child(directory_ / "missing" / "deeper", "")), DosError::file_not_found);
    // The file exists but lacks the execute permission, which gives another error than a missing
    // one.
    EXPECT_EQ(run_child_program(child(script("plain", "exit 0\n", fs::perms::owner_read | fs::perms::owner_write), "")),
              DosError::access_denied);
    EXPECT_EQ(run_child_program(child(directory_, "")), DosError::access_denied);
}

TEST_F(ChildProcessTest, exit_status_is_seen_through_the_process) {
    ChildProcess ok(child(script("ok", "exit 0\n"), ""));
    ChildProcess failing(child(script("failing", "exit 3\n"), ""));
    // A start error of 0 means only that the program began to run. Its exit status is a separate
    // answer, got by waiting.
    ASSERT_EQ(ok.start_error(), 0);
    ASSERT_EQ(failing.start_error(), 0);
    EXPECT_TRUE(ok.wait_succeeded());
    EXPECT_FALSE(failing.wait_succeeded());
    // The system gives out a child's status once, so the object must keep it for a second call.
    EXPECT_FALSE(failing.wait_succeeded());  // asked again, the answer stays
}

TEST(CommandTailWords, words_split_at_blanks_and_tabs_and_end_at_cr) {
    // The carriage return ends the tail: "d e" after it is lost, and runs of blanks make no empty
    // words.
    EXPECT_EQ(command_tail_words(" a  b\tc\rd e"), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(command_tail_words(" "), std::vector<std::string>{});
    EXPECT_EQ(command_tail_words(""), std::vector<std::string>{});
}

TEST_F(ChildProcessTest, programs_are_found_on_the_search_path) {
    const fs::path tool = script("tool", "exit 0\n");
    script("notes", "", fs::perms::owner_read);
    const std::string here = directory_.string();
    // Directories are tried in order, and one that doesn't exist is passed over.
    EXPECT_EQ(find_program("tool", "/nonexistent:" + here), tool);
    // A name that contains a slash is taken as a path, so it is found even with an empty search
    // path.
    EXPECT_EQ(find_program(tool.string(), ""), tool);
    EXPECT_EQ(find_program("notes", here), std::nullopt);  // not executable
    EXPECT_EQ(find_program("tool", "/nonexistent"), std::nullopt);
    EXPECT_EQ(find_program("", here), std::nullopt);
    // Directories usually carry the execute permission as well, so that alone must not make one a
    // program.
    EXPECT_EQ(find_program(here, here), std::nullopt);  // a directory
}

TEST(SearchPath, path_comes_from_the_environment_or_the_default) {
    EXPECT_EQ(search_path_of({"HOME=/h", "PATH=/opt/bin:/bin"}), "/opt/bin:/bin");
    // Only a part of the default is checked, so its other directories can change freely.
    EXPECT_NE(search_path_of({"HOME=/h"}).find("/bin"), std::string::npos);
}

}  // namespace
}  // namespace wup::platform
