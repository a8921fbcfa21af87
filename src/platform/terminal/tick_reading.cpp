/*
 * Reads the host clock for the tick count again only when the coarse clock has moved since the
 * last reading or gives none; otherwise returns the kept count.
 */
#include "platform/terminal/tick_reading.h"

#include <time.h>

namespace wup::platform {

std::optional<std::int64_t> TickReading::kernel_coarse_clock() {
    timespec now{};
    if (::clock_gettime(CLOCK_MONOTONIC_COARSE, &now) != 0) return std::nullopt;
    return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

std::uint32_t TickReading::ticks() {
    const std::optional<std::int64_t> coarse = coarse_();
    if (coarse && read_at_ == coarse) return count_;
    count_ = clock_.ticks();
    read_at_ = coarse;
    return count_;
}

}  // namespace wup::platform
