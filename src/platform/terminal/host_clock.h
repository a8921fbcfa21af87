// The BIOS clock on the host: ticks from the monotonic clock, the real-time clock from
// local time.
#pragma once

#include <chrono>
#include <cstdint>
#include <ctime>

#include "platform/dos_types.h"

namespace wup::platform {

class HostClock {
public:
    using Clock = std::chrono::steady_clock;

    // Tick 0 is now.
    HostClock() : start_(Clock::now()) {}
    explicit HostClock(Clock::time_point start) : start_(start) {}

    // Ticks since the start, ticks_per_second of them each second.
    std::uint32_t ticks_at(Clock::time_point when) const;
    std::uint32_t ticks() const { return ticks_at(Clock::now()); }
    // The first moment at which ticks() reads `tick`.
    Clock::time_point time_of(std::uint32_t tick) const;

private:
    Clock::time_point start_;
};

// A local time as the real-time clock reports it: every field two BCD digits.
BcdTime bcd_time(const std::tm& local);
BcdDate bcd_date(const std::tm& local);
// Now, in the host's time zone.
std::tm local_now();

}  // namespace wup::platform
