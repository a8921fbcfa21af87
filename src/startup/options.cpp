#include "startup/options.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "core/editor.h"
#include "platform/codepage437.h"
#include "platform/control_characters.h"

namespace wup {

namespace {

// The first byte of the tail is the blank DOS leaves after the program's name.
constexpr std::size_t first_copied_byte = 2;
// Bytes below this end the file name: blanks, tabs and every control character.
constexpr std::uint8_t first_name_byte = 0x21;

constexpr std::uint16_t invalid_page_length = 0;

// The screen colours that /C selects, by letter from A.
constexpr std::array<std::uint8_t, 14> colour_table{0x01, 0x02, 0x03, 0x04, 0x05, 0x07, 0x09,
                                                    0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x17, 0x1E};

bool holds_slash(std::span<const std::uint8_t> area) { return std::ranges::find(area, '/') != area.end(); }

// Whether `word` stands at `p`, wholly inside the area: nothing past the area's end counts.
bool at(std::span<const std::uint8_t> area, std::size_t p, std::string_view word) {
    if (p > area.size() || area.size() - p < word.size()) return false;
    return std::equal(word.begin(), word.end(), area.begin() + static_cast<std::ptrdiff_t>(p),
                      [](char expected, std::uint8_t byte) { return static_cast<std::uint8_t>(expected) == byte; });
}

bool is_digit(std::span<const std::uint8_t> area, std::size_t p) {
    return p < area.size() && area[p] >= '0' && area[p] <= '9';
}

// The two bytes after "/P": two digits give the page length; anything else a value that the
// range test after the scan replaces by the default.
std::uint16_t page_length_at(std::span<const std::uint8_t> area, std::size_t p) {
    if (!is_digit(area, p) || !is_digit(area, p + 1)) return invalid_page_length;
    return static_cast<std::uint16_t>((area[p] - '0') * 10 + (area[p + 1] - '0'));
}

// Returns true at "/?".
bool scan_area(EditorState& state, std::span<const std::uint8_t> area) {
    for (std::size_t p = 0; p < area.size(); ++p) {
        if (at(area, p, "/NEM")) {
            state.memory.ems_flags |= ems_flag::refused;
        } else if (at(area, p, "/P")) {
            p += 2;
            state.config.page_length = page_length_at(area, p);
        } else if (at(area, p, "/C")) {
            p += 2;
            if (p < area.size() && area[p] >= 'A' && area[p] < 'A' + colour_table.size()) {
                state.config.screen_colour = colour_table[area[p] - 'A'];
            }
        }
        if (at(area, p, "/?")) return true;
    }
    return false;
}

}  // namespace

void split_command_tail(EditorState& state, std::span<const std::uint8_t, 128> tail) {
    WindowRecord& record = state.active;
    record.file_name.fill(0);
    record.name_length = 0;
    state.start.option_text.fill(0);

    // The text is the length byte's count of bytes after it, and ends early at a CR or NUL.
    const std::size_t end = std::min<std::size_t>(std::size_t{1} + tail[0], tail.size());
    std::size_t p = first_copied_byte;
    std::size_t name_bytes = 0;
    for (; p < end && tail[p] >= first_name_byte; ++p) {
        // The field's size bounds the name: the rest of an over-long first word is dropped.
        if (name_bytes < record.file_name.size()) record.file_name[name_bytes++] = tail[p];
    }
    record.name_length = static_cast<std::uint16_t>(name_bytes);
    for (std::size_t option_bytes = 0;
         p < end && tail[p] != platform::carriage_return && tail[p] != 0 && option_bytes < state.start.option_text.size(); ++p) {
        state.start.option_text[option_bytes++] = tail[p];
    }
}

bool scan_options(EditorState& state) {
    WindowRecord& record = state.active;
    // Without a name the rest of the tail is not looked at either.
    if (record.name_length == 0) return false;
    platform::capitalise_letters(record.file_name);
    platform::capitalise_letters(state.start.option_text);
    if (holds_slash(record.file_name)) {
        const bool usage = scan_area(state, record.file_name);
        // A first word that holds a '/' is never a file name.
        record.file_name.fill(0);
        record.name_length = 0;
        if (usage) return true;
    }
    return holds_slash(state.start.option_text) && scan_area(state, state.start.option_text);
}

}  // namespace wup
