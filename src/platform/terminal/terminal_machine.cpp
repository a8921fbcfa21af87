#include "platform/terminal/terminal_machine.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include <signal.h>
#include <unistd.h>

#include "platform/terminal/child_process.h"
#include "platform/terminal/command_line.h"
#include "platform/terminal/console_output.h"
#include "platform/terminal/crash_rescue.h"
#include "platform/terminal/environment_block.h"
#include "platform/terminal/host_clock.h"
#include "platform/terminal/host_shell.h"
#include "platform/terminal/ignored_signals.h"
#include "platform/terminal/keys_terminal.h"
#include "platform/terminal/screen_view.h"
#include "platform/terminal/settings.h"
#include "platform/terminal/small_terminal_notice.h"
#include "platform/terminal/spooler_printer.h"
#include "platform/terminal/terminal_description.h"
#include "platform/terminal/terminal_hand_over.h"
#include "platform/terminal/terminal_input.h"
#include "platform/terminal/terminal_screen.h"
#include "platform/terminal/tick_reading.h"

namespace wup::platform {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

#ifdef WUP_DATA_DIR_FROM_PROGRAM
constexpr const char* data_directory_from_program = WUP_DATA_DIR_FROM_PROGRAM;
#else
constexpr const char* data_directory_from_program = "../share/wup";
#endif
#ifdef WUP_INSTALLED_DATA_DIR
constexpr const char* installed_data_directory = WUP_INSTALLED_DATA_DIR;
#else
constexpr const char* installed_data_directory = "/usr/local/share/wup";
#endif
constexpr const char* help_file_name = "wup.hlp";

// A box animation frame stays on the screen this long.
constexpr std::chrono::milliseconds frame_pause_length{12};
// Warnings about the settings stay on the normal screen at least this long before the edit
// screen covers it, long enough to be read; they come again when the program ends.
constexpr std::chrono::seconds warning_reading_time{3};
// What Ctrl+C sends: the way out of a terminal too small for the edit screen.
constexpr std::uint8_t end_of_text = 0x03;
// How often a terminal too small to show the screen is looked at again when the input
// cannot wake the machine (every key slot taken).
constexpr std::chrono::milliseconds small_terminal_recheck{100};

void write_to(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;  // nowhere left to say it
        text.remove_prefix(static_cast<std::size_t>(written));
    }
}

std::optional<std::string> value_of(const std::vector<std::string>& environment, std::string_view name) {
    for (const std::string& entry : environment) {
        if (entry.size() > name.size() && entry.compare(0, name.size(), name) == 0 && entry[name.size()] == '=') {
            return entry.substr(name.size() + 1);
        }
    }
    return std::nullopt;
}

bool has_help_file(const fs::path& directory) {
    std::error_code error;
    return !directory.empty() && fs::is_regular_file(directory / help_file_name, error);
}

// The directory of the running program, wherever it was installed or built.
fs::path program_directory() {
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : program.parent_path();
}

// The directory the help viewer is sent to when the host names none: the data directory
// beside the program (bin/../share/wup, or the build tree's share/wup beside src/), else
// the one the build was configured to install into.
fs::path help_directory() {
    const fs::path from_program = program_directory();
    const fs::path beside =
        from_program.empty() ? fs::path() : (from_program / data_directory_from_program).lexically_normal();
    if (has_help_file(beside)) return beside;
    if (has_help_file(installed_data_directory)) return installed_data_directory;
    return beside.empty() ? fs::path(installed_data_directory) : beside;
}

// The host file a DOS program path names. A path that lies outside drive C: is passed on as
// the host path it is (COMSPEC=/bin/sh with drive C: elsewhere).
std::optional<fs::path> host_program(const DosFileSystem& dos, std::string_view program) {
    std::error_code error;
    if (const auto host = dos.host_path(program); host && fs::exists(*host, error)) return host;
    if (!program.empty() && program.front() == '/' && fs::exists(fs::path(program), error)) return fs::path(program);
    return std::nullopt;
}

}  // namespace

// What the machine is built from, read before the base class exists.
struct TerminalStart {
    std::vector<std::string> arguments;
    std::vector<std::string> environment;
    std::vector<std::string> warnings;
    fs::path working_directory;
    MachineSetup setup;
    std::unique_ptr<PrinterDevice> printer;
};

