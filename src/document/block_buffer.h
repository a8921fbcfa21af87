// The block buffer: what the last block selection captured, row after row, each row ended by CR.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace wup {

// One byte for each cell of the 20 text rows of 80 cells.
constexpr std::size_t block_buffer_bytes = 1600;

struct BlockBuffer {
    std::array<std::uint8_t, block_buffer_bytes> bytes{};
    std::uint16_t length = 0;  // 0: empty
};

}  // namespace wup
