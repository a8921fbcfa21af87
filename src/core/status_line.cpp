/*
 * Paints the fixed surroundings of the edit window straight into screen cells: a double-line
 * frame, the active document's name set into its bottom border, and the two status rows below it.
 * The name and byte count come from the active window record, so they are drawn again whenever
 * another document becomes active. Drawing the frame blanks the whole screen and therefore has to
 * come before the other parts. The name is drawn over border cells, which are put back before a
 * new name goes in.
 */
#include "core/status_line.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "core/box_glyphs.h"
#include "core/editor.h"
#include "core/number_conversion.h"
#include "core/screen_output.h"
#include "platform/text_bytes.h"

namespace wup {

namespace {

constexpr std::uint8_t frame_attribute = 0x01;
constexpr std::uint8_t cleared_screen_attribute = 0x02;
constexpr std::uint8_t byte_count_attribute = 0x02;
constexpr std::uint8_t status_attribute = 0x03;
constexpr std::uint8_t arrow_attribute = 0x0C;
constexpr std::uint8_t memory_label_attribute = 0x09;
constexpr std::uint8_t file_name_attribute = 0x70;

// Rows and columns count from 0. The frame's sides fill rows 2 to 21 between the two corner rows,
// which leaves rows 23 and 24 for the status texts.
constexpr int top_frame_row = 1;
constexpr int bottom_frame_row = 22;
constexpr int last_column = 79;
constexpr int file_name_first_column = 3;
constexpr int file_name_last_column = 67;
constexpr int label_centre = 40;

// The margin hints below hold the same codes as escapes. Their literals are split after \x1B
// because a hex escape takes in every hex digit that follows, so F3 or F5 would become part of it.
constexpr std::uint8_t left_arrow = 0x1B;
constexpr std::uint8_t right_arrow = 0x1A;

struct StatusText {
    std::string_view text;
    std::uint8_t attribute;
    std::uint8_t row;
    std::uint8_t column;
};

// Drawn in this order.
constexpr std::array status_texts{
    StatusText{"F1-Save", status_attribute, 23, 15},
    StatusText{"F2-Print", status_attribute, 24, 15},
    StatusText{"CTL-F1 HELP", status_attribute, 23, 35},
    StatusText{"ALT-X Quit", 0x04, 24, 35},
    StatusText{"Left Margin  \x1B" "F3 F4\x1A", status_attribute, 23, 60},
    StatusText{"Right Margin \x1B" "F5 F6\x1A", status_attribute, 24, 60},
    StatusText{"ALT-R Reset", status_attribute, 24, 47},
    StatusText{"F7-Keys", status_attribute, 23, 26},
    StatusText{"F8-Load", status_attribute, 24, 26},
    StatusText{"Line:", status_attribute, 24, 1},
};

void put(Editor& editor, int row, int column, std::uint8_t character, std::uint8_t attribute) {
    editor.machine.video().set_cell(row, column, {character, attribute});
}

// The arrows of the margin hints stand out from the text around them.
void colour_arrows(Editor& editor, const StatusText& entry) {
    // Runs after the text is written and rewrites only the arrow cells, keeping the character. In
    // the left margin hint the arrows are at indexes 13 and 19, so from column 60 they land on
    // columns 73 and 79, the last of the row.
    for (std::size_t i = 0; i < entry.text.size(); ++i) {
        const auto character = static_cast<std::uint8_t>(entry.text[i]);
        if (character == left_arrow || character == right_arrow) {
            put(editor, entry.row, entry.column + static_cast<int>(i), character, arrow_attribute);
        }
    }
}

}  // namespace

void draw_screen_frame(Editor& editor) {
    platform::Video& video = editor.machine.video();
    // A scroll by 0 lines blanks the rectangle instead of moving it.
    video.scroll_up(0, cleared_screen_attribute, 0, 0, platform::screen_rows - 1, last_column);
    put(editor, top_frame_row, 0, box_glyph::double_top_left, frame_attribute);
    for (int column = 1; column < last_column; ++column) {
        put(editor, top_frame_row, column, box_glyph::double_horizontal, frame_attribute);
    }
    put(editor, top_frame_row, last_column, box_glyph::double_top_right, frame_attribute);
    for (int row = top_frame_row + 1; row < bottom_frame_row; ++row) {
        put(editor, row, 0, box_glyph::double_vertical, frame_attribute);
        put(editor, row, last_column, box_glyph::double_vertical, frame_attribute);
    }
    put(editor, bottom_frame_row, 0, box_glyph::double_bottom_left, frame_attribute);
    for (int column = 1; column < last_column; ++column) {
        put(editor, bottom_frame_row, column, box_glyph::double_horizontal, frame_attribute);
    }
    put(editor, bottom_frame_row, last_column, box_glyph::double_bottom_right, frame_attribute);
}

// Restores the border between the corners where a name may have stood; a shorter name would not
// cover a longer one by itself.
void clear_file_name_area(Editor& editor) {
    for (int column = file_name_first_column; column <= file_name_last_column; ++column) {
        put(editor, bottom_frame_row, column, box_glyph::double_horizontal, frame_attribute);
    }
}

void draw_file_name(Editor& editor) {
    const WindowRecord& record = editor.state.active;
    // A name never outgrows its field, so the label stays inside the file-name area.
    const std::string_view name = dos_path_of(record);
    const int length = static_cast<int>(name.size());
    // Centres the name with one blank cell on either side. For 12 characters the blanks fall on
    // columns 33 and 46 and the name on 34 to 45; a name of 54 puts its right blank on column 67,
    // the last one that clearing restores.
    int column = label_centre - length / 2 - 1;
    put(editor, bottom_frame_row, column++, 0x00, file_name_attribute);
    for (const std::uint8_t byte : platform::as_bytes(name)) {
        put(editor, bottom_frame_row, column++, byte, file_name_attribute);
    }
    put(editor, bottom_frame_row, column, 0x00, file_name_attribute);
}

void draw_byte_count(Editor& editor) {
    NumberFields& numbers = editor.state.numbers;
    // The conversion overwrites the editor's shared number fields, so an earlier result in them is
    // lost.
    number_to_text(numbers, editor.state.active.byte_count);
    // Taking more bytes than the digit buffer holds would be undefined, hence the cap.
    const std::size_t length = std::min<std::size_t>(numbers.decimal_length, numbers.decimal_text.size());
    write_text(editor, std::span(numbers.decimal_text).first(length), byte_count_attribute, 23, 1);
    // The trailing blanks clear the tail of a longer number drawn before.
    write_text(editor, " bytes   ", status_attribute, 23, static_cast<std::uint8_t>(1 + length));
}

void draw_status_texts(Editor& editor) {
    for (const StatusText& entry : status_texts) {
        write_text(editor, entry.text, entry.attribute, entry.row, entry.column);
        colour_arrows(editor, entry);
    }
}

void draw_memory_label(Editor& editor) {
    const std::string_view label = editor.state.memory.ems_in_use ? "EMS MEMORY" : "LOW RAM";
    // The longer label ends at column 56, short of the margin hint at column 60.
    write_text(editor, label, memory_label_attribute, 23, 47);
}

void redraw_file_name_and_byte_count(Editor& editor) {
    clear_file_name_area(editor);
    draw_file_name(editor);
    draw_byte_count(editor);
}

}  // namespace wup