namespace {

TerminalStart make_start(const std::vector<std::string>& arguments, const std::vector<std::string>& environment) {
    // Before anything reads the tty's modes or waits for a key on standard input.
    if (const auto no_keys = take_keys_from_terminal(STDIN_FILENO)) {
        write_to(STDERR_FILENO, *no_keys + "\n");
        throw ProcessExit{1};
    }
    // The terminal's character set, and with it the glyphs, come from the user's locale.
    std::setlocale(LC_ALL, "");

    SettingsReading reading = read_settings(environment);
    TerminalStart start;
    start.arguments = arguments;
    start.environment = environment;
    start.warnings = std::move(reading.warnings);

    std::error_code error;
    fs::path drive_c = fs::canonical(reading.settings.drive_c, error);
    if (error || !fs::is_directory(drive_c, error)) {
        start.warnings.push_back("wup: WUP_DRIVE_C=\"" + quoted_value(reading.settings.drive_c.native()) +
                                 "\" is not a directory; using /");
        drive_c = "/";
    }
    start.working_directory = fs::current_path(error);
    if (error) start.working_directory = drive_c;

    start.setup.drive_c_root = drive_c;
    start.setup.working_directory = start.working_directory;
    start.setup.state_directory = reading.settings.state_directory;
    start.setup.conventional_kilobytes = reading.settings.conventional_kilobytes;
    start.setup.ems_pages = reading.settings.ems_pages;
    start.setup.processor = ProcessorClass::i386;
    start.printer = std::make_unique<SpoolerPrinter>(reading.settings.printer, environment);
    return start;
}

}  // namespace

struct TerminalMachine::Session {
    Session()
        : screen(terminfo.description()),
          input(STDIN_FILENO, KeyDecoder(terminfo.description().keys, screen.utf8())),
          console([](std::string_view text) { write_to(STDOUT_FILENO, text); }, screen.utf8(),
                  ::isatty(STDOUT_FILENO) == 1) {}

    IgnoredSignals ignored;
    TtyModes tty;
    CrashRescue rescue{tty.modes()};
    HostClock clock;
    TickReading tick_reading{clock};
    TerminfoEntry terminfo;
    TerminalScreen screen;
    TerminalInput input;
    ConsoleOutput console;
    Video::ScreenMemory memory_at_start{};
    CursorPosition cursor_at_start;
    bool drawn = false;
    bool taken_over = false;  // the edit screen (or a too-small terminal's notice) was shown
    std::vector<std::string> warnings;  // about the settings, written at the start
    Clock::time_point warned_at;
    std::vector<std::string> held_messages;  // for standard error once the edit screen is gone
    // The tick at which the last burst of tones would end on a PC's speaker.
    std::optional<std::uint32_t> burst_end;
    // Ctrl+C from the notice of a terminal too small for the edit screen could not keep a
    // copy of the unsaved changes: what it wrote of them. The next Ctrl+C leaves without.
    std::optional<std::vector<std::string>> copy_failure;
    // Where each document's emergency copy may go, by DOS name and host file: worked out once,
    // not at every key. The last one found comes first, so a key finds its documents at once.
    struct CopyPlaces {
        std::string dos_name;
        std::string host_file;
        std::vector<fs::path> places;
    };
    std::vector<CopyPlaces> copy_places;
    // The host's SHELL when COMSPEC names it by the stand-in; empty otherwise.
    fs::path shell_behind_stand_in;

    // Takes what the terminal has sent (its keys wait in the input's queue), and tells the
    // screen of resizes. A signal that ends the session ends every wait.
    void take_input() {
        input.poll();
        take_events();
    }
    void take_events() {
        // After a wait or a look at the terminal the clock is read anew.
        tick_reading.forget();
        if (const auto signal = input.ending_signal()) throw HostEnded{*signal};
        if (input.take_resize()) screen.resized();
        if (input.take_stop()) stop_for_the_shell();
        if (input.take_continue()) take_terminal_back();
    }

    // SIGTSTP from outside: the terminal goes back to the shell as it was found, then the
    // program stops until the shell's fg continues it.
    void stop_for_the_shell() {
        rescue.set_screen(screen.leaving_bytes(), false);
        screen.suspend();
        tty.give_back();
        ::kill(::getpid(), SIGSTOP);
    }

