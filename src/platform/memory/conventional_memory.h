// The conventional memory that DOS hands out in 16-byte paragraphs (functions 48h and 49h).
// The pool has a fixed size, so that a request can fail as it does on a full PC.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <span>

#include "platform/dos_types.h"
#include "platform/memory/zeroed_array.h"

namespace wup::platform {

constexpr std::size_t paragraph_bytes = 16;

class ConventionalMemory {
public:
    // The first segment of the pool; blocks are addressed by the segment of their first paragraph.
    static constexpr std::uint16_t base_segment = 0x0800;
    // The pool ends below the video memory at A000h.
    static constexpr std::uint32_t max_kilobytes = (0xA000 - base_segment) / 64;

    // `kilobytes` is clamped to max_kilobytes.
    explicit ConventionalMemory(std::uint32_t kilobytes);

    // DOS 48h: the segment of a new block of `paragraphs` paragraphs (its bytes are zero),
    // or insufficient_memory. A request for 0 paragraphs fails the same way.
    DosReply<std::uint16_t> allocate(std::uint16_t paragraphs);
    // DOS 49h: invalid_block unless `segment` starts a block in use.
    DosError free(std::uint16_t segment);

    // The largest block that allocate would grant now, in paragraphs.
    std::uint16_t largest_free() const;
    std::uint32_t total_paragraphs() const { return static_cast<std::uint32_t>(bytes_.size() / paragraph_bytes); }

    // The bytes of the block that starts at `segment`; empty when no block starts there.
    std::span<std::uint8_t> block(std::uint16_t segment);
    std::size_t blocks_in_use() const { return blocks_.size(); }

private:
    ZeroedArray<std::uint8_t> bytes_;
    // Paragraphs below this one have been handed out at some time; above it the pool still
    // holds the system's zero pages.
    std::uint32_t ever_used_ = 0;
    std::map<std::uint32_t, std::uint32_t> blocks_;  // first paragraph -> paragraphs
};

}  // namespace wup::platform
