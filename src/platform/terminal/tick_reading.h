// The BIOS tick count as the editor asks for it, twice for every key it takes. A reading of
// the host's monotonic clock costs a good share of what a pasted key costs, so the count last
// read is given again while the kernel's coarse clock, which moves on at each of the kernel's
// own ticks (a few milliseconds apart, against 55 for a BIOS tick) and costs far less to
// read, stands still. A count given so is at most one kernel tick late, and never goes back.
// The machine forgets the count after every wait, so that a wait for a tick ends with that
// tick read.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

#include "platform/terminal/host_clock.h"

namespace wup::platform {

class TickReading {
public:
    // The coarse clock's reading, in nanoseconds; nothing where the host has no such clock.
    using CoarseClock = std::function<std::optional<std::int64_t>()>;
    static std::optional<std::int64_t> kernel_coarse_clock();

    explicit TickReading(const HostClock& clock, CoarseClock coarse = kernel_coarse_clock)
        : clock_(clock), coarse_(std::move(coarse)) {}

    std::uint32_t ticks();
    // The next ticks() reads the clock, whatever the coarse clock says.
    void forget() { read_at_.reset(); }

private:
    const HostClock& clock_;
    CoarseClock coarse_;
    std::optional<std::int64_t> read_at_;  // the coarse clock when the count was last read
    std::uint32_t count_ = 0;
};

}  // namespace wup::platform
