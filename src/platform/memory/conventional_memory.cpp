#include "platform/memory/conventional_memory.h"

#include <algorithm>
#include <optional>

namespace wup::platform {

namespace {
constexpr std::uint32_t paragraphs_per_kilobyte = 1024 / paragraph_bytes;
// DOS answers sizes in 16-bit paragraph counts; the whole pool must fit one.
static_assert(ConventionalMemory::max_kilobytes * paragraphs_per_kilobyte <= 0xFFFF);
}  // namespace

ConventionalMemory::ConventionalMemory(std::uint32_t kilobytes)
    : bytes_(static_cast<std::size_t>(std::min(kilobytes, max_kilobytes)) * paragraphs_per_kilobyte *
             paragraph_bytes) {}

DosReply<std::uint16_t> ConventionalMemory::allocate(std::uint16_t paragraphs) {
    if (paragraphs == 0) return {0, DosError::insufficient_memory};
    // First fit: the free runs are the gaps between the blocks in use, in address order, so
    // a freed block has already merged with any free neighbour.
    std::optional<std::uint32_t> found;
    std::uint32_t run_start = 0;
    for (const auto& [first, length] : blocks_) {
        if (first - run_start >= paragraphs) {
            found = run_start;
            break;
        }
        run_start = first + length;
    }
    if (!found && total_paragraphs() - run_start >= paragraphs) found = run_start;
    if (!found) return {0, DosError::insufficient_memory};

    blocks_.emplace(*found, paragraphs);
    // Only the part of the block that an earlier block used can hold old bytes.
    const std::uint32_t end = *found + paragraphs;
    if (*found < ever_used_) {
        const auto begin = bytes_.begin() + static_cast<std::ptrdiff_t>(*found * paragraph_bytes);
        std::fill(begin, begin + static_cast<std::ptrdiff_t>((std::min(end, ever_used_) - *found) * paragraph_bytes),
                  std::uint8_t{0});
    }
    ever_used_ = std::max(ever_used_, end);
    return {static_cast<std::uint16_t>(base_segment + *found), DosError::none};
}

DosError ConventionalMemory::free(std::uint16_t segment) {
    if (segment < base_segment) return DosError::invalid_block;
    const auto in_use = blocks_.find(static_cast<std::uint32_t>(segment - base_segment));
    if (in_use == blocks_.end()) return DosError::invalid_block;
    blocks_.erase(in_use);
    return DosError::none;
}

std::uint16_t ConventionalMemory::largest_free() const {
    std::uint32_t largest = 0;
    std::uint32_t run_start = 0;
    for (const auto& [first, length] : blocks_) {
        largest = std::max(largest, first - run_start);
        run_start = first + length;
    }
    largest = std::max(largest, total_paragraphs() - run_start);
    return static_cast<std::uint16_t>(largest);
}

std::span<std::uint8_t> ConventionalMemory::block(std::uint16_t segment) {
    if (segment < base_segment) return {};
    const auto in_use = blocks_.find(static_cast<std::uint32_t>(segment - base_segment));
    if (in_use == blocks_.end()) return {};
    return std::span<std::uint8_t>(bytes_).subspan(in_use->first * paragraph_bytes, in_use->second * paragraph_bytes);
}

}  // namespace wup::platform
