// The printer behind the DOS device "prn" and the status register of the first parallel port.
#pragma once

#include <cstdint>
#include <span>

namespace wup::platform {

// Status register bits of the first parallel port (port 379h).
namespace printer_status {
constexpr std::uint8_t ready = 0xDF;          // not busy, acknowledged, selected, no error, paper present
constexpr std::uint8_t no_error = 0x08;       // bit 3
constexpr std::uint8_t selected = 0x10;       // bit 4
constexpr std::uint8_t paper_out = 0x20;      // bit 5
constexpr std::uint8_t error = ready & ~no_error;  // D7h
}  // namespace printer_status

class PrinterDevice {
public:
    virtual ~PrinterDevice() = default;
    virtual std::uint8_t status() = 0;
    // One print job: open, any number of writes, close. Each call reports failure with false.
    virtual bool open() = 0;
    virtual bool write(std::span<const std::uint8_t> bytes) = 0;
    virtual bool close() = 0;
};

}  // namespace wup::platform
