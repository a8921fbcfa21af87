/*
 * Appends the bytes of each open job to one running record; a close while the printer fails
 * returns false but still ends the job.
 */
#include "platform/test/recording_printer.h"

namespace wup::platform {

bool RecordingPrinter::open() {
    if (fails_ || job_open_) return false;
    job_open_ = true;
    ++jobs_;
    return true;
}

bool RecordingPrinter::write(std::span<const std::uint8_t> bytes) {
    if (fails_ || !job_open_) return false;
    printed_.insert(printed_.end(), bytes.begin(), bytes.end());
    return true;
}

bool RecordingPrinter::close() {
    if (!job_open_) return false;
    job_open_ = false;
    return !fails_;
}

}  // namespace wup::platform
