/*
 * Turns a raw environment block into the help file's full path. The block is walked entry by
 * entry, and the value found stays a view into the caller's bytes until it is copied. The total
 * length is checked before that copy, which has no bounds checks of its own.
 */
#include "tools/help_path.h"

#include <algorithm>

#include "platform/machine.h"
#include "tools/help_file_format.h"

namespace wup {

namespace {

constexpr std::string_view variable = "WUPHLP=";
constexpr std::uint8_t last_blank = 0x20;
constexpr std::uint8_t backslash = '\\';

bool starts_with(std::span<const std::uint8_t> bytes, std::string_view prefix) {
    // The size test comes first because std::equal reads as many bytes as the prefix has.
    return bytes.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), bytes.begin(),
                      [](char c, std::uint8_t byte) { return byte == static_cast<std::uint8_t>(c); });
}

// The value of the first entry that is WUPHLP, to the end of its entry.
std::optional<std::span<const std::uint8_t>> wuphlp_value(std::span<const std::uint8_t> environment) {
    auto rest = environment.first(platform::environment_block_end(environment));
    while (!rest.empty()) {
        const auto entry_end = std::ranges::find(rest, std::uint8_t{0});
        const auto entry = rest.first(static_cast<std::size_t>(entry_end - rest.begin()));
        if (starts_with(entry, variable)) return entry.subspan(variable.size());
        // An entry that reaches the end without a zero byte is the last; stepping over it would
        // leave the span.
        if (entry_end == rest.end()) break;
        rest = rest.subspan(entry.size() + 1);
    }
    return std::nullopt;
}

}  // namespace

std::optional<HelpPath> help_path_in(std::span<const std::uint8_t> environment) {
    const auto value = wuphlp_value(environment);
    if (!value) return std::nullopt;
    const auto directory = value->first(static_cast<std::size_t>(
        std::ranges::find_if(*value, [](std::uint8_t byte) { return byte <= last_blank; }) - value->begin()));
    // back() needs a non-empty span, so emptiness is tested first.
    const bool add_backslash = directory.empty() || directory.back() != backslash;
    const std::size_t directory_length = directory.size() + (add_backslash ? 1 : 0);
    // The name takes 7 bytes and the closing zero 1, leaving 72 for the directory: C:\HELP gains a
    // backslash, so directory_length is 8 and length 15.
    if (directory_length + help_file::file_name.size() + 1 > help_path_bytes) return std::nullopt;

    HelpPath path;
    auto out = std::ranges::copy(directory, path.bytes.begin()).out;
    if (add_backslash) *out++ = backslash;
    out = std::ranges::copy(help_file::file_name, out).out;
    *out = 0;
    path.directory_length = static_cast<std::uint16_t>(directory_length);
    path.length = static_cast<std::uint16_t>(directory_length + help_file::file_name.size());
    return path;
}

}  // namespace wup
