#include "platform/terminal/terminal_input.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <pthread.h>
#include <signal.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "platform/keyboard_layout.h"

namespace wup::platform {
namespace {

using namespace std::chrono_literals;
using Clock = TerminalInput::Clock;
using Event = TerminalInput::Event;

// The low byte is the ASCII code of 'x', 0x78. Alt+X, expected further down as 0x2D00, has the
// same high byte and a low byte of zero.
constexpr Keystroke x_key = 0x2D78;

// A pipe stands for the terminal: the test writes what the user would type.
class TerminalInputTest : public ::testing::Test {
protected:
    TerminalInputTest() {
        int fds[2];
        // Throws because GoogleTest's ASSERT macros cannot be used in a constructor.
        if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe2");
        read_end_ = fds[0];
        write_end_ = fds[1];
    }
    ~TerminalInputTest() override {
        close(read_end_);
        // After hang_up the number is -1 and must not be closed a second time.
        if (write_end_ >= 0) close(write_end_);
    }

    // A pipe takes these bytes whether or not anybody reads, up to its capacity; beyond that the
    // write would block, as the reader runs on this same thread.
    void type(const std::string& bytes) {
        ASSERT_EQ(write(write_end_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    // This is the pipe's only write end, so the reader gets the bytes still in the pipe and then
    // end of file.
    void hang_up() {
        close(write_end_);
        write_end_ = -1;
    }
    std::vector<Keystroke> take_all(TerminalInput& input) {
        std::vector<Keystroke> keys;
        while (const auto key = input.pop()) keys.push_back(*key);
        return keys;
    }

    int read_end_ = -1;
    int write_end_ = -1;
};

bool signal_blocked(int signal) {
    sigset_t mask;
    // With a null set the mask is only read; SIG_BLOCK has no effect here.
    pthread_sigmask(SIG_BLOCK, nullptr, &mask);
    return sigismember(&mask, signal) == 1;
}

// A raised signal stays pending only while it is blocked; otherwise it is delivered at once.
bool signal_pending(int signal) {
    sigset_t pending;
    sigpending(&pending);
    return sigismember(&pending, signal) == 1;
}

constexpr int watched_signals[] = {SIGWINCH, SIGHUP, SIGTERM, SIGQUIT};

// Counts processor time, not time passed, so a wait that sleeps adds next to nothing.
double cpu_seconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

TEST_F(TerminalInputTest, keys_wait_in_the_order_they_were_typed) {
    TerminalInput input(read_end_, KeyDecoder{});
    type("ab\x1b[Ac\x1b[1;5H");
    ASSERT_EQ(input.wait(Clock::now() + 1s), Event::key);
    EXPECT_EQ(input.front(), 0x1E61);
    // Asked twice to show that front leaves the key in the queue.
    EXPECT_EQ(input.front(), 0x1E61);
    // The bytes split as a, b, ESC [ A, c, ESC [ 1;5 H. The "A" ends its sequence, so the "c"
    // after it is a key of its own.
    EXPECT_EQ(take_all(input), (std::vector<Keystroke>{0x1E61, 0x3062, keys::up, 0x2E63, keys::ctrl_home}));
    EXPECT_EQ(input.front(), std::nullopt);
    EXPECT_EQ(input.pop(), std::nullopt);
}

// The keys typed ahead wait in the queue while the program sleeps for other reasons (a pause,
// a tone, a terminal too small): only a key typed meanwhile ends a wait.
TEST_F(TerminalInputTest, keys_already_waiting_do_not_end_a_wait_for_new_ones) {
    TerminalInput input(read_end_, KeyDecoder{});
    type("ab");
    input.poll();
    ASSERT_EQ(input.queued(), 2u);
    EXPECT_EQ(input.wait(Clock::now() + 50ms), Event::timeout);
    type("c");
    EXPECT_EQ(input.wait(Clock::now() + 1s), Event::key);
    EXPECT_EQ(take_all(input), (std::vector<Keystroke>{0x1E61, 0x3062, 0x2E63}));
}

// The keys of a paste are taken one by one as the terminal machine takes them: a look at the
// terminal first when it is due, then the next key.
TEST_F(TerminalInputTest, waiting_keys_are_taken_without_a_read_each_but_a_look_comes_now_and_then) {
    const auto unread = [&] {
        int count = -1;
        ioctl(read_end_, FIONREAD, &count);
        return count;
    };
    const std::size_t typed = 3 * TerminalInput::keys_between_looks;
    TerminalInput input(read_end_, KeyDecoder{});
    type(std::string(typed, 'x'));
    EXPECT_TRUE(input.poll_if_due());  // nothing waits yet
    ASSERT_EQ(input.queued(), typed);
    type("y");
    ASSERT_EQ(raise(SIGTERM), 0);
    std::vector<Keystroke> taken;
    std::size_t looks = 0;
    std::optional<std::size_t> signal_heard_after;
    while (taken.size() < typed + 1) {
        const std::size_t read_before = taken.size();
        if (input.poll_if_due()) ++looks;
        if (!signal_heard_after && input.ending_signal()) signal_heard_after = read_before;
        // Until the first look the y waits in the terminal, unread.
        if (looks == 0) {
            EXPECT_EQ(unread(), 1) << "after " << taken.size() << " keys";
        }
        const auto key = input.pop();
        ASSERT_TRUE(key.has_value());
        taken.push_back(*key);
    }
    EXPECT_EQ(looks, typed / TerminalInput::keys_between_looks);
    EXPECT_EQ(signal_heard_after, TerminalInput::keys_between_looks);
    EXPECT_EQ(input.ending_signal(), SIGTERM);
    std::vector<Keystroke> expected(typed, x_key);
    expected.push_back(0x1579);
    EXPECT_EQ(taken, expected);
    EXPECT_EQ(unread(), 0);
    // With the queue empty every take looks first.
    EXPECT_TRUE(input.poll_if_due());
}

// A paste and the keys typed after it, as one burst or arriving in two pieces split at any
// byte, give the same keys in the same order, however they are taken.
TEST_F(TerminalInputTest, a_burst_gives_the_same_keys_in_order_wherever_it_is_split) {
    const std::string burst = "\x1b[200~ab\r\ncd\x1b[201~\x1b[Ax\x1bx";
    const std::vector<Keystroke> expected = {0x1E61, 0x3062, keys::enter, 0x2E63, 0x2064, keys::up, x_key, 0x2D00};
    for (std::size_t split = 0; split < burst.size(); ++split) {
        SCOPED_TRACE(split);
        TerminalInput input(read_end_, KeyDecoder{});
        std::vector<Keystroke> taken;
        const auto take_waiting = [&] {
            while (input.queued() > 0) {
                input.poll_if_due();
                taken.push_back(*input.pop());
            }
        };
        type(burst.substr(0, split));
        input.poll();
        // Some keys of the first piece are taken before the rest arrives.
        if (input.queued() > 0) taken.push_back(*input.pop());
        type(burst.substr(split));
        ASSERT_EQ(input.wait(Clock::now() + 1s), Event::key);
        take_waiting();
        EXPECT_EQ(taken, expected);
    }
}

TEST_F(TerminalInputTest, a_key_is_taken_out_only_from_the_place_given_on) {
    const Keystroke ctrl_c = KeyDecoder::keystroke_for_byte(0x03);
    struct Case {
        std::string typed;
        std::size_t first;
        bool removed;
        std::vector<Keystroke> left;
    };
    const Case cases[] = {
        {"a\x03" "b\x03", 1, true, {0x1E61, 0x3062}},
        {"\x03" "a\x03", 1, true, {ctrl_c, 0x1E61}},
        {"\x03" "ab", 1, false, {ctrl_c, 0x1E61, 0x3062}},
        {"a\x03", 2, false, {0x1E61, ctrl_c}},  // from past the end: nothing
        {"", 0, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " " << c.typed.size());
        TerminalInput input(read_end_, KeyDecoder{});
        type(c.typed);
        input.poll();
        EXPECT_EQ(input.remove_from(c.first, ctrl_c), c.removed);
        EXPECT_EQ(take_all(input), c.left);
    }
}

TEST_F(TerminalInputTest, lone_escape_comes_once_the_escape_timeout_has_passed) {
    TerminalInput input(read_end_, KeyDecoder{});
    type("\x1b");
    // Reads the ESC, which may still be the start of a sequence, so no key is given yet.
    input.poll();
    EXPECT_EQ(input.front(), std::nullopt);
    const auto start = Clock::now();
    ASSERT_EQ(input.wait(start + 2s), Event::key);
    const auto waited = Clock::now() - start;
    // The 5ms allow for the ESC having been read by poll, shortly before `start` was taken.
    EXPECT_GE(waited, KeyDecoder::escape_timeout - 5ms);
    EXPECT_LT(waited, 1s);
    EXPECT_EQ(take_all(input), std::vector<Keystroke>{keys::escape});
}

TEST_F(TerminalInputTest, sequence_split_across_reads_within_the_timeout_is_one_key) {
    TerminalInput input(read_end_, KeyDecoder{});
    type("\x1b[1;");
    input.poll();
    type("5A");
    ASSERT_EQ(input.wait(Clock::now() + 1s), Event::key);
    EXPECT_EQ(take_all(input), std::vector<Keystroke>{0x8D00});
}

// Inside a paste an ESC waits longer than the Esc timeout for what follows it: a paste that
// arrives in pieces stays text. Once the terminal falls silent for the paste's timeout, keys
// are keys again.
TEST_F(TerminalInputTest, a_paste_that_arrives_in_pieces_stays_text_until_its_end_or_a_silence) {
    TerminalInput input(read_end_, KeyDecoder{});
    type("\x1b[200~a");
    input.poll();
    // Twice the escape timeout: outside a paste, a sequence begun before this pause would have
    // been given up.
    std::this_thread::sleep_for(KeyDecoder::escape_timeout * 2);
    input.poll();
    type("\x1bx\x1b[201~\x1b[A");
    ASSERT_EQ(input.wait(Clock::now() + 1s), Event::key);
    // ESC [ 200~ and ESC [ 201~ enclose the paste. Within it the ESC before "x" yields no key and
    // "x" stays a letter; the sequence after the end is the Up key again.
    EXPECT_EQ(take_all(input), (std::vector<Keystroke>{0x1E61, x_key, keys::up}));

    type("\x1b[200~a");
    ASSERT_EQ(input.wait(Clock::now() + 1s), Event::key);
    EXPECT_EQ(take_all(input), std::vector<Keystroke>{0x1E61});
    // This wait outlasts the paste timeout by 200ms, which ends the paste without its closing
    // sequence. The same ESC x then counts as Alt+X.
    EXPECT_EQ(input.wait(Clock::now() + KeyDecoder::paste_timeout + 200ms), Event::timeout);
    type("\x1bx");
    ASSERT_EQ(input.wait(Clock::now() + 1s), Event::key);
    EXPECT_EQ(take_all(input), std::vector<Keystroke>{0x2D00});  // Alt+X
}

TEST_F(TerminalInputTest, wait_with_a_deadline_times_out_without_spinning) {
    TerminalInput input(read_end_, KeyDecoder{});
    // A deadline already past returns at once instead of blocking.
    EXPECT_EQ(input.wait(Clock::now() - 1s), Event::timeout);
    // A partial sequence makes the wait shorter (the Esc timeout), then it is dropped and the
    // wait goes on to the deadline.
    type("\x1b[1");
    const double cpu_before = cpu_seconds();
    const auto start = Clock::now();
    EXPECT_EQ(input.wait(start + 200ms), Event::timeout);
    EXPECT_GE(Clock::now() - start, 200ms);
    // A loop that polled without sleeping would use about 0.2 seconds of processor time over this
    // wait.
    EXPECT_LT(cpu_seconds() - cpu_before, 0.05);
    EXPECT_EQ(input.front(), std::nullopt);
}

TEST_F(TerminalInputTest, end_of_input_is_closed_after_the_keys_before_it) {
    TerminalInput input(read_end_, KeyDecoder{});
    type("x\x1b");
    hang_up();
    // Without a deadline only an event can end this wait. End of input also settles the ESC, since
    // nothing can follow it, so both keys are there to take.
    ASSERT_EQ(input.wait(std::nullopt), Event::key);
    EXPECT_EQ(take_all(input), (std::vector<Keystroke>{x_key, keys::escape}));
    EXPECT_EQ(input.wait(std::nullopt), Event::closed);
    EXPECT_TRUE(input.closed());
}

TEST_F(TerminalInputTest, hang_up_of_a_terminal_is_closed_after_the_keys_before_it) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const int terminal = open(ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(terminal, 0);
    termios mode{};
    tcgetattr(terminal, &mode);
    // In the default line mode the terminal would hold back the "x" until a newline came.
    cfmakeraw(&mode);
    tcsetattr(terminal, TCSANOW, &mode);
    {
        TerminalInput input(terminal, KeyDecoder{});
        ASSERT_EQ(write(master, "x", 1), 1);
        ASSERT_EQ(input.wait(Clock::now() + 1s), Event::key);
        EXPECT_EQ(take_all(input), std::vector<Keystroke>{x_key});
        close(master);  // the terminal goes away: reads now fail with EIO
        EXPECT_EQ(input.wait(Clock::now() + 1s), Event::closed);
    }
    close(terminal);
}

TEST_F(TerminalInputTest, descriptor_that_cannot_be_read_counts_as_closed) {
    // High enough that the input's own signalfd does not take the number.
    const int closed_descriptor = 987;
    // Makes sure the number is really unused in this process; were it open, the case would test
    // something else.
    ASSERT_EQ(fcntl(closed_descriptor, F_GETFD), -1);
    for (const int fd : {-1, closed_descriptor}) {
        SCOPED_TRACE(fd);
        TerminalInput input(fd, KeyDecoder{});
        EXPECT_EQ(input.wait(std::nullopt), Event::closed);
    }
}

TEST_F(TerminalInputTest, resize_is_reported_once) {
    TerminalInput input(read_end_, KeyDecoder{});
    ASSERT_EQ(raise(SIGWINCH), 0);
    EXPECT_EQ(input.wait(Clock::now() + 1s), Event::resized);
    // The event from wait only announces the resize; take_resize still returns true once and
    // clears it.
    EXPECT_TRUE(input.take_resize());
    EXPECT_FALSE(input.take_resize());
    EXPECT_EQ(input.wait(Clock::now() + 20ms), Event::timeout);
    // A resize taken by take_resize is not reported by wait as well.
    ASSERT_EQ(raise(SIGWINCH), 0);
    input.poll();
    EXPECT_TRUE(input.take_resize());
    EXPECT_EQ(input.wait(Clock::now() + 20ms), Event::timeout);
}

TEST_F(TerminalInputTest, resize_and_ending_signals_are_blocked_only_while_input_lives) {
    // The checks after the input is gone mean something only if none of these signals was blocked
    // to begin with.
    for (const int signal : watched_signals) ASSERT_FALSE(signal_blocked(signal)) << signal;
    {
        TerminalInput input(read_end_, KeyDecoder{});
        for (const int signal : watched_signals) EXPECT_TRUE(signal_blocked(signal)) << signal;
    }
    for (const int signal : watched_signals) EXPECT_FALSE(signal_blocked(signal)) << signal;

    // One that was blocked before stays blocked.
    sigset_t terminate;
    sigemptyset(&terminate);
    sigaddset(&terminate, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &terminate, nullptr);
    { TerminalInput input(read_end_, KeyDecoder{}); }
    // The input has to restore the mask it found; simply unblocking its four signals would lose
    // the caller's block on SIGTERM.
    EXPECT_TRUE(signal_blocked(SIGTERM));
    EXPECT_FALSE(signal_blocked(SIGHUP));
    // Puts the mask back for the tests that run later in this process.
    pthread_sigmask(SIG_UNBLOCK, &terminate, nullptr);
}

// Every signal whose default would end the program, but for SIGKILL, those a fault raises
// (the crash rescue's) and the two the machine ignores.
std::vector<int> session_ending_signals() {
    std::vector<int> signals = {SIGHUP,  SIGTERM, SIGQUIT, SIGINT,  SIGUSR1,   SIGUSR2, SIGALRM,
                                SIGVTALRM, SIGPROF, SIGXCPU, SIGPWR, SIGSTKFLT, SIGIO};
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) signals.push_back(signal);
    return signals;
}

TEST_F(TerminalInputTest, a_signal_that_ends_the_session_ends_the_wait_before_any_key) {
    for (const int signal : session_ending_signals()) {
        SCOPED_TRACE(signal);
        TerminalInput input(read_end_, KeyDecoder{});
        EXPECT_EQ(input.ending_signal(), std::nullopt);
        type("ab");
        ASSERT_EQ(raise(signal), 0);
        EXPECT_EQ(input.wait(std::nullopt), Event::ended);
        EXPECT_EQ(input.ending_signal(), signal);
        // The first one is what ended it; later ones change nothing.
        ASSERT_EQ(raise(signal == SIGHUP ? SIGTERM : SIGHUP), 0);
        EXPECT_EQ(input.wait(Clock::now() + 1s), Event::ended);
        EXPECT_EQ(input.ending_signal(), signal);
        // The keys typed before are still there.
        EXPECT_EQ(take_all(input).size(), 2u);
    }
}

TEST_F(TerminalInputTest, a_signal_not_taken_goes_with_the_input_instead_of_ending_the_process) {
    {
        TerminalInput input(read_end_, KeyDecoder{});
        ASSERT_EQ(raise(SIGTERM), 0);
        EXPECT_TRUE(signal_pending(SIGTERM));
    }
    // Were it still pending when the old mask came back, its default action would end the test
    // process here.
    EXPECT_FALSE(signal_pending(SIGTERM));
}

// With every slot of the queue taken nothing more is read: the input that waits unread must
// not wake the wait again and again.
TEST_F(TerminalInputTest, a_full_queue_sleeps_to_the_deadline_without_spinning) {
    TerminalInput input(read_end_, KeyDecoder{});
    type(std::string(6000, 'x') + "\x1b[1");
    input.poll();
    ASSERT_TRUE(input.full());
    const std::size_t queued = input.queued();
    const double cpu_before = cpu_seconds();
    const auto start = Clock::now();
    EXPECT_EQ(input.wait(start + 200ms), Event::timeout);
    EXPECT_GE(Clock::now() - start, 200ms);
    EXPECT_LT(cpu_seconds() - cpu_before, 0.05);
    EXPECT_EQ(input.queued(), queued);
    EXPECT_EQ(take_all(input).size(), queued);
    EXPECT_EQ(input.wait(Clock::now() + 1s), Event::key);
}

TEST_F(TerminalInputTest, flood_of_input_is_read_as_it_is_taken_and_nothing_is_lost) {
    TerminalInput input(read_end_, KeyDecoder{});
    const std::size_t typed = 60000;  // fits in a pipe's buffer
    type(std::string(typed, 'x'));
    input.poll();
    const std::size_t first = take_all(input).size();
    EXPECT_GT(first, 0u);
    // One poll must leave part of the input unread, so that a flood is taken in portions rather
    // than queued whole.
    EXPECT_LT(first, typed);
    std::size_t total = first;
    while (input.wait(Clock::now() + 100ms) == Event::key) total += take_all(input).size();
    // The loop stops at the first 100ms without a key; by then the portions must add up to all
    // 60000.
    EXPECT_EQ(total, typed);
}

}  // namespace
}  // namespace wup::platform
