/*
 * Runs the program against scripted input and records what it does, so that a test needs no
 * terminal or printer. The test queues keys and session ends in script_; wait_key takes keys from
 * the front, while peeks and pauses only look there. Time is the counter now_, which
 * sleep_until_tick and tone move on without waiting. The program's end, the session's end and an
 * exhausted script all reach the test as exceptions.
 */
#include "platform/test/test_machine.h"

#include <algorithm>
#include <stdexcept>

#include "platform/control_characters.h"
#include "platform/keyboard_layout.h"

namespace wup::platform {

namespace {

// The 128 bytes less the count in front and the carriage return behind, which at full length lands
// on the last byte, index 127.
constexpr std::size_t max_command_tail = 126;

MachineSetup machine_setup(const TestMachineSetup& setup) {
    // Without a root of its own a test would see the files of whatever directory it ran in.
    if (setup.drive_c_root.empty()) throw std::invalid_argument("TestMachineSetup: drive_c_root is required");
    MachineSetup machine;
    machine.drive_c_root = setup.drive_c_root;
    machine.working_directory = setup.working_directory.empty() ? setup.drive_c_root : setup.working_directory;
    machine.state_directory = setup.state_directory;
    machine.conventional_kilobytes = setup.conventional_kilobytes;
    machine.ems_pages = setup.ems_pages;
    machine.processor = setup.processor;
    return machine;
}

// The count leaves out the carriage return: "A.TXT" gives 5, the five characters and the return at
// index 6, then zeros. Longer text is cut at 126 without an error.
std::array<std::uint8_t, 128> command_tail_bytes(std::string_view text) {
    std::array<std::uint8_t, 128> tail{};
    const std::size_t length = std::min(text.size(), max_command_tail);
    tail[0] = static_cast<std::uint8_t>(length);
    std::copy_n(text.begin(), length, tail.begin() + 1);
    tail[length + 1] = carriage_return;
    return tail;
}

// Each string is followed by a zero byte and the list by one more: A=1 and B=2 make nine bytes.
std::vector<std::uint8_t> environment_block(const std::vector<std::string>& strings) {
    std::vector<std::uint8_t> block;
    for (const std::string& variable : strings) {
        // Either would end the block early and hide the strings after it.
        if (variable.empty() || variable.find('\0') != std::string::npos) {
            throw std::invalid_argument("TestMachineSetup: environment strings must be non-empty and hold no NUL");
        }
        block.insert(block.end(), variable.begin(), variable.end());
        block.push_back(0);
    }
    block.push_back(0);
    // Even an empty environment ends in two zero bytes, which is what a search of the block
    // stops at.
    if (block.size() == 1) block.push_back(0);
    return block;
}

// Counts cells, not bytes: each cell is a character byte and then its attribute byte, so callers
// double the index. Row 1, column 2 is cell 82, bytes 164 and 165.
std::size_t screen_index(int row, int column) {
    if (row < 0 || row >= screen_rows || column < 0 || column >= screen_columns) {
        throw std::out_of_range("TestMachine: screen position off the screen");
    }
    return static_cast<std::size_t>(row) * screen_columns + static_cast<std::size_t>(column);
}

}  // namespace

TestMachine::TestMachine(TestMachineSetup setup)
    : TestMachine(setup, std::make_unique<RecordingPrinter>(setup.printer_status)) {}

// Braces: the printer's address is taken before the base takes ownership of it.
TestMachine::TestMachine(const TestMachineSetup& setup, std::unique_ptr<RecordingPrinter> printer)
    : TestMachine{setup, printer.get(), std::move(printer)} {}

// `printer` and `owner` are the same object: the base takes it over, and printer_ reaches its
// recordings without owning it.
TestMachine::TestMachine(const TestMachineSetup& setup, RecordingPrinter* printer,
                         std::unique_ptr<PrinterDevice> owner)
    : Machine(machine_setup(setup), std::move(owner)), time_(setup.time), date_(setup.date), printer_(printer) {
    video().set_mode(setup.start_video_mode);
    video().set_colour_display(setup.colour_display);
    psp_.command_tail = command_tail_bytes(setup.command_tail);
    psp_.environment = environment_block(setup.environment);
}

// Not waiting: peek_key does not report such a key, which arrives only when wait_key asks for one.
void TestMachine::press(Keystroke key) { script_.push_back({key, false}); }

void TestMachine::press(std::initializer_list<Keystroke> keys) {
    for (Keystroke key : keys) press(key);
}

void TestMachine::type(std::string_view text) {
    // Every character is checked first, so that a refused text presses none of its keys.
    std::vector<Keystroke> keys;
    for (char c : text) {
        // Where char is signed, a code such as 0x84 would be negative and miss the test for 0x80
        // and above.
        const auto character = static_cast<std::uint8_t>(c);
        const Keystroke key = character >= 0x80 ? make_keystroke(0, character) : keystroke_for(character);
        if (key == 0) throw std::invalid_argument("TestMachine::type: a control character has no key; use press");
        keys.push_back(key);
    }
    for (Keystroke key : keys) press(key);
}

// With A typed ahead and B pressed, typing C ahead gives A, C, B. The key goes in front of a
// queued session end too.
void TestMachine::type_ahead(Keystroke key) {
    // The keyboard buffer holds the keys typed so far; keys still to be pressed come after.
    const auto first_pressed =
        std::find_if(script_.begin(), script_.end(), [](const ScriptedKey& scripted) { return !scripted.waiting; });
    script_.insert(first_pressed, {key, true});
}

// The hook comes first, so that a key or session end it queues still counts for this wait.
Keystroke TestMachine::wait_key() {
    if (wait_key_hook_) wait_key_hook_();
    check_session(Wait::key);
    if (script_.empty()) throw ScriptEnded{};
    const Keystroke key = script_.front().key;
    script_.pop_front();
    return key;
}

std::optional<Keystroke> TestMachine::peek_key() {
    check_session(Wait::peek);
    if (script_.empty() || !script_.front().waiting) return std::nullopt;
    return script_.front().key;
}

void TestMachine::sleep_until_tick(std::uint32_t tick) {
    check_session(Wait::pause);
    if (pause_hook_) pause_hook_();
    now_ = std::max(now_, tick);
}

void TestMachine::tone(std::uint16_t divisor, std::uint16_t ticks) {
    check_session(Wait::pause);
    if (tone_hook_) tone_hook_();
    // The start is recorded before time moves: 2 ticks begun at 100 are kept with 100 and leave
    // now_ at 103.
    tones_.push_back({divisor, ticks, now_});
    // The speaker's wait ends at the first tick more than `ticks` after the start.
    now_ += static_cast<std::uint32_t>(ticks) + 1;
}

void TestMachine::frame_pause() {
    check_session(Wait::pause);
    ++frame_pauses_;
    if (!record_frames_) return;
    Video::ScreenMemory& frame = frames_.emplace_back();
    std::ranges::copy(video().memory(), frame.begin());
}

DosError TestMachine::execute(std::string_view program, std::string_view command_tail) {
    const RecordedLaunch launch{std::string(program), std::string(command_tail), psp_.environment};
    // Recorded before the child runs, so that its own launch is already in the list.
    launches_.push_back(launch);
    return child_ ? child_(launch) : DosError::none;
}

// --- The session's end from outside.

void TestMachine::end_session(int signal) { script_.push_back({0, false, signal}); }

// An end takes effect once it is at the front of the script, after the keys queued before it. It
// is never removed, so later waits meet it again.
void TestMachine::check_session(Wait wait) const {
    if (script_.empty() || !script_.front().session_end) return;
    const int signal = *script_.front().session_end;
    // Once standard input has ended no key comes, but the clock still runs.
    if (signal == 0 && wait != Wait::key) return;
    throw HostEnded{signal};
}

void TestMachine::terminate(int code) { throw ProcessExit{code}; }

void TestMachine::console_write(std::span<const std::uint8_t> bytes) {
    console_.insert(console_.end(), bytes.begin(), bytes.end());
}

const std::vector<std::uint8_t>& TestMachine::printed() const { return printer_->printed(); }

int TestMachine::print_jobs() const { return printer_->jobs(); }

void TestMachine::set_printer_status(std::uint8_t status) { printer_->set_status(status); }

void TestMachine::set_printer_fails(bool fails) { printer_->set_fails(fails); }

// Runs on across row ends and stops at the end of the screen: 20 characters from row 24, column 70
// give only 10. A negative length gives an empty string.
std::string TestMachine::text(int row, int column, int length) const {
    const std::size_t first = screen_index(row, column);
    const std::size_t cells = static_cast<std::size_t>(screen_rows) * screen_columns;
    const std::size_t count = std::min(static_cast<std::size_t>(std::max(length, 0)), cells - first);
    const auto memory = video().memory();
    std::string characters;
    characters.reserve(count);
    for (std::size_t i = first; i < first + count; ++i) characters.push_back(static_cast<char>(memory[i * 2]));
    return characters;
}

std::uint8_t TestMachine::attribute(int row, int column) const { return video().memory()[screen_index(row, column) * 2 + 1]; }

std::uint8_t TestMachine::character(int row, int column) const { return video().memory()[screen_index(row, column) * 2]; }

}  // namespace wup::platform