    // Continued after any stop (the one above, or SIGSTOP's, which cannot be caught): the
    // shell had the terminal meanwhile, with its own modes and lines. Continued in the
    // background, setting the modes stops the program again until fg.
    void take_terminal_back() {
        tty.take_keys();
        // A screen shown is taken anew; one handed over for the stop above comes back (and
        // before the first show there is none).
        if (screen.active()) screen.taken_back();
        else screen.resume();
        rescue.set_screen(screen.leaving_bytes(), screen.active());
    }

    // Sleeps until a key comes, the terminal is resized or `deadline` passes; the keys
    // typed ahead before do not end it.
    void await(std::optional<Clock::time_point> deadline) {
        take_events();
        if (input.closed() || input.full()) {
            // Only the clock can end this wait.
            std::this_thread::sleep_until(deadline ? *deadline : Clock::now() + small_terminal_recheck);
            take_input();
            return;
        }
        input.wait(deadline);
        take_events();
    }

    // The program has drawn once it wrote screen memory or placed the cursor; before that
    // the normal screen stays, with what was written to the console on it.
    bool has_drawn(const Video& video) {
        if (!drawn) {
            const auto memory = video.memory();
            drawn = !std::equal(memory.begin(), memory.end(), memory_at_start.begin()) ||
                    video.cursor_position() != cursor_at_start;
        }
        return drawn;
    }

    void restore() {
        // The session is over: a crash from here on has nothing left to keep.
        rescue.keep({});
        rescue.set_screen(screen.leaving_bytes(), false);
        if (screen.active()) screen.suspend();
        tty.give_back();
        console.release();
        if (taken_over) {
            for (const std::string& warning : warnings) write_to(STDERR_FILENO, warning + "\n");
        }
        warnings.clear();
        for (const std::string& message : held_messages) write_to(STDERR_FILENO, message + "\n");
        held_messages.clear();
    }

    [[noreturn]] void end(int code, std::string_view message) {
        restore();
        write_to(STDERR_FILENO, message);
        throw ProcessExit{code};
    }
};

TerminalMachine::TerminalMachine(const std::vector<std::string>& arguments,
                                 const std::vector<std::string>& environment)
    : TerminalMachine(make_start(arguments, environment)) {}

TerminalMachine::TerminalMachine(TerminalStart start)
    : Machine(start.setup, std::move(start.printer)), session_(std::make_unique<Session>()) {
    Session& session = *session_;
    video().set_colour_display(session.screen.shows_colour());
    std::copy(video().memory().begin(), video().memory().end(), session.memory_at_start.begin());
    session.cursor_at_start = video().cursor_position();

    psp_.command_tail = build_command_tail(start.arguments, [&](const std::string& argument) {
        return dos_name_of_argument(argument, start.working_directory, dos());
    });

    // Added values are host paths: the program sees them under their DOS names.
    const auto as_dos = [&](const fs::path& host) { return dos().dos_name(host).value_or(host.string()); };
    HostShell shell = host_shell(value_of(start.environment, "SHELL").value_or(""), as_dos);
    if (!value_of(start.environment, "COMSPEC")) session.shell_behind_stand_in = std::move(shell.program);
    const EnvironmentBlock block = build_environment_block(
        start.environment, {{"COMSPEC", std::move(shell.comspec)}, {"WUPHLP", as_dos(help_directory())}});
    psp_.environment = block.bytes;
    if (block.left_out > 0) {
        start.warnings.push_back("wup: the environment is larger than DOS's 32 KB; " +
                                 std::to_string(block.left_out) + " variables were left out of it");
    }
    for (const std::string& warning : start.warnings) write_to(STDERR_FILENO, warning + "\n");
    session.warnings = std::move(start.warnings);
    session.warned_at = Clock::now();

    // Without its terminal's description nothing can be shown: said here, by name, rather
    // than as a display that cannot show colours.
    if (!session.screen.knows_terminal()) {
        const std::string term = value_of(start.environment, "TERM").value_or("");
        write_to(STDERR_FILENO, term.empty() ? "wup: unknown terminal type (TERM is not set)\n"
                                             : "wup: unknown terminal type \"" + quoted_value(term) + "\"\n");
        throw ProcessExit{1};
    }
    // Keys typed while the banner or the warnings stand wait for the editor, as typed: not
    // echoed on the shell's screen, and Ctrl+D or Ctrl+C is a key, not the end of the input.
    session.tty.take_keys();
}

TerminalMachine::~TerminalMachine() {
    try {
        restore_terminal();
    } catch (...) {
        // Nothing can be reported on the way out.
    }
}

