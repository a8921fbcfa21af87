/*
 * Turns host time into the forms a BIOS gives: timer ticks counted from a start moment, and local
 * time and date in binary-coded decimal. The tests pass in their own moments and tm values, so
 * results do not depend on when they run.
 */
#include "platform/terminal/host_clock.h"

#include <gtest/gtest.h>

namespace wup::platform {
namespace {

using namespace std::chrono_literals;

TEST(HostClock, ticks_run_at_the_bios_rate) {
    const HostClock::Clock::time_point start{};
    const HostClock clock(start);
    EXPECT_EQ(clock.ticks_at(start), 0u);
    // A tick lasts about 54.93 ms, so 54 ms is still tick 0 and 55 ms is tick 1.
    EXPECT_EQ(clock.ticks_at(start + 54ms), 0u);
    EXPECT_EQ(clock.ticks_at(start + 55ms), 1u);
    EXPECT_EQ(clock.ticks_at(start + 1s), 18u);
    EXPECT_EQ(clock.ticks_at(start + 3600s), 65543u);  // 18.2065 x 3600 = 65543.4
    EXPECT_EQ(clock.ticks_at(start + 24h), 1573041u);
    // A moment before the start gives 0 instead of wrapping round to a huge unsigned count.
    EXPECT_EQ(clock.ticks_at(start - 1s), 0u);
}

TEST(HostClock, a_tick_begins_at_its_moment_and_not_before) {
    const HostClock::Clock::time_point start{};
    const HostClock clock(start);
    // time_of has to round up to a whole nanosecond, or its moment would still belong to the tick
    // before. The last value lies beyond the signed 32-bit range.
    for (const std::uint32_t tick : {1u, 2u, 18u, 21u, 65536u, 1573041u, 4000000000u}) {
        const auto moment = clock.time_of(tick);
        EXPECT_EQ(clock.ticks_at(moment), tick);
        EXPECT_EQ(clock.ticks_at(moment - 1ns), tick - 1);
    }
}

TEST(HostClock, local_time_reads_as_bcd) {
    std::tm local{};
    local.tm_hour = 9;
    local.tm_min = 5;
    local.tm_sec = 7;
    // tm_year counts from 1900 and tm_mon from 0, so 94 and 0 mean January 1994.
    local.tm_year = 94;
    local.tm_mon = 0;
    local.tm_mday = 3;
    const BcdTime time = bcd_time(local);
    EXPECT_EQ(time.hours, 0x09);
    EXPECT_EQ(time.minutes, 0x05);
    EXPECT_EQ(time.seconds, 0x07);
    const BcdDate date = bcd_date(local);
    EXPECT_EQ(date.century, 0x19);
    EXPECT_EQ(date.year, 0x94);
    EXPECT_EQ(date.month, 0x01);
    EXPECT_EQ(date.day, 0x03);

    local = {};
    local.tm_hour = 23;
    local.tm_min = 59;
    local.tm_sec = 60;  // a leap second
    local.tm_year = 125;
    local.tm_mon = 11;
    local.tm_mday = 31;
    EXPECT_EQ(bcd_time(local).hours, 0x23);
    // Second 60 is held at 59.
    EXPECT_EQ(bcd_time(local).seconds, 0x59);
    EXPECT_EQ(bcd_date(local).century, 0x20);
    EXPECT_EQ(bcd_date(local).year, 0x25);
    EXPECT_EQ(bcd_date(local).month, 0x12);
}

}  // namespace
}  // namespace wup::platform
