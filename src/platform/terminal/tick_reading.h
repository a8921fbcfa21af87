// The BIOS tick count as the editor asks for it, twice for every key it takes. A reading of
// the host's monotonic clock costs a good share of what a pasted key costs, so the count last
// read is given again while the kernel's coarse clock, which moves on at each of the kernel's
// own ticks (a few milliseconds apart, against 55 for a BIOS tick) and costs far less to
// read, stands still. A count given so is at most one kernel tick late, and never goes back.
// The machine forgets the count after every wait, so that a wait for a tick ends with that
// tick read.
#pragma once

#include <cstdint>
#include <optional>

#include <time.h>

#include "platform/terminal/host_clock.h"

namespace wup::platform {

// The kernel's coarse monotonic clock, in nanoseconds; nothing where the host has none.
inline std::optional<std::int64_t> kernel_coarse_clock() {
    timespec now{};
    if (::clock_gettime(CLOCK_MONOTONIC_COARSE, &now) != 0) return std::nullopt;
    return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

class TickReading {
public:
    explicit TickReading(const HostClock& clock) : clock_(clock) {}

    // The count, given the coarse clock's reading now.
    std::uint32_t ticks(std::optional<std::int64_t> coarse_now) {
        if (coarse_now && read_at_ == coarse_now) return count_;
        count_ = clock_.ticks();
        read_at_ = coarse_now;
        return count_;
    }
    std::uint32_t ticks() { return ticks(kernel_coarse_clock()); }
    // The next ticks() reads the clock, whatever the coarse clock says.
    void forget() { read_at_.reset(); }

private:
    const HostClock& clock_;
    std::optional<std::int64_t> read_at_;  // the coarse clock when the count was last read
    std::uint32_t count_ = 0;
};

}  // namespace wup::platform
