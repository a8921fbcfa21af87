// Where the help file is looked for after the current directory: the directory that the
// environment variable WUPHLP names.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/text_bytes.h"

namespace wup {

// The path of the help file with its closing zero byte fits these bytes.
constexpr std::size_t help_path_bytes = 80;

struct HelpPath {
    std::array<std::uint8_t, help_path_bytes> bytes{};
    std::uint16_t length = 0;            // without the zero byte
    std::uint16_t directory_length = 0;  // its backslash included

    std::string_view text() const { return platform::as_text(std::span(bytes).first(length)); }
};

// The value of WUPHLP, up to its first byte of 20h or below, as a directory: a backslash is
// added unless it ends in one, so an empty value names the root; then "wup.hlp". WUPHLP
// counts only as a whole variable name at the start of an entry, and the search stops where
// the block ends (at two zero bytes in a row, or at the end of the bytes given). Nothing
// when there is no WUPHLP, or when its directory is too long for the path: a shorter path
// cut from it would name another directory.
std::optional<HelpPath> help_path_in(std::span<const std::uint8_t> environment);

}  // namespace wup
