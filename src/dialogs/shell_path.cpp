/*
 * Finds the shell's path by a plain byte search of the environment block and returns it as a copy,
 * independent of that block.
 */
#include "dialogs/shell_path.h"

#include <algorithm>
#include <string_view>

#include "platform/machine.h"

namespace wup {

namespace {

constexpr std::string_view comspec_marker = "COMSPEC=";
constexpr std::uint8_t last_blank = 0x20;

}  // namespace

std::optional<std::string> shell_path_in(std::span<const std::uint8_t> environment) {
    const auto block = environment.first(platform::environment_block_end(environment));
    // std::search rather than std::ranges::search, which clang 14 cannot compile on a span.
    const auto found = std::search(block.begin(), block.end(), comspec_marker.begin(), comspec_marker.end(),
                                   [](std::uint8_t byte, char c) { return byte == static_cast<std::uint8_t>(c); });
    if (found == block.end()) return std::nullopt;

    const auto value = block.subspan(static_cast<std::size_t>(found - block.begin()) + comspec_marker.size());
    const auto longest = value.first(std::min(value.size(), shell_path_bytes));
    // The zero byte that ends a variable stops the value too, so "COMSPEC=" with nothing after it
    // gives an empty string, not nullopt. When none of the bytes ends it, the whole of longest is
    // taken.
    const auto end = std::ranges::find_if(longest, [](std::uint8_t byte) { return byte <= last_blank; });
    return std::string(longest.begin(), end);
}

}  // namespace wup
