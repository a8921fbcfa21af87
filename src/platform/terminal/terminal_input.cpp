#include "platform/terminal/terminal_input.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <utility>

#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace wup::platform {

namespace {

// Ctrl+C reaches the editor as a key; SIGINT comes only from outside (kill -INT, a
// supervisor), as SIGTERM does. So does every other signal whose default would end the
// program, except the ones it ignores (SIGPIPE, SIGXFSZ) and the ones a fault raises, which
// the crash rescue catches. The editor sets no timer and asks for no I/O signal: an alarm,
// a user signal or a real-time one is someone's wish that it end.
constexpr std::array<int, 13> session_ending_signals{SIGHUP,    SIGTERM, SIGQUIT, SIGINT,  SIGUSR1,
                                                     SIGUSR2,   SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU,
                                                     SIGPWR,    SIGSTKFLT, SIGIO};

sigset_t watched_signals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGWINCH);
    // A stop asked from outside (Ctrl+Z is a key) and the continue after any stop.
    sigaddset(&set, SIGTSTP);
    sigaddset(&set, SIGCONT);
    for (const int signal : session_ending_signals) sigaddset(&set, signal);
    // The C library keeps the ones below SIGRTMIN for itself.
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) sigaddset(&set, signal);
    return set;
}

// Rounded up, so that poll does not wake just before the moment and then spin on a 0 timeout.
int milliseconds_until(TerminalInput::Clock::time_point now, TerminalInput::Clock::time_point when) {
    if (when <= now) return 0;
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(when - now).count();
    return static_cast<int>(std::min<decltype(ms)>(ms, INT_MAX));
}

}  // namespace

TerminalInput::TerminalInput(int input_fd, KeyDecoder decoder)
    : fd_(input_fd), decoder_(std::move(decoder)), closed_(input_fd < 0) {
    sigemptyset(&blocked_here_);
    const sigset_t watched = watched_signals();
    sigset_t old_mask;
    if (pthread_sigmask(SIG_BLOCK, &watched, &old_mask) != 0) return;
    for (int signal = 1; signal < NSIG; ++signal) {
        if (sigismember(&watched, signal) == 1 && sigismember(&old_mask, signal) != 1) {
            sigaddset(&blocked_here_, signal);
        }
    }
    // Without a signalfd the program still runs; it just does not hear of resizes, and the
    // ending signals keep their own ways.
    signal_fd_ = signalfd(-1, &watched, SFD_NONBLOCK | SFD_CLOEXEC);
    if (signal_fd_ < 0) {
        pthread_sigmask(SIG_UNBLOCK, &blocked_here_, nullptr);
        sigemptyset(&blocked_here_);
    }
}

