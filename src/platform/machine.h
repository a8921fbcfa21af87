// What the editor may ask of the machine: the DOS and BIOS services of a PC, as one
// interface. The terminal machine runs it in a Linux terminal; the test machine runs it
// headless for the tests. Nothing outside src/platform/ reaches the host any other way.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/dos_types.h"
#include "platform/dosfs/dos_file_system.h"
#include "platform/emergency_copy.h"
#include "platform/ems/expanded_memory.h"
#include "platform/memory/conventional_memory.h"
#include "platform/video.h"

namespace wup::platform {

// BIOS clock ticks per second.
constexpr double ticks_per_second = 18.2065;

// The program segment prefix bytes the editor reads: the command tail at offset 80h
// (length byte, at most 126 bytes of text, CR) and the environment block (NAME=value
// strings, each ended by NUL, then an empty one).
struct ProgramSegmentPrefix {
    std::array<std::uint8_t, 128> command_tail{};
    std::vector<std::uint8_t> environment;
};

// Where an environment block's closing empty string starts: at the first of two zero bytes
// in a row; the block's end when it has none.
inline std::size_t environment_block_end(std::span<const std::uint8_t> environment) {
    for (std::size_t i = 0; i + 1 < environment.size(); ++i) {
        if (environment[i] == 0 && environment[i + 1] == 0) return i;
    }
    return environment.size();
}

struct MachineSetup {
    std::filesystem::path drive_c_root = "/";
    std::filesystem::path working_directory = "/";
    // The user's own directory for the program's files (the copy a save keeps of a file
    // whose directory takes none); empty: none.
    std::filesystem::path state_directory;
    std::uint32_t conventional_kilobytes = 512;
    std::uint16_t ems_pages = 64;  // 0: no expanded-memory manager
    ProcessorClass processor = ProcessorClass::i386;
};

// Thrown by the waits (for a key, for the clock, for a child) when the session ends from
// outside: the terminal hung up (SIGHUP) or its input ended (`signal` 0), or the program was
// told to stop (SIGTERM, SIGQUIT). The editor saves what is unsaved and ends.
struct HostEnded {
    int signal = 0;
};

// What ended the session, in words for the user: "the terminal hung up (SIGHUP)".
std::string_view host_end_cause(const HostEnded& ended);

class Machine {
public:
    static constexpr std::uint8_t ems_interrupt = 0x67;
    // Where the expanded-memory manager's device header lies; its name is at offset 10.
    static constexpr std::uint16_t ems_driver_segment = 0x0C00;

    virtual ~Machine() = default;
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    // --- BIOS video and the text screen.
    Video& video() { return video_; }
    const Video& video() const { return video_; }

    // --- BIOS keyboard (interrupt 16h). Keys that arrive while the program works wait in order.
    // Function 00h: wait for a keystroke and remove it.
    virtual Keystroke wait_key() = 0;
    // Function 01h: the keystroke that waits, without removing it, or nothing.
    virtual std::optional<Keystroke> peek_key() = 0;
    bool key_waiting() { return peek_key().has_value(); }
    // Function 10h: the same keystrokes as function 00h on these machines.
    Keystroke wait_key_extended() { return wait_key(); }

    // --- BIOS clock (interrupt 1Ah).
    // Function 00h: ticks since the machine started, 18.2065 per second.
    virtual std::uint32_t ticks() = 0;
    // Waits until the low 16 bits of the tick count exceed `start` by more than `count`.
    // The screen is brought up to date first; the wait never spins.
    void wait_ticks(std::uint16_t start, std::uint16_t count);
    // The pause between two frames of a box animation.
    virtual void frame_pause() = 0;
    // Functions 02h and 04h.
    virtual BcdTime rtc_time() = 0;
    virtual BcdDate rtc_date() = 0;

    // --- PC speaker: a tone of timer divisor `divisor` (1.193182 MHz / divisor) that lasts
    // until the tick count has advanced by more than `ticks`.
    virtual void tone(std::uint16_t divisor, std::uint16_t ticks) = 0;

    // --- DOS files, devices included ("prn").
    DosFileSystem& dos() { return *dos_; }

