/*
 * Hands take_keys_from_terminal descriptors of several kinds and checks what each number stands
 * for afterwards. A pseudo-terminal plays the user's terminal, and device and inode pairs show
 * which file a descriptor refers to. Refused rows must return the message and leave the descriptor
 * on its pipe; the others must return nothing and end on the terminal.
 */
#include "platform/terminal/keys_terminal.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace wup::platform {
namespace {

// A pseudo-terminal for the test: its name, and its own side held open.
class PseudoTerminal {
public:
    PseudoTerminal() {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        // The other side cannot be opened by name until grantpt and unlockpt have succeeded. If a
        // step fails the name stays empty, which the test asserts on first.
        if (master_ >= 0 && ::grantpt(master_) == 0 && ::unlockpt(master_) == 0) name_ = ::ptsname(master_);
    }
    ~PseudoTerminal() {
        if (master_ >= 0) ::close(master_);
    }
    // A copy would close the same descriptor a second time.
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;
    const std::string& name() const { return name_; }

private:
    int master_ = -1;
    std::string name_;
};

// The file a descriptor stands for.
struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    friend bool operator==(const Identity&, const Identity&) = default;
};

Identity identity(int fd) {
    struct stat status {};
    EXPECT_EQ(::fstat(fd, &status), 0);
    return {status.st_dev, status.st_ino};
}

Identity identity(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0);
    return {status.st_dev, status.st_ino};
}

TEST(KeysTerminal, input_that_is_not_a_terminal_is_replaced_by_the_terminal_or_refused) {
    const PseudoTerminal terminal;
    ASSERT_FALSE(terminal.name().empty());
    char file_name[] = "/tmp/wup-keys-XXXXXX";
    // The file serves twice: reopened as the input of one row, and named as the terminal in
    // another, where it exists but is no terminal.
    const int file = ::mkstemp(file_name);
    ASSERT_GE(file, 0);
    ::close(file);

    enum class Input { pipe, file, terminal, closed };
    const struct {
        const char* name;
        Input input;
        std::string terminal;
        bool refused;
        Input after;  // what the input then stands for
    } cases[] = {
        {"a pipe, with a terminal", Input::pipe, terminal.name(), false, Input::terminal},
        {"a file, with a terminal", Input::file, terminal.name(), false, Input::terminal},
        {"a pipe, with no terminal", Input::pipe, "/nonexistent/tty", true, Input::pipe},
        {"a pipe, the terminal's name a file", Input::pipe, file_name, true, Input::pipe},
        {"a terminal already", Input::terminal, "/nonexistent/tty", false, Input::terminal},
        // The lowest free descriptor: the terminal opened comes in its place at once.
        {"closed, with a terminal", Input::closed, terminal.name(), false, Input::terminal},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int pipe_ends[2];
        ASSERT_EQ(::pipe(pipe_ends), 0);
        const int opened = c.input == Input::file       ? ::open(file_name, O_RDONLY)
                           : c.input == Input::terminal ? ::open(terminal.name().c_str(), O_RDWR | O_NOCTTY)
                                                        : ::dup(pipe_ends[0]);
        ASSERT_GE(opened, 0);
        // dup took the lowest free number, so closing it makes that number the next one open
        // returns.
        if (c.input == Input::closed) ::close(opened);
        // Taken from the pipe's own end, because fstat on opened would fail in the closed row.
        const Identity pipe_identity = identity(pipe_ends[0]);

        const auto said = take_keys_from_terminal(opened, c.terminal.c_str());
        EXPECT_EQ(said.has_value(), c.refused);
        if (said) {
            EXPECT_EQ(*said, "wup: standard input is not a terminal, and there is no terminal (" + c.terminal +
                                 ") to read the keys from");
        }
        if (c.after == Input::terminal) {
            EXPECT_EQ(::isatty(opened), 1);
            // isatty would accept any terminal; the identity pins it to this one.
            EXPECT_EQ(identity(opened), identity(terminal.name()));
        } else {
            EXPECT_EQ(identity(opened), pipe_identity);
        }
        ::close(opened);
        ::close(pipe_ends[0]);
        ::close(pipe_ends[1]);
    }
    ::unlink(file_name);
}

}  // namespace
}  // namespace wup::platform
