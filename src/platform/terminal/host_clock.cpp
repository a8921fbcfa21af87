#include "platform/terminal/host_clock.h"

namespace wup::platform {

namespace {

// 18.2065 ticks per second as a ratio of integers, so that the moment of a tick and the
// tick read at that moment agree exactly.
constexpr unsigned __int128 ticks_per_unit = 182065;
constexpr unsigned __int128 nanoseconds_per_unit = 10'000'000'000'000;  // 10^4 seconds

std::uint8_t bcd(int value) {
    const int two_digits = ((value % 100) + 100) % 100;
    return static_cast<std::uint8_t>(((two_digits / 10) << 4) | (two_digits % 10));
}

}  // namespace

std::uint32_t HostClock::ticks_at(Clock::time_point when) const {
    if (when <= start_) return 0;
    const auto elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(when - start_).count();
    const auto ticks = static_cast<unsigned __int128>(elapsed) * ticks_per_unit / nanoseconds_per_unit;
    // The count wraps as the 32-bit BIOS count would (after some seven years).
    return static_cast<std::uint32_t>(ticks);
}

HostClock::Clock::time_point HostClock::time_of(std::uint32_t tick) const {
    // Rounded up, so that the tick has surely begun at the moment returned.
    const unsigned __int128 product = static_cast<unsigned __int128>(tick) * nanoseconds_per_unit;
    const auto nanoseconds = static_cast<std::int64_t>((product + ticks_per_unit - 1) / ticks_per_unit);
    return start_ + std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(nanoseconds));
}

BcdTime bcd_time(const std::tm& local) {
    // A leap second (60) reads as 59: the clock has no 60.
    return {bcd(local.tm_hour), bcd(local.tm_min), bcd(local.tm_sec > 59 ? 59 : local.tm_sec)};
}

BcdDate bcd_date(const std::tm& local) {
    const int year = local.tm_year + 1900;
    return {bcd(year / 100), bcd(year % 100), bcd(local.tm_mon + 1), bcd(local.tm_mday)};
}

std::tm local_now() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (::localtime_r(&now, &local) == nullptr) local = std::tm{};
    return local;
}

}  // namespace wup::platform
