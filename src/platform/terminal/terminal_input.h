// Reads the terminal's bytes from standard input, decodes them into keystrokes and keeps
// them in order until the program takes them: the one queue of keys typed ahead. Also
// notices window resizes (SIGWINCH) and the signals that end the session (SIGHUP, SIGTERM,
// SIGQUIT, SIGINT and every other one whose default would end the program, but for those
// the program ignores or takes as a crash), through a signalfd, so no handler and no
// global state are needed.
#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <optional>
#include <vector>

#include <signal.h>

#include "platform/dos_types.h"
#include "platform/terminal/key_decoder.h"

namespace wup::platform {

class TerminalInput {
public:
    using Clock = std::chrono::steady_clock;
    // Keys taken from the queue between two reads of the terminal while keys wait.
    static constexpr std::size_t keys_between_looks = 256;

    // `input_fd` is read without blocking; `decoder` knows the terminal's sequences. Blocks
    // SIGWINCH, SIGTSTP, SIGCONT and the ending signals for the calling thread while the
    // object lives; the ones that came meanwhile and were not taken are dropped with it.
    TerminalInput(int input_fd, KeyDecoder decoder);
    ~TerminalInput();
    TerminalInput(const TerminalInput&) = delete;
    TerminalInput& operator=(const TerminalInput&) = delete;

    // Takes every byte that has arrived, without waiting.
    void poll();
    // Polls only when it is due: when no key waits, or once keys_between_looks keys have been
    // taken since the terminal was last read, so that a signal or a resize is heard however
    // long the queue, and a paste's keys cost no read each. True when it polled.
    bool poll_if_due() {
        if (!queue_.empty() && taken_since_poll_ < keys_between_looks) return false;
        poll();
        return true;
    }
    // Waits until a keystroke is added to the queue (the keys already waiting there do not
    // end the wait), a resize happened, a stop was asked or the program was continued, the
    // session ended or `deadline` passes (no deadline: wait as long as it takes). Sleeps in
    // poll(2); never spins. Handles the Esc timeout. A signal that ends the session comes
    // first, then new keys, then a resize (each reported once), then a stop or continue
    // (until taken), then the end of the input. While the queue is full nothing is read, so
    // only a signal or the deadline can end the wait.
    enum class Event { key, resized, job_control, timeout, closed, ended };
    Event wait(std::optional<Clock::time_point> deadline);

    std::optional<Keystroke> front() const {
        if (queue_.empty()) return std::nullopt;
        return queue_.front();
    }
    std::optional<Keystroke> pop() {
        if (queue_.empty()) return std::nullopt;
        const Keystroke key = queue_.front();
        queue_.pop_front();
        ++taken_since_poll_;
        return key;
    }
    // How many keys wait in the queue, and whether it has room for no more.
    std::size_t queued() const { return queue_.size(); }
    bool full() const { return queue_.size() >= queue_limit; }
    // Takes every `key` out of the queue from the `first` key waiting on; true when there was
    // one. The keys before `first` and the others stay in order.
    bool remove_from(std::size_t first, Keystroke key);
    // True once after each resize (whether or not wait reported it).
    bool take_resize();
    // True once after SIGTSTP came from outside: the program should give the terminal back
    // and stop.
    bool take_stop();
    // True once after the program was continued from a stop (its own or SIGSTOP's): the
    // terminal may have the shell's modes and lines on it.
    bool take_continue();
    // Standard input ended (the terminal went away).
    bool closed() const { return closed_; }
    // The first signal that ends the session, once one has come.
    std::optional<int> ending_signal() const { return ending_signal_; }

private:
    // Keys beyond this many are left unread in the terminal's own buffer until the program
    // takes some, so a flood of input cannot use up memory and no key is lost.
    static constexpr std::size_t queue_limit = 4096;

    void read_input();
    void read_signals();
    void expire_if_due(Clock::time_point now);
    void enqueue(const std::vector<Keystroke>& keys);

    int fd_;
    int signal_fd_ = -1;
    sigset_t blocked_here_{};  // the signals this object blocked, unblocked again by the destructor
    KeyDecoder decoder_;
    std::deque<Keystroke> queue_;
    std::size_t taken_since_poll_ = 0;
    // When the last byte came while the decoder waits for the rest of a sequence.
    std::optional<Clock::time_point> pending_since_;
    bool resized_ = false;          // for take_resize
    bool resize_unreported_ = false;  // for wait
    bool stop_asked_ = false;         // for take_stop
    bool continued_ = false;          // for take_continue
    bool closed_ = false;
    std::optional<int> ending_signal_;
};

}  // namespace wup::platform
