// The screen writer's view of the cells it compares: rows of character and attribute bytes
// as the 4000-byte screen holds them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/video.h"

namespace wup::platform::screen_cells {

constexpr int row_bytes = screen_columns * 2;

// A hash of a whole row, to find rows the terminal shows elsewhere.
inline std::uint64_t row_hash(const std::uint8_t* row) {
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (int at = 0; at < row_bytes; at += 8) {
        std::uint64_t word;
        std::memcpy(&word, row + at, sizeof word);
        hash = (hash ^ word) * 0x100000001b3u;
        hash ^= hash >> 29;
    }
    return hash;
}

inline bool same_cell(const std::uint8_t* a, const std::uint8_t* b) { return a[0] == b[0] && a[1] == b[1]; }

// Characters that show as nothing but their background: what erasing leaves.
inline bool blank(std::uint8_t character) { return character == ' ' || character == 0x00; }

// The attribute most blanks of some cells have: the colour to erase them in.
inline std::uint8_t commonest_blank(const std::uint8_t* cells, std::size_t count) {
    std::array<int, 256> counts{};
    std::uint8_t best = cells[1];
    for (std::size_t at = 0; at < count * 2; at += 2) {
        if (!blank(cells[at])) continue;
        const std::uint8_t attribute = cells[at + 1];
        if (++counts[attribute] > counts[best]) best = attribute;
    }
    return best;
}

}  // namespace wup::platform::screen_cells
