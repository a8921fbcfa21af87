// Text written in a test as the bytes the program takes and gives: a copy of every byte,
// zero bytes included.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace wup::test_support {

inline std::vector<std::uint8_t> bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

}  // namespace wup::test_support
