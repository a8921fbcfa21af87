// The headless machine for tests: scripted keys, a virtual clock, an in-memory screen,
// and recorded beeps, console output, printer bytes and child launches. Files live in a
// host directory given by the test, seen through the same DOS file system as the terminal.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine.h"
#include "platform/test/recording_printer.h"

namespace wup::platform {

// Thrown when the program waits for a key and the script has none left: the run ends
// there and the test inspects the state.
struct ScriptEnded {};

struct RecordedTone {
    std::uint16_t divisor = 0;
    std::uint16_t ticks = 0;
    std::uint32_t at_tick = 0;
    friend bool operator==(const RecordedTone&, const RecordedTone&) = default;
};

struct RecordedLaunch {
    std::string program;
    std::string command_tail;
    std::vector<std::uint8_t> environment;
};

// A machine as a test wants it at the program's start. Bad settings (no drive C: root, an
// environment string that is empty or holds a NUL) throw std::invalid_argument.
struct TestMachineSetup {
    std::filesystem::path drive_c_root;       // required: a directory the test owns
    std::filesystem::path working_directory;  // defaults to the root
    std::filesystem::path state_directory;    // the user's state directory; none by default
    std::uint32_t conventional_kilobytes = 512;
    std::uint16_t ems_pages = 64;
    ProcessorClass processor = ProcessorClass::i386;
    std::uint8_t start_video_mode = 3;
    bool colour_display = true;
    std::string command_tail;  // the text after the length byte, without CR; clipped to 126 bytes
    std::vector<std::string> environment = {"COMSPEC=C:\\COMMAND.COM"};  // NAME=value strings
    BcdTime time{0x12, 0x00, 0x00};
    BcdDate date{0x19, 0x94, 0x01, 0x03};
    std::uint8_t printer_status = printer_status::ready;
};

class TestMachine final : public Machine {
public:
    explicit TestMachine(TestMachineSetup setup);

    // --- The key script. Keys are delivered one per wait_key. A key pushed with
    // type_ahead() already waits in the keyboard buffer (peek_key sees it); a key pushed
    // with press() is typed only when the program next waits for a key.
    void press(Keystroke key);
    void press(std::initializer_list<Keystroke> keys);
    // Printable ASCII with its US scan codes; bytes from 80h on with scan code 0, as typed on
    // the numeric pad with Alt. Control characters have no key here: std::invalid_argument.
    void type(std::string_view text);
    void type_ahead(Keystroke key);
    std::size_t keys_left() const { return script_.size(); }
    // Called each time the program waits for a key, before it is given one (also when the
    // script has none left): lets a test look at the program's state between any two keys.
    void on_wait_key(std::function<void()> hook) { wait_key_hook_ = std::move(hook); }
    // Called each time the program pauses on the clock, before the clock moves on: lets a
    // test look at what stands on the screen during a pause.
    void on_pause(std::function<void()> hook) { pause_hook_ = std::move(hook); }
    // Called each time a tone starts: the terminal shows the screen as it stands then, so a
    // test can look at what the user sees with the tone.
    void on_tone(std::function<void()> hook) { tone_hook_ = std::move(hook); }

    // --- What the program did.
    const std::vector<RecordedTone>& tones() const { return tones_; }
    const std::vector<std::uint8_t>& console() const { return console_; }
    std::string console_text() const { return std::string(console_.begin(), console_.end()); }
    const std::vector<std::uint8_t>& printed() const;  // bytes of every print job, in order
    int print_jobs() const;
    const std::vector<RecordedLaunch>& launches() const { return launches_; }
    // Called while a child "runs", to let a test play the child (it may draw on the screen).
    void on_execute(std::function<DosError(const RecordedLaunch&)> child) { child_ = std::move(child); }
    // Screens at every frame pause (box animation frames), when recording is on.
    void record_frames(bool on) { record_frames_ = on; }
    const std::vector<Video::ScreenMemory>& frames() const { return frames_; }
    std::size_t frame_pauses() const { return frame_pauses_; }

    // --- The screen, read by row and column. A position off the screen throws
    // std::out_of_range; text runs on into the next rows and stops at the end of the screen.
    std::string text(int row, int column, int length) const;  // characters as bytes
    std::uint8_t attribute(int row, int column) const;
    std::uint8_t character(int row, int column) const;

    // --- The session's end from outside. After the keys pressed so far, the host ends the
    // session: with `signal` (SIGHUP, SIGTERM, SIGQUIT) every wait from then on throws
    // HostEnded; with 0 (standard input ended) the waits for a key do, the pauses pass.
    void end_session(int signal = 0);
    // Lines written to the host's standard error, in order.
    const std::vector<std::string>& host_messages() const { return host_messages_; }
    // What a crash would write now, from the source the program keeps.
    std::vector<EmergencyCopy> copies_a_crash_would_write() const { return unsaved_work(); }
    // Shows `seen` the documents as the source hands them to a crash rescue.
    void look_at_unsaved_documents(const HeldDocumentSeen& seen) const { look_at_unsaved_work(seen); }

    // --- Settings a test may change while it runs.
    void set_time(BcdTime time) { time_ = time; }
    void set_date(BcdDate date) { date_ = date; }
    void set_printer_status(std::uint8_t status);
    void set_printer_fails(bool fails);
    void set_ems_device_name(std::optional<std::array<std::uint8_t, 8>> name) { Machine::set_ems_device_name(name); }
    void advance_ticks(std::uint32_t ticks) { now_ += ticks; }

    // --- Machine
    Keystroke wait_key() override;
    std::optional<Keystroke> peek_key() override;
    std::uint32_t ticks() override { return now_; }
    void frame_pause() override;
    BcdTime rtc_time() override { return time_; }
    BcdDate rtc_date() override { return date_; }
    void tone(std::uint16_t divisor, std::uint16_t ticks) override;
    DosError execute(std::string_view program, std::string_view command_tail) override;
    [[noreturn]] void terminate(int code) override;
    void console_write(std::span<const std::uint8_t> bytes) override;
    using Machine::console_write;
    void host_message(std::string_view line) override { host_messages_.emplace_back(line); }

protected:
    void sleep_until_tick(std::uint32_t tick) override;

private:
    struct ScriptedKey {
        Keystroke key;
        bool waiting;  // already in the keyboard buffer
        std::optional<int> session_end = std::nullopt;  // not a key: the host ends the session here
    };
    // Throws HostEnded when the session has ended and `wait` is one it ends.
    enum class Wait { key, peek, pause };
    void check_session(Wait wait) const;

    TestMachine(const TestMachineSetup& setup, std::unique_ptr<RecordingPrinter> printer);
    TestMachine(const TestMachineSetup& setup, RecordingPrinter* printer, std::unique_ptr<PrinterDevice> owner);

    std::deque<ScriptedKey> script_;
    std::function<void()> wait_key_hook_;
    std::function<void()> pause_hook_;
    std::function<void()> tone_hook_;
    std::uint32_t now_ = 0;
    BcdTime time_;
    BcdDate date_;
    std::vector<RecordedTone> tones_;
    std::vector<std::uint8_t> console_;
    std::vector<RecordedLaunch> launches_;
    std::function<DosError(const RecordedLaunch&)> child_;
    bool record_frames_ = false;
    std::vector<Video::ScreenMemory> frames_;
    std::size_t frame_pauses_ = 0;
    RecordingPrinter* printer_;
    std::vector<std::string> host_messages_;
};

}  // namespace wup::platform
