#include "dialogs/line_input.h"

#include "core/editor.h"
#include "core/keys.h"

namespace wup {

namespace {

constexpr std::uint8_t blank = 0x20;

void move_to(platform::Video& video, std::uint8_t row, std::uint8_t column) {
    video.set_cursor_position({row, column});
}

}  // namespace

FieldResult run_field(Editor& editor, const LineField& field) { return run_field(editor, field, field.first_column); }

FieldResult run_field(Editor& editor, const LineField& field, std::uint8_t start_column) {
    platform::Video& video = editor.machine.video();
    move_to(video, field.row, start_column);
    for (;;) {
        const Key key = read_key(editor.machine);
        const std::uint8_t character = key.character;
        // The display holds the cursor: every key starts from where it stands.
        const std::uint8_t column = video.cursor_position().column;

        if (character == keys::enter_character) return FieldResult::accepted;
        if (character == keys::escape_character) return FieldResult::cancelled;
        if (character == keys::tab_character && field.tab_leaves) return FieldResult::next_field;
        if (key.extended()) {
            if (key.is(keys::right) && column < field.stop_column) {
                move_to(video, field.row, static_cast<std::uint8_t>(column + 1));
            } else if (key.is(keys::left) && column > field.first_column) {
                move_to(video, field.row, static_cast<std::uint8_t>(column - 1));
            }
            continue;
        }
        if (character == keys::backspace_character) {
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
