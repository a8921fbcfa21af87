// The code page 437 line-drawing characters that the frame, the boxes, the split view's
// dividers and the usage text's rules are drawn with.
#pragma once

#include <cstdint>

namespace wup::box_glyph {

constexpr std::uint8_t single_horizontal = 0xC4;    // ─
constexpr std::uint8_t single_vertical = 0xB3;      // │

constexpr std::uint8_t double_horizontal = 0xCD;    // ═
constexpr std::uint8_t double_vertical = 0xBA;      // ║
constexpr std::uint8_t double_top_left = 0xC9;      // ╔
constexpr std::uint8_t double_top_right = 0xBB;     // ╗
constexpr std::uint8_t double_bottom_left = 0xC8;   // ╚
constexpr std::uint8_t double_bottom_right = 0xBC;  // ╝
// A double horizontal line with a single line down from it: ╤.
constexpr std::uint8_t double_down_single = 0xD1;

}  // namespace wup::box_glyph
