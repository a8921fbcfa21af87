// The block buffer: what the last block selection captured, row after row, each row ended by
// CR; and the rectangle being marked.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace wup {

// One byte for each cell of the 20 text rows of 80 cells.
constexpr std::size_t block_buffer_bytes = 1600;

// The marked rectangle of the screen: it grows right and down from the anchor, the cell
// that had the cursor when the marking started.
struct BlockSelection {
    std::uint8_t anchor_row = 0;
    std::uint8_t anchor_column = 0;
    std::uint16_t extra_rows = 0;     // rows selected below the anchor
    std::uint16_t extra_columns = 0;  // columns selected right of the anchor
};

struct BlockBuffer {
    std::array<std::uint8_t, block_buffer_bytes> bytes{};
    std::uint16_t length = 0;  // 0: empty
    // The CRs the last capture stored: the number of lines a Cut removes.
    std::uint16_t captured_rows = 0;
    BlockSelection selection;
};

}  // namespace wup
