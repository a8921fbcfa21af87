// How often a host file was opened and read, as the kernel reports it (inotify): a test sees
// what the editor did to the file without the editor or the machine having to count.
#pragma once

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <ostream>

namespace wup::test_support {

struct AccessCounts {
    int opens = 0;
    int reads = 0;  // reads that gave bytes; the one that finds the end gives none
    friend bool operator==(const AccessCounts&, const AccessCounts&) = default;
    friend std::ostream& operator<<(std::ostream& out, const AccessCounts& counts) {
        return out << counts.opens << " opens, " << counts.reads << " reads";
    }
};

// Watches one existing file from its construction on.
class FileAccesses {
public:
    explicit FileAccesses(const std::filesystem::path& file) : watcher_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        EXPECT_GE(watcher_, 0) << "inotify_init1";
        EXPECT_GE(inotify_add_watch(watcher_, file.c_str(), IN_OPEN | IN_ACCESS), 0) << file;
    }
    ~FileAccesses() {
        if (watcher_ >= 0) close(watcher_);
    }
    FileAccesses(const FileAccesses&) = delete;
    FileAccesses& operator=(const FileAccesses&) = delete;

    // Everything since the watch began.
    AccessCounts counts() {
        alignas(inotify_event) std::array<char, 4096> events;
        for (;;) {
            const ssize_t got = read(watcher_, events.data(), events.size());
            if (got <= 0) {
                EXPECT_TRUE(got < 0 && errno == EAGAIN) << "reading the file's events";
                return counts_;
            }
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(events.data() + at);
                if (event->mask & IN_OPEN) ++counts_.opens;
                if (event->mask & IN_ACCESS) ++counts_.reads;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    }

private:
    int watcher_;
    AccessCounts counts_;
};

}  // namespace wup::test_support
