// A scenario run in a forked child, for what must not touch the test's own process: another
// user's identity, a file size limit. The scenario returns what the test checks: a failed
// check inside the child would not be seen.
#pragma once

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstddef>
#include <string>
#include <type_traits>

namespace wup::test_support {

namespace detail {

inline bool write_all(int fd, const void* data, std::size_t size) {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t put = ::write(fd, bytes, size);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        bytes += put;
        size -= static_cast<std::size_t>(put);
    }
    return true;
}

inline bool read_all(int fd, void* data, std::size_t size) {
    char* bytes = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t got = ::read(fd, bytes, size);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        bytes += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

}  // namespace detail

// Runs `scenario` in a child once `prepare` has succeeded there, and gives back what it
// returned, which must be trivially copyable: it comes back through a pipe. A child that
// could not prepare, or died, fails the test with `failure`.
template <class Prepare, class Scenario>
auto run_in_child(Prepare prepare, Scenario scenario, const std::string& failure) -> decltype(scenario()) {
    using Outcome = decltype(scenario());
    static_assert(std::is_trivially_copyable_v<Outcome>);
    int ends[2];
    if (pipe(ends) != 0) {
        ADD_FAILURE() << "no pipe to the child";
        return {};
    }
    const pid_t child = fork();
    if (child == 0) {
        ::close(ends[0]);
        Outcome outcome{};
        bool ran = false;
        if (prepare()) {
            try {
                outcome = scenario();
                ran = true;
            } catch (...) {
            }
        }
        const bool sent = detail::write_all(ends[1], &ran, sizeof ran) && detail::write_all(ends[1], &outcome, sizeof outcome);
        _exit(sent ? 0 : 1);
    }
    ::close(ends[1]);
    Outcome outcome{};
    bool ran = false;
    const bool received = child > 0 && detail::read_all(ends[0], &ran, sizeof ran) &&
                          detail::read_all(ends[0], &outcome, sizeof outcome);
    ::close(ends[0]);
    int status = 0;
    if (child > 0) waitpid(child, &status, 0);
    EXPECT_TRUE(received && ran) << failure;
    return outcome;
}

}  // namespace wup::test_support