// A key already queued is taken without reading the terminal, but for a look now and then
// that hears a signal or a resize while a long paste is typed.
Keystroke TerminalMachine::wait_key() {
    Session& session = *session_;
    for (;;) {
        if (session.input.poll_if_due()) session.take_events();
        if (const auto key = session.input.pop()) return *key;
        // The terminal went away: no key will ever come.
        if (session.input.closed()) throw HostEnded{0};
        bring_up_to_date();
        if (session.input.queued() > 0) continue;  // typed while the terminal was too small
        keep_ready_for_crash();
        session.await(std::nullopt);
    }
}

// A key already queued is the one that waits: the terminal is read only when none is, so
// that a paste's keys, looked at before each is taken, cost no more reads than taking them.
std::optional<Keystroke> TerminalMachine::peek_key() {
    Session& session = *session_;
    if (const auto queued = session.input.front()) return queued;
    session.take_input();
    return session.input.front();
}

std::uint32_t TerminalMachine::ticks() { return session_->tick_reading.ticks(); }

void TerminalMachine::sleep_until_tick(std::uint32_t tick) {
    Session& session = *session_;
    for (;;) {
        session.take_input();
        bring_up_to_date();
        if (static_cast<std::int32_t>(session.clock.ticks() - tick) >= 0) return;
        session.await(session.clock.time_of(tick));
    }
}

void TerminalMachine::frame_pause() {
    Session& session = *session_;
    session.take_input();
    bring_up_to_date();
    const Clock::time_point deadline = Clock::now() + frame_pause_length;
    while (Clock::now() < deadline) session.await(deadline);
}

BcdTime TerminalMachine::rtc_time() { return bcd_time(local_now()); }
BcdDate TerminalMachine::rtc_date() { return bcd_date(local_now()); }

// The terminal's bell has no length: a tone's length is only a wait, and it is cut short by
// a key (typed ahead, repeated or pasted), so that keys never wait for tones. A tone that
// starts before the one before it would have ended belongs to the same burst, which rings
// the bell once.
void TerminalMachine::tone(std::uint16_t, std::uint16_t duration) {
    Session& session = *session_;
    session.take_input();
    const std::uint32_t start = ticks();
    const std::uint32_t end = start + duration + 1;  // as wait_ticks(start, duration) would end
    const bool in_burst = session.burst_end && static_cast<std::int32_t>(start - *session.burst_end) <= 0;
    session.burst_end = in_burst && static_cast<std::int32_t>(*session.burst_end - end) > 0 ? *session.burst_end : end;
    if (!in_burst) {
        // The bell goes with what is on the screen at that moment.
        bring_up_to_date();
        session.screen.bell();
    }
    while (session.input.queued() == 0 && static_cast<std::int32_t>(session.clock.ticks() - end) < 0) {
        bring_up_to_date();
        session.await(session.clock.time_of(end));
    }
}

DosError TerminalMachine::execute(std::string_view program, std::string_view command_tail) {
    const bool stand_in = !session_->shell_behind_stand_in.empty() && program == shell_stand_in;
    const auto host = stand_in ? std::optional(session_->shell_behind_stand_in) : host_program(dos(), program);
    if (!host) return DosError::file_not_found;
    const ChildProgram child{*host, command_tail_words(command_tail), environment_entries(psp().environment)};
    DosError result;
    {
        session_->rescue.set_screen(session_->screen.leaving_bytes(), false);
        const TerminalHandOver hand_over(session_->screen, session_->tty);
        result = run_child_program(child);
    }
    session_->rescue.set_screen(session_->screen.leaving_bytes(), session_->screen.active());
    session_->take_input();
    return result;
}

void TerminalMachine::terminate(int code) { session_->end(code, ""); }

void TerminalMachine::console_write(std::span<const std::uint8_t> bytes) {
    Session& session = *session_;
    if (!session.screen.active()) {
        session.console.write(bytes);
        return;
    }
    // On the edit screen a BEL still rings; the rest is for the normal screen, afterwards.
    constexpr std::uint8_t bel = 0x07;
    while (!bytes.empty()) {
        const auto text_end = std::find(bytes.begin(), bytes.end(), bel);
        session.console.hold(bytes.first(static_cast<std::size_t>(text_end - bytes.begin())));
        if (text_end == bytes.end()) break;
        session.screen.bell();
        bytes = bytes.subspan(static_cast<std::size_t>(text_end - bytes.begin()) + 1);
    }
}