TerminalInput::~TerminalInput() {
    if (signal_fd_ >= 0) {
        // Signals still waiting are taken here, so that unblocking them ends nothing.
        signalfd_siginfo info;
        while (read(signal_fd_, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
        }
        close(signal_fd_);
    }
    pthread_sigmask(SIG_UNBLOCK, &blocked_here_, nullptr);
}

void TerminalInput::poll() {
    taken_since_poll_ = 0;
    read_signals();
    read_input();
    expire_if_due(Clock::now());
}

TerminalInput::Event TerminalInput::wait(std::optional<Clock::time_point> deadline) {
    const std::size_t waiting_before = queue_.size();
    for (;;) {
        poll();
        if (ending_signal_) return Event::ended;
        if (queue_.size() > waiting_before) return Event::key;
        if (resize_unreported_) {
            resize_unreported_ = false;
            return Event::resized;
        }
        if (stop_asked_ || continued_) return Event::job_control;
        if (closed_) return Event::closed;
        const Clock::time_point now = Clock::now();
        if (deadline && now >= *deadline) return Event::timeout;
        std::optional<Clock::time_point> wake = deadline;
        // A full queue reads nothing and lets nothing expire: the input would only wake the
        // wait at once, again and again.
        const bool reading = !full();
        if (pending_since_ && reading) {
            const Clock::time_point expiry = *pending_since_ + decoder_.timeout();
            if (!wake || expiry < *wake) wake = expiry;
        }
        std::array<pollfd, 2> watched = {{{fd_, POLLIN, 0}, {signal_fd_, POLLIN, 0}}};
        pollfd* const first = reading ? &watched[0] : &watched[1];
        const nfds_t count = static_cast<nfds_t>((reading ? 1 : 0) + (signal_fd_ >= 0 ? 1 : 0));
        if (::poll(first, count, wake ? milliseconds_until(now, *wake) : -1) < 0 && errno != EINTR &&
            errno != EAGAIN) {
            // The input cannot be watched at all: as good as gone.
            closed_ = true;
        }
    }
}

bool TerminalInput::remove_from(std::size_t first, Keystroke key) {
    if (first >= queue_.size()) return false;
    const auto from = queue_.begin() + static_cast<std::ptrdiff_t>(first);
    const auto kept_end = std::remove(from, queue_.end(), key);
    const bool removed = kept_end != queue_.end();
    queue_.erase(kept_end, queue_.end());
    return removed;
}

bool TerminalInput::take_stop() { return std::exchange(stop_asked_, false); }
bool TerminalInput::take_continue() { return std::exchange(continued_, false); }

bool TerminalInput::take_resize() {
    const bool resized = resized_;
    resized_ = false;
    resize_unreported_ = false;
    return resized;
}

// Reads only what poll says is there, so the read never blocks, whether or not the
// descriptor is non-blocking: its flags are shared with every process on the terminal, the
// shell's children among them, and are left as they are.
void TerminalInput::read_input() {
    std::array<char, 4096> buffer;
    std::vector<Keystroke> keys;
    while (!closed_ && !full()) {
        pollfd watched = {fd_, POLLIN, 0};
        const int ready = ::poll(&watched, 1, 0);
        if (ready < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (ready < 0 || (watched.revents & POLLNVAL) != 0) {
            closed_ = true;
            break;
        }
        if (ready == 0) break;
        const ssize_t count = ::read(fd_, buffer.data(), buffer.size());
        if (count > 0) {
            keys.clear();
            decoder_.feed({buffer.data(), static_cast<std::size_t>(count)}, keys);
            enqueue(keys);
            if (decoder_.pending()) {
                pending_since_ = Clock::now();
            } else {
                pending_since_.reset();
            }
            continue;
        }
        if (count < 0 && errno == EINTR) continue;
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        // End of file, or EIO once the terminal has hung up.
        closed_ = true;
    }
    if (closed_ && decoder_.pending()) {
        // Nothing more can follow: a lone ESC at the very end is still Esc.
        keys.clear();
        decoder_.expire(keys);
        enqueue(keys);
        pending_since_.reset();
    }
}

void TerminalInput::read_signals() {
    if (signal_fd_ < 0) return;
    signalfd_siginfo info;
    for (;;) {
        const ssize_t count = ::read(signal_fd_, &info, sizeof info);
        if (count == static_cast<ssize_t>(sizeof info)) {
            if (info.ssi_signo == SIGWINCH) {
                resized_ = true;
                resize_unreported_ = true;
            } else if (info.ssi_signo == SIGTSTP) {
                stop_asked_ = true;
            } else if (info.ssi_signo == SIGCONT) {
                continued_ = true;
            } else if (!ending_signal_) {
                ending_signal_ = static_cast<int>(info.ssi_signo);
            }
        } else if (count < 0 && errno == EINTR) {
            continue;
        } else {
            return;
        }
    }
}

void TerminalInput::expire_if_due(Clock::time_point now) {
    // While keys are left unread for want of room, the silence is the program's, not the
    // terminal's: nothing expires.
    if (!pending_since_ || now - *pending_since_ < decoder_.timeout() || full()) return;
    std::vector<Keystroke> keys;
    decoder_.expire(keys);
    enqueue(keys);
    pending_since_.reset();
}

void TerminalInput::enqueue(const std::vector<Keystroke>& keys) {
    queue_.insert(queue_.end(), keys.begin(), keys.end());
}

}  // namespace wup::platform
