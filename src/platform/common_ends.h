// How many bytes two texts have in common at their start, or at their end: what a change
// between them left alone.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace wup::platform {

// Compared in large blocks first, so that a long common part costs few calls, and then in
// smaller ones inside the first block that differs, down to the byte.
inline constexpr std::array<std::size_t, 3> compared_blocks{8192, 512, 32};

inline std::size_t common_prefix(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
    const std::size_t size = std::min(a.size(), b.size());
    std::size_t same = 0;
    for (const std::size_t block : compared_blocks) {
        while (same + block <= size && std::memcmp(a.data() + same, b.data() + same, block) == 0) same += block;
    }
    while (same < size && a[same] == b[same]) ++same;
    return same;
}

inline std::size_t common_suffix(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
    const std::size_t size = std::min(a.size(), b.size());
    std::size_t same = 0;
    for (const std::size_t block : compared_blocks) {
        while (same + block <= size &&
               std::memcmp(a.data() + a.size() - same - block, b.data() + b.size() - same - block, block) == 0) {
            same += block;
        }
    }
    while (same < size && a[a.size() - 1 - same] == b[b.size() - 1 - same]) ++same;
    return same;
}

}  // namespace wup::platform
