// A save killed (SIGKILL) at each system call it makes, one run per call, by strace's fault
// injection: whatever the moment, the file holds its old text or its new one, or a complete
// copy of the new text is left where the next start on the file finds it; and nothing the
// save leaves behind goes unnamed at that start.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/emergency_copy.h"
#include "support/host_files.h"
#include "support/ordinary_user.h"
#include "support/temporary_drive.h"

namespace wup::platform {
namespace {

namespace fs = std::filesystem;
using test_support::HostUser;
using test_support::read_host_file;

constexpr std::string_view old_text = "the old text,\r\nlonger than the new one by far\r\n\x1a";
constexpr std::string_view new_text = "new text";
const std::string new_file = std::string(new_text) + "\r\n\x1a";

std::optional<fs::path> program_on_path(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string_view rest = path ? path : "";
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        const fs::path candidate = fs::path(rest.substr(0, colon)) / name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
    return std::nullopt;
}

// Runs `arguments` and gives back its wait status. The sanitizers' leak check cannot run
// under a tracer.
int run(const std::vector<std::string>& arguments) {
    const pid_t child = fork();
    if (child == 0) {
        ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        std::vector<char*> argv;
        for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return -1;
    return status;
}

bool killed(int status) {
    return (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) ||
           (WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGKILL);
}

// One system call of the save: its name and which call of that name it is in the run.
struct Call {
    std::string name;
    int number;
};

// The calls from the first getppid() to the second, counted from the program's start as
// strace counts them for `when=`.
std::vector<Call> calls_of_the_save(const fs::path& log) {
    std::ifstream in(log);
    std::map<std::string, int> counts;
    std::vector<Call> calls;
    int markers = 0;
    for (std::string line; std::getline(in, line);) {
        const std::size_t paren = line.find('(');
        if (paren == std::string::npos || paren == 0) continue;
        const std::string name = line.substr(0, paren);
        if (!std::ranges::all_of(name, [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; })) {
            continue;
        }
        const int number = ++counts[name];
        if (markers == 1) calls.push_back({name, number});
        if (name == "getppid" && ++markers == 2) break;
    }
    return calls;
}

struct KillCase {
    const char* behaviour;
    bool hard_linked;         // a second name: the file is rewritten in place
    bool directory_writable;  // else the file is rewritten in place and its copy goes to the state directory
    bool owned_by_another = false;  // the superuser's, writable by all: rewritten in place to keep its owner
};

// What the next start would find, seen by the user who saved.
struct Aftermath {
    bool file_old = false;
    bool file_new = false;
    bool names_agree = false;      // the second name holds what the first does
    bool new_text_copied = false;  // a copy the start names holds the new text whole
    bool all_named = false;        // every file the save left is one the start names
    int left = 0;
};

class SaveKilled : public ::testing::Test {
protected:
    fs::path scratch_path() const { return scratch_.path(); }
    fs::path drive() const { return scratch_.path() / "c"; }
    fs::path state_parent() const { return scratch_.path() / "state"; }
    fs::path state() const { return state_parent() / "wup"; }

    void set_up(const KillCase& c) {
        fs::remove_all(drive());
        fs::remove_all(state_parent());
        fs::create_directories(drive());
        fs::create_directories(state_parent());
        test_support::write_host_file(drive() / "notes.txt", old_text);
        if (c.hard_linked) fs::create_hard_link(drive() / "notes.txt", drive() / "other.txt");
        for (const fs::path& path : {drive(), state_parent()}) test_support::give_to(path, who_);
        if (c.owned_by_another) {
            fs::permissions(drive() / "notes.txt", fs::perms(0666));
        } else {
            test_support::give_to(drive() / "notes.txt", who_);
        }
        if (!c.directory_writable) fs::permissions(drive(), fs::perms(0555));
    }
    std::vector<std::string> probe() const {
        std::vector<std::string> arguments = {WUP_SAVE_PROBE, drive(), state(), std::string(new_text)};
        if (test_support::running_as_superuser()) {
            arguments.push_back(std::to_string(who_.user));
            arguments.push_back(std::to_string(who_.group));
        }
        return arguments;
    }
    Aftermath aftermath(bool hard_linked) const {
        return test_support::run_as(who_, [&] {
            Aftermath seen;
            const std::optional<std::string> file = read_host_file(drive() / "notes.txt");
            seen.file_old = file == old_text;
            seen.file_new = file == new_file;
            seen.names_agree = !hard_linked || read_host_file(drive() / "other.txt") == file;
            const std::vector<fs::path> named = copies_left_of(drive() / "notes.txt", state());
            seen.new_text_copied = std::ranges::any_of(named, [](const fs::path& p) { return read_host_file(p) == new_file; });
            seen.all_named = true;
            std::error_code error;
            for (const fs::path& directory : {drive(), state()}) {
                for (fs::directory_iterator entry(directory, error), end; !error && entry != end; entry.increment(error)) {
                    const std::string name = entry->path().filename();
                    if (name == "notes.txt" || name == "other.txt") continue;
                    ++seen.left;
                    if (std::ranges::find(named, entry->path()) == named.end()) seen.all_named = false;
                }
            }
            return seen;
        });
    }
    void restore_directory() { fs::permissions(drive(), fs::perms::owner_all); }

    const HostUser who_ = test_support::ordinary_user();

private:
    test_support::TemporaryDrive scratch_{"killed"};
};

TEST_F(SaveKilled, a_save_killed_at_any_system_call_leaves_a_whole_text_or_a_copy_the_next_start_names) {
    const std::optional<fs::path> strace = program_on_path("strace");
    if (!strace) GTEST_SKIP() << "strace is not installed";
    const KillCase cases[] = {
        {"a hard-linked file rewritten in place", true, true},
        {"a file in a directory the user may not write, rewritten in place", false, false},
        {"a file replaced by a new one beside it", false, true},
        {"a file of another owner, rewritten in place", false, true, true},
    };
    for (const KillCase& c : cases) {
        SCOPED_TRACE(c.behaviour);
        // Only the superuser can give the saving user a file of another owner.
        if (c.owned_by_another && !test_support::running_as_superuser()) continue;
        const fs::path log = scratch_path() / "trace.log";
        set_up(c);
        std::vector<std::string> traced = {strace->string(), "-qq", "-o", log.string(), "--"};
        for (const std::string& argument : probe()) traced.push_back(argument);
        const int status = run(traced);
        restore_directory();
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the save without a kill, status " << status;
        ASSERT_EQ(read_host_file(drive() / "notes.txt"), new_file);
        const std::vector<Call> calls = calls_of_the_save(log);
        ASSERT_GT(calls.size(), 5u) << "no save found in the trace";

        int torn = 0;
        for (const Call& call : calls) {
            SCOPED_TRACE("killed at " + call.name + " #" + std::to_string(call.number));
            set_up(c);
            std::vector<std::string> injected = {strace->string(), "-qq", "-o", "/dev/null", "-e",
                                                 "inject=" + call.name + ":signal=KILL:when=" + std::to_string(call.number),
                                                 "--"};
            for (const std::string& argument : probe()) injected.push_back(argument);
            const int killed_status = run(injected);
            restore_directory();
            EXPECT_TRUE(killed(killed_status)) << "status " << killed_status;
            const Aftermath seen = aftermath(c.hard_linked);
            EXPECT_TRUE(seen.names_agree);
            EXPECT_TRUE(seen.file_old || seen.file_new || seen.new_text_copied)
                << "a torn file without a copy of the new text";
            EXPECT_TRUE(seen.all_named) << seen.left << " files left, not all of them named";
            EXPECT_LE(seen.left, 1);
            if (!seen.file_old && !seen.file_new) ++torn;
        }
        // The kill between the write and the cut does tear a file rewritten in place.
        if (c.hard_linked || !c.directory_writable || c.owned_by_another) {
            EXPECT_GT(torn, 0);
        }
    }
}

}  // namespace
}  // namespace wup::platform
