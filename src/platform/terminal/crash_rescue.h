// What is left to do when the program crashes (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT,
// SIGSYS, SIGTRAP): give the terminal back and write the emergency copies made ready at the
// last wait for a key. The handler makes only async-signal-safe calls on what was prepared
// beforehand, says on standard error what went where, and ends the program with code 1, as
// every end that the user did not choose does; the line on standard error names the signal.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <termios.h>

#include "platform/emergency_copy.h"

namespace wup::platform {

class CrashRescue {
public:
    // A copy to keep ready: what it holds for the message ("NOTES.TXT"), the places to try
    // in order, the document's text as the store holds it, and how a file holds that text.
    // keep() copies the text as it is; the crash turns it into the file's bytes.
    struct Copy {
        std::string_view what;
        std::vector<std::filesystem::path> places;
        std::span<const std::uint8_t> held;
        FileEncoding encoding;
    };

    // Installs the handlers. `tty_modes`: the modes the terminal is given back, or none.
    // One rescue is armed at a time; a second one made meanwhile does nothing.
    explicit CrashRescue(const termios* tty_modes);
    ~CrashRescue();  // the handlers found at the start come back
    CrashRescue(const CrashRescue&) = delete;
    CrashRescue& operator=(const CrashRescue&) = delete;

    // Replaces the copies kept ready; none: nothing is unsaved. The memory they need is
    // taken here, kept for the next time, and never by the crash.
    void keep(const std::vector<Copy>& copies);
    // The same, one copy at a time: the copies added after start_copies() are the ones a
    // crash writes once make_copies_current() is called; until then, the ones before. Each
    // copy's text is copied as add_copy() is called.
    void start_copies();
    void add_copy(const Copy& copy);
    void add_copy(std::string_view what, std::span<const std::filesystem::path> places,
                  std::span<const std::uint8_t> held, FileEncoding encoding);
    void make_copies_current();
    // The bytes that leave the edit screen, sent only while `shown`.
    void set_screen(const std::string& leaving_bytes, bool shown);

    struct Plan;  // what the handler works from

private:
    std::unique_ptr<Plan> plan_;
    bool armed_ = false;
};

}  // namespace wup::platform
