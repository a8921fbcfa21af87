/*
 * Checks an array whose elements start at zero and a function that sets a span of bytes to zero.
 * The second test uses such an array as its buffer, surrounds the span with marker bytes and
 * counts both kinds afterwards.
 */
#include "platform/memory/zeroed_array.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace wup::platform {
namespace {

TEST(ZeroedArray, starts_zero_and_keeps_what_is_written) {
    // 70000 elements of 4 bytes are 280000 bytes, so the zeros are checked across many pages.
    ZeroedArray<std::uint32_t> array(70000);
    ASSERT_EQ(array.size(), 70000u);
    EXPECT_EQ(std::count(array.begin(), array.end(), 0u), 70000);
    array[69999] = 5;
    EXPECT_EQ(std::span<std::uint32_t>(array).back(), 5u);
}

TEST(ClearKeepingZeroPages, every_byte_ends_zero_and_nothing_outside_is_written) {
    constexpr std::size_t page = 4096;
    struct Case {
        const char* where;
        std::size_t start;   // of the span, from a page boundary
        std::size_t length;
        std::vector<std::size_t> set;  // offsets into the span of non-zero bytes
    };
    // The offsets aim at both sides of page boundaries. With a start of 100 the first boundary
    // lies at offset 4096 - 100 = 3996, so page - 101 is the last byte before it and page - 100
    // the first after it.
    const Case cases[] = {
        {"first byte", 0, 3 * page, {0}},
        {"last byte", 0, 3 * page, {3 * page - 1}},
        {"either side of a page boundary", 0, 3 * page, {page - 1, page}},
        {"an unaligned span, first and last", 100, 2 * page, {0, 2 * page - 1}},
        {"an unaligned span, across its first page boundary", 100, 2 * page, {page - 101, page - 100}},
        {"a span inside one page", 10, 50, {0, 49}},
        {"all zero", 7, page, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        ZeroedArray<std::uint8_t> pages(5 * page);
        // Moves on by 1 to 4096 bytes, a whole page if the data is already aligned. That leaves
        // marker bytes before the span, and the longest span of three pages still ends at least a
        // page before the buffer does.
        std::uint8_t* const aligned = pages.data() + (page - reinterpret_cast<std::uintptr_t>(pages.data()) % page);
        std::fill(pages.begin(), pages.end(), std::uint8_t{0xEE});  // outside the span: must stay
        const std::span<std::uint8_t> span(aligned + c.start, c.length);
        std::ranges::fill(span, std::uint8_t{0});
        for (std::size_t offset : c.set) span[offset] = 0x42;

        clear_keeping_zero_pages(span);
        EXPECT_EQ(std::ranges::count(span, std::uint8_t{0}), static_cast<std::ptrdiff_t>(c.length));
        // If one byte outside the span were cleared, fewer markers than this would be left.
        EXPECT_EQ(std::count(pages.begin(), pages.end(), std::uint8_t{0xEE}),
                  static_cast<std::ptrdiff_t>(pages.size() - c.length));
    }
}

}  // namespace
}  // namespace wup::platform
