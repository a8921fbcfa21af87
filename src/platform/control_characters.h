// The control characters that DOS text is built from: a line ends in CR LF, a command tail
// in CR, and a text file's text may end at the end-of-file byte.
#pragma once

#include <cstdint>

namespace wup::platform {

constexpr std::uint8_t carriage_return = 0x0D;
constexpr std::uint8_t line_feed = 0x0A;
constexpr std::uint8_t end_of_file = 0x1A;

}  // namespace wup::platform
