// What is left to do when the program crashes (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT,
// SIGSYS, SIGTRAP): give the terminal back and write the emergency copies made ready at the
// last wait for a key. The handler makes only async-signal-safe calls on what was prepared
// beforehand, says on standard error what went where, and ends the program with code 1, as
// every end that the user did not choose does; the line on standard error names the signal.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <termios.h>

namespace wup::platform {

class CrashRescue {
public:
    // A copy kept ready: what it holds for the message ("NOTES.TXT"), the places to try in
    // order, and the bytes.
    struct Copy {
        std::string what;
        std::vector<std::filesystem::path> places;
        std::vector<std::uint8_t> bytes;
    };

    // Installs the handlers. `tty_modes`: the modes the terminal is given back, or none.
    // One rescue is armed at a time; a second one made meanwhile does nothing.
    explicit CrashRescue(const termios* tty_modes);
    ~CrashRescue();  // the handlers found at the start come back
    CrashRescue(const CrashRescue&) = delete;
    CrashRescue& operator=(const CrashRescue&) = delete;

    // Replaces the copies kept ready; none: nothing is unsaved.
    void keep(std::vector<Copy> copies);
    // The bytes that leave the edit screen, sent only while `shown`.
    void set_screen(const std::string& leaving_bytes, bool shown);

    struct Plan;  // what the handler works from

private:
    std::unique_ptr<Plan> plan_;
    bool armed_ = false;
};

}  // namespace wup::platform
