// The test machine's printer: it keeps the bytes of every print job, and a test can make it
// report a status or refuse to print.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/printer_device.h"

namespace wup::platform {

class RecordingPrinter final : public PrinterDevice {
public:
    explicit RecordingPrinter(std::uint8_t status = printer_status::ready) : status_(status) {}

    std::uint8_t status() override { return status_; }
    // A job is open from a successful open to its close; writes outside a job, a second
    // open and every call while the printer fails report failure and record nothing.
    bool open() override;
    bool write(std::span<const std::uint8_t> bytes) override;
    bool close() override;

    void set_status(std::uint8_t status) { status_ = status; }
    void set_fails(bool fails) { fails_ = fails; }

    // The bytes of every job, in order, and the number of jobs opened.
    const std::vector<std::uint8_t>& printed() const { return printed_; }
    int jobs() const { return jobs_; }
    bool job_open() const { return job_open_; }

private:
    std::uint8_t status_;
    bool fails_ = false;
    bool job_open_ = false;
    int jobs_ = 0;
    std::vector<std::uint8_t> printed_;
};

}  // namespace wup::platform
