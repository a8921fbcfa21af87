// Which command interpreter F9 runs: the value of COMSPEC in the environment block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace wup {

// The longest shell path taken from the environment; a longer value is cut there.
constexpr std::size_t shell_path_bytes = 80;

// The bytes after the first "COMSPEC=" in `environment`, up to the first byte of 20h or
// below, at most shell_path_bytes of them. The search looks at every place in the block,
// not only at the start of a variable, so "OLDCOMSPEC=" counts too, and it stops where
// the block ends: at two zero bytes in a row, or at the end of the bytes given when they
// lack that ending. Nothing when there is no "COMSPEC=".
std::optional<std::string> shell_path_in(std::span<const std::uint8_t> environment);

}  // namespace wup
