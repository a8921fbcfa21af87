#include "platform/terminal/tick_reading.h"

#include <gtest/gtest.h>

#include <thread>

namespace wup::platform {
namespace {

using namespace std::chrono_literals;
using Clock = HostClock::Clock;

// A BIOS tick is about 55 ms: this is sure to take the count on by at least one.
constexpr auto more_than_a_tick = 120ms;

TEST(TickReading, the_count_is_read_again_once_the_coarse_clock_moves_on) {
    const HostClock clock;
    TickReading reading(clock);
    const std::uint32_t first = reading.ticks(0);
    std::this_thread::sleep_for(more_than_a_tick);
    // The coarse clock stood still: the count is the one read before.
    EXPECT_EQ(reading.ticks(0), first);
    const std::uint32_t later = reading.ticks(4'000'000);
    EXPECT_GT(later, first);
    EXPECT_EQ(later, clock.ticks());
}

TEST(TickReading, a_count_forgotten_is_read_again) {
    const HostClock clock;
    TickReading reading(clock);
    const std::uint32_t first = reading.ticks(0);
    std::this_thread::sleep_for(more_than_a_tick);
    reading.forget();
    EXPECT_GT(reading.ticks(0), first);
}

TEST(TickReading, without_a_coarse_clock_every_count_is_read) {
    const HostClock clock;
    TickReading reading(clock);
    const std::uint32_t first = reading.ticks(std::nullopt);
    std::this_thread::sleep_for(more_than_a_tick);
    EXPECT_GT(reading.ticks(std::nullopt), first);
}

// On the host's own coarse clock the count goes on with the clock, is never ahead of it and
// never goes back.
TEST(TickReading, on_the_kernel_coarse_clock_the_count_follows_the_clock) {
    ASSERT_TRUE(kernel_coarse_clock().has_value());
    const HostClock clock(Clock::now() - 10s);
    TickReading reading(clock);
    const std::uint32_t first = reading.ticks();
    std::uint32_t last = first;
    const auto end = Clock::now() + 300ms;
    while (Clock::now() < end) {
        const std::uint32_t count = reading.ticks();
        EXPECT_GE(count, last);
        EXPECT_LE(count, clock.ticks());
        last = count;
    }
    std::this_thread::sleep_for(more_than_a_tick);
    EXPECT_GT(reading.ticks(), last);
    EXPECT_GT(last, first);
}

}  // namespace
}  // namespace wup::platform
