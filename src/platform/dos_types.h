// Values shared by the DOS and BIOS services of the machine.
#pragma once

#include <cstdint>

namespace wup::platform {

// A BIOS keystroke: scan code in the high byte, character in the low byte.
using Keystroke = std::uint16_t;

constexpr std::uint8_t key_character(Keystroke key) { return static_cast<std::uint8_t>(key & 0xFF); }
constexpr std::uint8_t key_scan_code(Keystroke key) { return static_cast<std::uint8_t>(key >> 8); }
constexpr Keystroke make_keystroke(std::uint8_t scan, std::uint8_t character) {
    return static_cast<Keystroke>((scan << 8) | character);
}

struct FarPointer {
    std::uint16_t segment = 0;
    std::uint16_t offset = 0;
    friend bool operator==(const FarPointer&, const FarPointer&) = default;
};

// Real-time clock readings, each field two BCD digits.
struct BcdTime {
    std::uint8_t hours = 0;
    std::uint8_t minutes = 0;
    std::uint8_t seconds = 0;
};

struct BcdDate {
    std::uint8_t century = 0;
    std::uint8_t year = 0;
    std::uint8_t month = 0;
    std::uint8_t day = 0;
};

enum class ProcessorClass { i8086, i286, i386 };

// DOS error codes as the file services report them.
enum class DosError : std::uint16_t {
    none = 0,
    invalid_function = 1,
    file_not_found = 2,
    path_not_found = 3,
    too_many_open_files = 4,
    access_denied = 5,
    invalid_handle = 6,
    insufficient_memory = 8,
    invalid_block = 9,
    invalid_access_code = 12,
    invalid_drive = 15,
    no_more_files = 18,
    write_fault = 29,
    read_fault = 30,
};

// The result of a DOS call: a value, or the error the call reported.
template <class T>
struct DosReply {
    T value{};
    DosError error = DosError::none;
    bool ok() const { return error == DosError::none; }
};

// File attribute bits of a directory entry and of a search mask.
namespace attribute {
constexpr std::uint8_t read_only = 0x01;
constexpr std::uint8_t hidden = 0x02;
constexpr std::uint8_t system = 0x04;
constexpr std::uint8_t volume = 0x08;
constexpr std::uint8_t directory = 0x10;
constexpr std::uint8_t archive = 0x20;
}  // namespace attribute

// Access codes of DOS open (function 3Dh); the sharing bits above bit 2 are accepted and ignored.
namespace access {
constexpr std::uint8_t read_only = 0x00;
constexpr std::uint8_t write_only = 0x01;
constexpr std::uint8_t read_write = 0x02;
constexpr std::uint8_t read_only_deny_write = 0x20;
}  // namespace access

// Thrown by Machine::terminate: it unwinds to the program's entry, which ends the process
// (terminal machine) or hands the code to the test (test machine).
struct ProcessExit {
    int code = 0;
};

}  // namespace wup::platform