void TerminalMachine::host_message(std::string_view line) {
    Session& session = *session_;
    if (session.screen.active()) {
        session.held_messages.emplace_back(line);
        return;
    }
    write_to(STDERR_FILENO, std::string(line) + "\n");
}

void TerminalMachine::bring_up_to_date() {
    Session& session = *session_;
    if (!session.has_drawn(video())) return;
    if (!session.taken_over) {
        // The warnings are read before the edit screen covers them; keys typed meanwhile wait.
        if (!session.warnings.empty()) {
            const Clock::time_point read_by = session.warned_at + warning_reading_time;
            while (Clock::now() < read_by) session.await(read_by);
        }
        session.taken_over = true;
    }
    std::optional<SmallTerminalExit> way_out;
    while (!session.screen.show(video())) {
        if (screen_fit(session.screen.size()) != ScreenFit::too_small) {
            session.end(1, "wup: this terminal cannot show the edit screen (is TERM right?)\n");
        }
        // Too small: its notice is shown; wait for it to grow, keeping the keys, unless
        // Ctrl+C comes.
        if (!way_out) {
            way_out = session.copy_failure       ? SmallTerminalExit::leaves_without_copy
                      : unsaved_work().empty() ? SmallTerminalExit::leaves
                                               : SmallTerminalExit::keeps_a_copy;
        }
        session.screen.show_notice(small_terminal_notice(session.screen.size(), way_out.value()));
        session.rescue.set_screen(session.screen.leaving_bytes(), session.screen.active());
        if (session.input.closed()) throw HostEnded{0};
        const std::size_t typed_before = session.input.queued();
        session.await(std::nullopt);
        // A Ctrl+C typed to the notice is the notice's, not the editor's.
        if (session.input.remove_from(typed_before, KeyDecoder::keystroke_for_byte(end_of_text))) {
            leave_small_terminal();
            way_out.reset();
        }
    }
    session.copy_failure.reset();
    session.rescue.set_screen(session.screen.leaving_bytes(), session.screen.active());
}

void TerminalMachine::leave_small_terminal() {
    Session& session = *session_;
    constexpr std::string_view cause = "left with Ctrl+C from a terminal too small for the edit screen";
    std::vector<std::string>& held = session.held_messages;
    if (session.copy_failure) {
        held.insert(held.end(), session.copy_failure->begin(), session.copy_failure->end());
        session.end(1, "");
    }
    const std::vector<EmergencyCopy> copies = unsaved_work();
    if (copies.empty()) {
        held.push_back(nothing_unsaved_line(cause));
        session.end(0, "");
    }
    std::vector<std::string> report;
    bool all_kept = true;
    for (const EmergencyCopy& copy : copies) {
        const auto written = write_emergency_copy(copy);
        all_kept = all_kept && written.has_value();
        report.push_back(copy_report_line(cause, copy, written.value_or(fs::path())));
    }
    if (!all_kept) {
        // Leaving now would lose them: the notice says so, and the next Ctrl+C leaves.
        session.copy_failure = std::move(report);
        return;
    }
    held.insert(held.end(), report.begin(), report.end());
    session.end(1, "");
}

void TerminalMachine::keep_ready_for_crash() {
    Session& session = *session_;
    session.rescue.start_copies();
    look_at_unsaved_work([&](const HeldDocument& document) {
        std::vector<Session::CopyPlaces>& known = session.copy_places;
        auto found = std::find_if(known.begin(), known.end(), [&](const Session::CopyPlaces& places) {
            return places.dos_name == document.dos_name && places.host_file == document.host_file;
        });
        if (found == known.end()) {
            known.push_back({std::string(document.dos_name), std::string(document.host_file),
                             emergency_copy_places(dos(), working_directory(), document.dos_name,
                                                   fs::path(document.host_file))});
            found = known.end() - 1;
        }
        if (found != known.begin()) std::rotate(known.begin(), found, found + 1);
        const std::string_view what = document.dos_name.empty() ? copy_report::new_document : document.dos_name;
        // The text is good only while it is shown: it is copied now.
        session.rescue.add_copy(what, known.front().places, document.held, document.encoding);
    });
    session.rescue.make_copies_current();
}

void TerminalMachine::restore_terminal() { session_->restore(); }

}  // namespace wup::platform
