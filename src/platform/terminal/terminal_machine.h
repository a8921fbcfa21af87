// The real program's machine: a Linux terminal, the host's files, shell and print spooler.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/machine.h"

namespace wup::platform {

// The edit screen appears on the terminal's alternate screen once the program has drawn
// (written screen memory or placed the cursor); until then console output goes straight to
// the normal screen. Every wait brings the terminal up to date first, and keys typed
// meanwhile wait in order. When standard input ends, the next wait for a key throws
// HostEnded{0}; after a signal that ends the session (SIGHUP, SIGTERM and the like) every
// wait throws HostEnded with the signal. SIGPIPE and SIGXFSZ are ignored while it lives.
// Whenever it waits for a key, the machine keeps the program's unsaved work ready for a
// crash (CrashRescue).
class TerminalMachine final : public Machine {
public:
    // `arguments` are the command line's words after the program name; `environment` the
    // host's NAME=value strings. Reads the WUP_* settings from the environment and writes a
    // warning to standard error for each value it cannot use; the warnings stay on the
    // normal screen for three seconds at least before the edit screen covers it, and are
    // written again when the program ends. Ends the program with code 1 (ProcessExit) when
    // TERM names no terminal that terminfo knows, or none at all.
    TerminalMachine(const std::vector<std::string>& arguments, const std::vector<std::string>& environment);
    ~TerminalMachine() override;

    Keystroke wait_key() override;
    std::optional<Keystroke> peek_key() override;
    std::uint32_t ticks() override;
    void frame_pause() override;
    BcdTime rtc_time() override;
    BcdDate rtc_date() override;
    void tone(std::uint16_t divisor, std::uint16_t ticks) override;
    DosError execute(std::string_view program, std::string_view command_tail) override;
    [[noreturn]] void terminate(int code) override;
    void console_write(std::span<const std::uint8_t> bytes) override;
    using Machine::console_write;
    void host_message(std::string_view line) override;

    // Gives the terminal back and writes what the console held while the edit screen was
    // shown; called by terminate and by the program's entry on the way out. Calling it
    // again does no harm.
    void restore_terminal();

protected:
    void sleep_until_tick(std::uint32_t tick) override;

private:
    // The terminal session the machine runs: the host's devices it drives (tty, screen,
    // input, console, clock, crash rescue) and what it keeps between calls.
    struct Session;
    explicit TerminalMachine(struct TerminalStart start);
    // Shows the screen as it is now; in a terminal too small for it, waits for it to grow
    // (or for Ctrl+C) with a notice.
    void bring_up_to_date();
    // Ctrl+C from that notice: the unsaved changes are kept in their emergency copies, then
    // the program ends. Returns when a copy could not be written.
    void leave_small_terminal();
    void keep_ready_for_crash();
    std::unique_ptr<Session> session_;
};

}  // namespace wup::platform
