// The printer behind "prn" on the host: the print spooler (lp -o raw), a command fed each
// job on its standard input, or a file each job is appended to.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/printer_device.h"
#include "platform/terminal/settings.h"

namespace wup::platform {

class ChildProcess;

class SpoolerPrinter final : public PrinterDevice {
public:
    // `environment` is what the spooler or the command runs with; its PATH finds them.
    SpoolerPrinter(PrinterSink sink, std::vector<std::string> environment);
    ~SpoolerPrinter() override;
    SpoolerPrinter(const SpoolerPrinter&) = delete;
    SpoolerPrinter& operator=(const SpoolerPrinter&) = delete;

    // Ready when the sink can take a job now: the spooler's or the command's program is
    // found, or the file can be written or created. Otherwise the error status.
    std::uint8_t status() override;
    // A job already open makes open fail; a failed job reports it at the latest at close,
    // from a write error or from the spooler's or the command's exit status.
    bool open() override;
    bool write(std::span<const std::uint8_t> bytes) override;
    bool close() override;

private:
    bool usable() const;
    bool flush();
    void abandon();

    PrinterSink sink_;
    std::vector<std::string> environment_;
    int fd_ = -1;
    std::unique_ptr<ChildProcess> child_;
    std::vector<std::uint8_t> pending_;
    bool failed_ = false;
};

}  // namespace wup::platform
