// The DOS devices PRN (the printer) and NUL.
#include "platform/dosfs/dos_streams.h"

namespace wup::platform::dosfs {

namespace {

// Borrows the printer by reference, so the device must outlive the stream. open_printer has
// already opened it, hence open_ starts true and the stream owes it a close.
class PrinterStream final : public DosStream {
public:
    PrinterStream(PrinterDevice& printer, bool readable) : printer_(printer), readable_(readable) {}
    ~PrinterStream() override {
        if (open_) printer_.close();
    }
    PrinterStream(const PrinterStream&) = delete;
    PrinterStream& operator=(const PrinterStream&) = delete;

    // The printer sends nothing back.
    DosReply<std::size_t> read(std::span<std::uint8_t>) override {
        // A handle from create is not readable and gets an error here; one opened for reading and
        // writing gets 0 bytes, which a DOS program takes as the end of the file.
        if (!readable_) return {0, DosError::access_denied};
        return {0};
    }
    DosReply<std::size_t> write(std::span<const std::uint8_t> bytes) override {
        if (bytes.empty()) return {0};
        if (!printer_.write(bytes)) return {0, DosError::write_fault};
        return {bytes.size()};
    }
    DosReply<std::uint32_t> seek(std::uint32_t) override { return {0}; }
    DosError close() override {
        // Cleared before the device is closed, so that the destructor does not close it again even
        // when this close fails.
        open_ = false;
        return printer_.close() ? DosError::none : DosError::write_fault;
    }

private:
    PrinterDevice& printer_;
    bool readable_;
    bool open_ = true;
};

// Swallows each write whole and reads as an empty file, so neither call can fail.
class NulStream final : public DosStream {
public:
    DosReply<std::size_t> read(std::span<std::uint8_t>) override { return {0}; }
    DosReply<std::size_t> write(std::span<const std::uint8_t> bytes) override { return {bytes.size()}; }
    DosReply<std::uint32_t> seek(std::uint32_t) override { return {0}; }
    DosError close() override { return DosError::none; }
};

}  // namespace

DosReply<std::unique_ptr<DosStream>> open_printer(PrinterDevice& printer, bool readable) {
    if (!printer.open()) return {nullptr, DosError::access_denied};
    return {std::make_unique<PrinterStream>(printer, readable)};
}

std::unique_ptr<DosStream> open_nul() { return std::make_unique<NulStream>(); }

}  // namespace wup::platform::dosfs
