/*
 * Exercises a pool of memory that is handed out in paragraphs of 16 bytes and addressed by
 * segment. A test builds a small pool from a size in kilobytes, takes blocks with allocate(),
 * reaches their bytes through block() and gives them back with free(). Results show in the reply's
 * error and segment and in the pool's counters. Every test has its own pool, so the expected
 * segments follow from the order of the requests alone.
 */
#include "platform/memory/conventional_memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace wup::platform {
namespace {

// The first block of a fresh pool starts at this segment. A later block is expected at this value
// plus the paragraphs already granted below it.
constexpr std::uint16_t base = ConventionalMemory::base_segment;

TEST(ConventionalMemory, pool_size_is_counted_in_kilobytes_and_clamped_below_video_memory) {
    struct Case {
        std::uint32_t kilobytes;
        std::uint32_t paragraphs;
    };
    // A kilobyte is 64 paragraphs, so 512 gives 512 * 64 = 32768. From 608 on (608 * 64 = 38912)
    // the total stays the same, however large the request.
    const Case cases[] = {{0, 0}, {1, 64}, {512, 32768}, {608, 38912}, {609, 38912}, {0xFFFFFFFF, 38912}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kilobytes);
        ConventionalMemory memory(c.kilobytes);
        EXPECT_EQ(memory.total_paragraphs(), c.paragraphs);
        EXPECT_EQ(memory.largest_free(), c.paragraphs);
    }
    // The last paragraph of the largest pool lies just below the video memory at A000h.
    ConventionalMemory largest(ConventionalMemory::max_kilobytes);
    // One block may take the whole pool, as no paragraph is held back for bookkeeping. With 38912
    // paragraphs ending at A000h (40960), the pool begins at 40960 - 38912 = 2048, segment 0800h.
    const DosReply<std::uint16_t> all = largest.allocate(largest.largest_free());
    ASSERT_TRUE(all.ok());
    EXPECT_EQ(all.value + largest.total_paragraphs(), 0xA000u);
}

TEST(ConventionalMemory, requests_are_granted_first_fit_until_no_run_is_large_enough) {
    // 126 KB = 8064 paragraphs: two document buffers fit, the second document's block does not.
    struct Step {
        std::uint16_t paragraphs;
        DosError error;
        std::uint16_t segment;
    };
    // After two grants of 4000, 8064 - 8000 = 64 paragraphs are left. The request for 1312 fails
    // without using them up, so the next one still gets exactly those 64 at base + 8000, and then
    // not even one paragraph is free.
    const Step steps[] = {
        {4000, DosError::none, base},
        {4000, DosError::none, base + 4000},
        {1312, DosError::insufficient_memory, 0},
        {64, DosError::none, base + 8000},
        {1, DosError::insufficient_memory, 0},
    };
    ConventionalMemory memory(126);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.paragraphs);
        const DosReply<std::uint16_t> reply = memory.allocate(step.paragraphs);
        EXPECT_EQ(reply.error, step.error);
        // A refused request has no segment to compare; the 0 in those rows only fills the column.
        if (reply.ok()) {
            EXPECT_EQ(reply.value, step.segment);
        }
    }
    // Three of the five requests were granted, and the refused ones must not count as blocks.
    EXPECT_EQ(memory.blocks_in_use(), 3u);
    EXPECT_EQ(memory.largest_free(), 0);
}

TEST(ConventionalMemory, a_request_for_no_paragraphs_or_more_than_the_pool_fails) {
    ConventionalMemory memory(62);  // 3968 paragraphs: just short of a document buffer
    // A request for nothing is an error, not an empty block, so it leaves no segment that would
    // have to be freed.
    EXPECT_EQ(memory.allocate(0).error, DosError::insufficient_memory);
    EXPECT_EQ(memory.allocate(4000).error, DosError::insufficient_memory);
    EXPECT_EQ(memory.blocks_in_use(), 0u);
    // A pool of size zero can be built and simply refuses every request.
    EXPECT_EQ(ConventionalMemory(0).allocate(1).error, DosError::insufficient_memory);
}

TEST(ConventionalMemory, a_block_is_zeroed_even_where_a_freed_block_left_bytes) {
    ConventionalMemory memory(64);
    const std::uint16_t first = memory.allocate(100).value;
    std::span<std::uint8_t> bytes = memory.block(first);
    ASSERT_EQ(bytes.size(), 1600u);
    // Dirties all 100 * 16 = 1600 bytes, so that anything left over shows after the block is taken
    // again.
    std::ranges::fill(bytes, std::uint8_t{0xAA});
    ASSERT_EQ(memory.free(first), DosError::none);

    const std::uint16_t again = memory.allocate(100).value;
    // The same segment must come back, or the check for zeros below would look at paragraphs that
    // were never written and prove nothing.
    EXPECT_EQ(again, first);
    std::span<std::uint8_t> reused = memory.block(again);
    EXPECT_TRUE(std::ranges::all_of(reused, [](std::uint8_t b) { return b == 0; }));
}