    // --- Memory: DOS conventional memory and the expanded-memory manager.
    ConventionalMemory& conventional_memory() { return conventional_; }
    ExpandedMemory& ems() { return ems_; }
    // DOS 35h.
    FarPointer interrupt_vector(std::uint8_t number) const;
    // A byte of memory outside the pools (device headers); 0 where nothing is.
    std::uint8_t peek(FarPointer address) const;
    // `length` bytes at segment:0000 when they lie inside a conventional block or the
    // page frame; empty otherwise.
    std::span<std::uint8_t> memory_at(std::uint16_t segment, std::size_t length);

    // --- Process.
    const ProgramSegmentPrefix& psp() const { return psp_; }
    // DOS 4Bh, subfunction 00h: run `program` (a DOS path) with `command_tail` (the text
    // after the length byte, without the CR) and the environment block of the PSP; returns
    // when the child has ended. Reports failure when it cannot be started.
    virtual DosError execute(std::string_view program, std::string_view command_tail) = 0;
    // DOS 4Ch: ends the program with `code` by throwing ProcessExit.
    [[noreturn]] virtual void terminate(int code) = 0;

    // --- Console: DOS 40h to handle 1, and DOS 02h.
    virtual void console_write(std::span<const std::uint8_t> bytes) = 0;
    void console_write(std::string_view text);
    void console_char(std::uint8_t character);

    // --- The host's own standard error, beside the DOS console: a line for the user that
    // stays on the normal screen (written once the edit screen is gone).
    virtual void host_message(std::string_view line) = 0;

    // --- Emergency copies of documents with unsaved changes, for the ends the user did not
    // choose. Writes `copy` as NAME.save beside its file (NAME.save.1, .2 ... when taken),
    // or as WUP.save in the working directory when it has no file or its directory takes
    // none; mode 0600, never over anything that exists. Returns the host path written.
    std::optional<std::filesystem::path> write_emergency_copy(const EmergencyCopy& copy);
    // What is left of an earlier session for the file that `dos_name` names: the newest of
    // its copies this user owns, and the newest unfinished save beside it (copies_left_of).
    std::vector<std::filesystem::path> emergency_copies_of(std::string_view dos_name) const;
    // Where the copies come from when the program crashes: the source shows each document
    // with unsaved changes to the function it is given. The terminal machine asks whenever it
    // waits for a key and keeps their text ready. An empty function stops it.
    using HeldDocumentSeen = std::function<void(const HeldDocument&)>;
    using UnsavedWork = std::function<void(const HeldDocumentSeen&)>;
    void keep_unsaved_work(UnsavedWork source) { unsaved_work_ = std::move(source); }

    // --- Printer: the status register of the first parallel port ("prn" is a DOS device).
    std::uint8_t printer_status() { return printer_->status(); }

    // --- Processor: the flags register as read back after writing `value` (the test that
    // tells an 8086, a 286 and a 386 apart in real mode).
    std::uint16_t flags_after_writing(std::uint16_t value) const;

protected:
    Machine(const MachineSetup& setup, std::unique_ptr<PrinterDevice> printer);

    // Called by wait_ticks: block until the tick count reaches `tick`.
    virtual void sleep_until_tick(std::uint32_t tick) = 0;

    // The eight bytes at offset 10 of the interrupt 67h handler's segment, or none at all.
    void set_ems_device_name(std::optional<std::array<std::uint8_t, 8>> name) { ems_device_name_ = name; }
    void set_processor(ProcessorClass processor) { processor_ = processor; }
    // The copies a crash would write now.
    std::vector<EmergencyCopy> unsaved_work() const;
    // Shows `seen` each document with unsaved changes, as it stands now.
    void look_at_unsaved_work(const HeldDocumentSeen& seen) const;
    const std::filesystem::path& working_directory() const { return working_directory_; }

    ProgramSegmentPrefix psp_;

private:
    Video video_;
    std::unique_ptr<PrinterDevice> printer_;
    std::unique_ptr<DosFileSystem> dos_;
    ConventionalMemory conventional_;
    ExpandedMemory ems_;
    ProcessorClass processor_;
    std::optional<std::array<std::uint8_t, 8>> ems_device_name_;
    std::filesystem::path working_directory_;
    UnsavedWork unsaved_work_;
};

}  // namespace wup::platform
