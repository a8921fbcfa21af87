#include "platform/terminal/terminal_screen.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <regex>
#include <string>
#include <vector>

#include "platform/terminal/terminal_description.h"
#include "platform/video.h"
#include "support/host_files.h"
#include "support/temporary_drive.h"
#include "term_variable.h"

namespace wup::platform {
namespace {

// Standard output goes to a file while the object lives.
class CapturedOutput {
public:
    CapturedOutput() : saved_(::dup(STDOUT_FILENO)) {
        const int fd = ::open(path().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, STDOUT_FILENO);
        ::close(fd);
    }
    ~CapturedOutput() { restore(); }
    CapturedOutput(const CapturedOutput&) = delete;
    CapturedOutput& operator=(const CapturedOutput&) = delete;

    // What was written so far; standard output is its own again.
    std::string written() {
        restore();
        return test_support::read_host_file(path()).value_or("");
    }

private:
    std::filesystem::path path() const { return drive_.path() / "output"; }
    void restore() {
        if (saved_ < 0) return;
        ::dup2(saved_, STDOUT_FILENO);
        ::close(saved_);
        saved_ = -1;
    }
    test_support::TemporaryDrive drive_{"output"};
    int saved_;
};

// The alternate screen's and the two xterm modes' sequences, in the order they were sent.
std::vector<std::string> mode_changes(const std::string& bytes) {
    static const std::regex mode("\x1b\\[\\?(1036|1007|1049|47|1047)[hlsr]");
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), mode); it != std::sregex_iterator(); ++it) {
        found.push_back(it->str().substr(3));
    }
    return found;
}

// Each time the editor takes the terminal (the first show, the return from a hand-over, the
// continue after a stop), it saves the terminal's own Alt and wheel settings and then asks
// for ESC before an Alt key and for the wheel as Up and Down; each time it lets the terminal
// go (a hand-over, the end), it gives them back. So does what a crash sends.
TEST(TerminalScreen, alt_sends_escape_and_the_wheel_scrolls_while_the_editor_holds_the_terminal) {
    const TermVariable term("xterm-256color");
    const TerminfoEntry entry;
    if (!entry.description().known) GTEST_SKIP() << "xterm-256color is not installed";
    const std::vector<std::string> taking = {"1036s", "1007s", "1036h", "1007h"};
    const std::vector<std::string> giving_back = {"1036r", "1007r"};
    const auto then = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    CapturedOutput output;
    std::string leaving;
    {
        TerminalScreen screen(entry.description());
        const Video video;
        screen.show(video);
        leaving = screen.leaving_bytes();
        screen.suspend();  // a hand-over
        screen.resume();   // and the return from it
        screen.show(video);
        screen.taken_back();  // continued after a stop from outside
        screen.show(video);
    }  // the end
    const std::vector<std::string> enter = then({"1049h"}, taking);
    const std::vector<std::string> leave = then(giving_back, {"1049l"});
    EXPECT_EQ(mode_changes(output.written()), then(then(then(then(then(enter, leave), enter), leave), enter), leave));
    EXPECT_EQ(mode_changes(leaving), leave);
}

}  // namespace
}  // namespace wup::platform