TEST(ConventionalMemory, a_block_over_used_and_never_used_paragraphs_is_zero_throughout) {
    ConventionalMemory memory(64);
    const std::uint16_t first = memory.allocate(100).value;
    // The second block takes paragraphs 100 to 149 of the pool, and everything above it has never
    // been handed out.
    const std::uint16_t second = memory.allocate(50).value;
    std::ranges::fill(memory.block(first), std::uint8_t{0xAA});
    std::ranges::fill(memory.block(second), std::uint8_t{0xBB});
    ASSERT_EQ(memory.free(second), DosError::none);
    // Starts inside what the freed block used and reaches far past it.
    const std::uint16_t wide = memory.allocate(400).value;
    // Of the 400 paragraphs the first 50 still held 0xBB and the other 350 were never used, so the
    // block crosses the border between the two kinds.
    ASSERT_EQ(wide, second);
    EXPECT_EQ(std::ranges::count(memory.block(wide), std::uint8_t{0}), 400 * 16);
    // Clearing must begin exactly at the new block: the neighbour just below keeps its 1600 bytes.
    EXPECT_EQ(std::ranges::count(memory.block(first), std::uint8_t{0xAA}), 100 * 16);
}

TEST(ConventionalMemory, blocks_do_not_overlap) {
    ConventionalMemory memory(64);
    const std::uint16_t a = memory.allocate(10).value;
    const std::uint16_t b = memory.allocate(10).value;
    std::ranges::fill(memory.block(a), std::uint8_t{1});
    // Both blocks are filled before either is checked, since an overlap shows only when the second
    // fill has changed bytes of the first.
    std::ranges::fill(memory.block(b), std::uint8_t{2});
    EXPECT_TRUE(std::ranges::all_of(memory.block(a), [](std::uint8_t x) { return x == 1; }));
    EXPECT_TRUE(std::ranges::all_of(memory.block(b), [](std::uint8_t x) { return x == 2; }));
}

TEST(ConventionalMemory, freed_blocks_merge_with_free_neighbours) {
    // Three blocks of 100 paragraphs fill a 300-paragraph region; a 250-paragraph request
    // fits only once the freed blocks have merged.
    ConventionalMemory memory(16);  // 1024 paragraphs
    const std::uint16_t a = memory.allocate(100).value;
    const std::uint16_t b = memory.allocate(100).value;
    const std::uint16_t c = memory.allocate(100).value;
    // 1024 - 300 = 724. With no free room elsewhere, later requests can be met only from the three
    // blocks.
    ASSERT_TRUE(memory.allocate(724).ok());  // the rest of the pool
    ASSERT_EQ(memory.largest_free(), 0);

    ASSERT_EQ(memory.free(a), DosError::none);
    // The block between the two is still in use, so they stay two holes of 100 and the largest run
    // is 100, not 200.
    ASSERT_EQ(memory.free(c), DosError::none);
    EXPECT_EQ(memory.largest_free(), 100);
    EXPECT_EQ(memory.allocate(250).error, DosError::insufficient_memory);

    // This one has a free neighbour on either side and must join with both at once: 100 + 100 +
    // 100 = 300.
    ASSERT_EQ(memory.free(b), DosError::none);
    EXPECT_EQ(memory.largest_free(), 300);
    const DosReply<std::uint16_t> merged = memory.allocate(250);
    ASSERT_TRUE(merged.ok());
    EXPECT_EQ(merged.value, a);
}

TEST(ConventionalMemory, first_fit_takes_the_lowest_hole_that_is_large_enough) {
    ConventionalMemory memory(64);
    const std::uint16_t small_hole = memory.allocate(10).value;
    // Kept in use, like the other block of 10 below, so that the holes can't merge with each other
    // or with the free rest of the pool.
    memory.allocate(10);
    const std::uint16_t large_hole = memory.allocate(50).value;
    memory.allocate(10);
    memory.free(small_hole);
    memory.free(large_hole);

    // Counted from the pool's start, the holes are 0 to 9 and 20 to 69. Taking 20 from the second
    // leaves 40 to 69.
    EXPECT_EQ(memory.allocate(20).value, large_hole);  // the small hole is too small
    EXPECT_EQ(memory.allocate(10).value, small_hole);
    // Exactly fills the 30 paragraphs left in the large hole, which lie below the free rest of the
    // pool.
    EXPECT_EQ(memory.allocate(30).value, large_hole + 20);
}

TEST(ConventionalMemory, freeing_anything_but_the_start_of_a_block_in_use_is_invalid_block) {
    ConventionalMemory memory(64);
    const std::uint16_t block = memory.allocate(10).value;
    const std::uint16_t freed = memory.allocate(10).value;
    ASSERT_EQ(memory.free(freed), DosError::none);

    // 64 KB are 4096 paragraphs, so base + 4096 is the first segment past the end and base - 1 the
    // last one before the start.
    const std::uint16_t invalid[] = {
        static_cast<std::uint16_t>(block + 1),  // inside a block
        freed,                                  // already freed
        static_cast<std::uint16_t>(base - 1),   // below the pool
        0x0000,
        static_cast<std::uint16_t>(base + 4096),  // past the pool
        0xFFFF,
    };
    for (std::uint16_t segment : invalid) {
        SCOPED_TRACE(segment);
        EXPECT_EQ(memory.free(segment), DosError::invalid_block);
        // block() goes by the same rule as free(): a segment that doesn't start a block in use
        // gives an empty span.
        EXPECT_TRUE(memory.block(segment).empty());
    }
    // The failed calls must leave the real block alone, at its full 10 * 16 = 160 bytes.
    EXPECT_EQ(memory.blocks_in_use(), 1u);
    EXPECT_EQ(memory.block(block).size(), 160u);
}

}  // namespace
}  // namespace wup::platform
