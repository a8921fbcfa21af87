#include "dialogs/line_input.h"

#include "core/editor.h"

namespace wup {

namespace {

constexpr std::uint8_t enter = 0x0D;
constexpr std::uint8_t escape = 0x1B;
constexpr std::uint8_t backspace = 0x08;
constexpr std::uint8_t extended = 0x00;
// The grey cursor keys of the enhanced keyboard act as their keypad twins.
constexpr std::uint8_t grey_key = 0xE0;
constexpr std::uint8_t right_arrow_scan = 0x4D;
constexpr std::uint8_t left_arrow_scan = 0x4B;
constexpr std::uint8_t blank = 0x20;

void move_to(platform::Video& video, std::uint8_t row, std::uint8_t column) {
    video.set_cursor_position({row, column});
}

}  // namespace

FieldResult run_field(Editor& editor, const LineField& field) {
    platform::Video& video = editor.machine.video();
    move_to(video, field.row, field.first_column);
    for (;;) {
        const Keystroke key = editor.machine.wait_key();
        std::uint8_t character = platform::key_character(key);
        if (character == grey_key) character = extended;
        const std::uint8_t scan = platform::key_scan_code(key);
        // The display holds the cursor: every key starts from where it stands.
        const std::uint8_t column = video.cursor_position().column;

        if (character == enter) return FieldResult::accepted;
        if (character == escape) return FieldResult::cancelled;
        if (character == extended) {
            if (scan == right_arrow_scan && column < field.stop_column) {
                move_to(video, field.row, static_cast<std::uint8_t>(column + 1));
            } else if (scan == left_arrow_scan && column > field.first_column) {
                move_to(video, field.row, static_cast<std::uint8_t>(column - 1));
            }
            continue;
        }
        if (character == backspace) {
            // The gap stays: what stands right of it is no longer part of the text.
            if (column > field.first_column) {
                const auto left = static_cast<std::uint8_t>(column - 1);
                video.set_cell(field.row, left, {blank, field.blank_attribute});
                move_to(video, field.row, left);
            }
            continue;
        }
        // Typing overwrites; the stop column itself never takes a character.
        if (column < field.stop_column) {
            video.set_cell(field.row, column, {character, field.attribute});
            move_to(video, field.row, static_cast<std::uint8_t>(column + 1));
        }
    }
}

std::vector<std::uint8_t> read_field(Editor& editor, std::uint8_t row, std::uint8_t first_column,
                                     std::uint8_t width, FieldEnd end) {
    const auto screen = editor.machine.video().memory();
    const std::uint8_t first_ending = end == FieldEnd::blank_or_control ? blank : blank - 1;
    std::vector<std::uint8_t> text;
    // The cells follow screen memory order, as the text was written; the screen's end ends it.
    for (std::size_t at = platform::cell_offset(row, first_column); at < screen.size() && text.size() < width;
         at += 2) {
        const std::uint8_t character = screen[at];
        if (character <= first_ending) break;
        text.push_back(character);
    }
    return text;
}

}  // namespace wup
