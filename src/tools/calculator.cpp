#include "tools/calculator.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <string_view>

#include "core/beep.h"
#include "core/box_glyphs.h"
#include "core/editor.h"
#include "core/keys.h"
#include "core/number_conversion.h"
#include "core/screen_output.h"
#include "tools/calculator_expression.h"

namespace wup {

namespace {

using platform::CursorPosition;

namespace attribute {
constexpr std::uint8_t panel = 0x01;   // blue on black
constexpr std::uint8_t value = 0x02;   // green: the typed characters and the results
constexpr std::uint8_t notice = 0x03;  // cyan: the bottom line and "Overflow..."
constexpr std::uint8_t label = 0x0C;   // light red
constexpr std::uint8_t format_error = 0x8E;  // blinking yellow
}  // namespace attribute

// The panel covers rows 2 to 8 and columns 35 to 74; its texts stand in columns 37 to 72.
constexpr std::uint8_t panel_top = 2;
constexpr std::uint8_t panel_left = 35;
constexpr std::size_t panel_rows = 7;
constexpr std::size_t panel_width = 40;
constexpr std::uint8_t text_column = 37;
constexpr std::uint8_t last_text_column = 72;

constexpr std::uint8_t input_row = 3;
constexpr std::uint8_t decimal_row = 4;
constexpr std::uint8_t hex_row = 5;
constexpr std::uint8_t bit_pattern_row = 6;
constexpr std::uint8_t bottom_row = 7;

// The input field: the cursor moves between these columns, and the input length is its
// distance from the first one.
constexpr std::uint8_t first_field_column = 44;
constexpr std::uint8_t last_field_column = 70;

constexpr std::uint8_t decimal_result_column = 46;
constexpr std::uint8_t hex_result_column = 42;
constexpr std::uint8_t bit_pattern_column = 56;
constexpr std::uint8_t usual_remainder_label_column = 55;
// Where the cursor waits while a result or an error is shown.
constexpr CursorPosition waiting_place{bottom_row, 72};

constexpr std::string_view input_label = "INPUT: ";
constexpr std::string_view decimal_label = "DECIMAL: ";
constexpr std::string_view hex_label = "HEX: ";
constexpr std::string_view hex_suffix = "h";
constexpr std::string_view remainder_label = "REMAINDER: ";
constexpr std::string_view bit_pattern_label = "BINARY (lsg word): ";
constexpr std::string_view overflow_message = "Overflow...";
// Each label ends where its value starts.
static_assert(text_column + input_label.size() == first_field_column);
static_assert(text_column + decimal_label.size() == decimal_result_column);
static_assert(text_column + hex_label.size() == hex_result_column);
static_assert(text_column + bit_pattern_label.size() == bit_pattern_column);
constexpr std::string_view bottom_line = "ESC - Exit     F1 - Reset ";
// Each as wide as the row's texts, so that nothing of another message stays.
constexpr std::string_view invalid_format_message = "Invalid format                      ";
constexpr std::string_view invalid_decimal_message = "Invalid decimal format              ";
static_assert(invalid_format_message.size() == last_text_column - text_column + 1);
static_assert(invalid_decimal_message.size() == invalid_format_message.size());

// A format message stays alone on the bottom row for this many ticks (about 2.25 seconds).
constexpr std::uint16_t format_message_ticks = 40;

// Codes below this are not typed into the field: control characters, the blank, ! " # $ %.
constexpr std::uint8_t first_typeable = 0x26;

using PanelImage = std::array<std::array<std::uint8_t, panel_width>, panel_rows>;

consteval PanelImage build_panel_image() {
    PanelImage image{};
    for (auto& row : image) {
        row.fill(' ');
        row.front() = box_glyph::double_vertical;
        row.back() = box_glyph::double_vertical;
    }
    for (std::size_t column = 1; column + 1 < panel_width; ++column) {
        image.front()[column] = box_glyph::double_horizontal;
        image.back()[column] = box_glyph::double_horizontal;
    }
    image.front().front() = box_glyph::double_top_left;
    image.front().back() = box_glyph::double_top_right;
    image.back().front() = box_glyph::double_bottom_left;
    image.back().back() = box_glyph::double_bottom_right;
    return image;
}

constexpr PanelImage panel_image = build_panel_image();

void set_cursor(Editor& editor, std::uint8_t row, std::uint8_t column) {
    editor.machine.video().set_cursor_position({row, column});
}

void set_field_cursor(Editor& editor) {
    set_cursor(editor, input_row, static_cast<std::uint8_t>(first_field_column + editor.state.calculator.input_length));
}

void reset(Editor& editor) {
    reset_expression(editor.state.calculator, editor.state.numbers);
    for (std::size_t row = 0; row < panel_rows; ++row) {
        write_text(editor, panel_image[row], attribute::panel, static_cast<std::uint8_t>(panel_top + row), panel_left);
    }
    write_text(editor, input_label, attribute::label, input_row, text_column);
    write_text(editor, bottom_line, attribute::notice, bottom_row, text_column);
    set_field_cursor(editor);
}

enum class Typed { enter, escape };

// Reads keys into the field until Enter or Esc.
Typed type_expression(Editor& editor) {
    CalculatorState& calculator = editor.state.calculator;
    platform::Video& video = editor.machine.video();
    for (;;) {
        const Key key = read_key(editor.machine);
        const std::uint16_t position = calculator.input_length;
        if (key.character == keys::enter_character) return Typed::enter;
        if (key.character == keys::escape_character) return Typed::escape;
        if (key.character == keys::backspace_character) {
            if (position == 0) continue;
            calculator.input[position - 1] = 0;
            --calculator.input_length;
            set_field_cursor(editor);
            video.write_cell_at_cursor({0, attribute::value});
        } else if (key.is(keys::left)) {
            // The character stays, and counts again when the cursor comes back over it.
            if (position == 0) continue;
            --calculator.input_length;
            set_field_cursor(editor);
        } else if (key.is(keys::right)) {
            if (first_field_column + position >= last_field_column) continue;
            ++calculator.input_length;
            set_field_cursor(editor);
        } else if (key.character < first_typeable) {
            continue;
        } else if (first_field_column + position >= last_field_column) {
            // The field is full: nothing is stored past it.
            refusal_beep(editor);
        } else {
            video.write_cell_at_cursor({key.character, attribute::value});
            calculator.input[position] = key.character;
            ++calculator.input_length;
            set_field_cursor(editor);
        }
    }
}

// Where "REMAINDER: " goes on a result row: at column 55, unless the result reaches it or
// the remainder from column 66 would run into the frame. The quotient and the remainder can
// never both be long (a ten-digit quotient leaves a remainder below 4), so there is always
// room for both with a blank between them.
std::uint8_t remainder_label_column(int result_end, int remainder_cells) {
    const int label_cells = static_cast<int>(remainder_label.size());
    int column = std::min<int>(usual_remainder_label_column, last_text_column + 1 - label_cells - remainder_cells);
    column = std::max(column, result_end + 2);
    assert(column + label_cells + remainder_cells - 1 <= last_text_column);
    return static_cast<std::uint8_t>(column);
}

std::span<const std::uint8_t> decimal_digits(const NumberFields& numbers) {
    return std::span(numbers.decimal_text).first(numbers.decimal_length);
}

void show_decimal_row(Editor& editor) {
    const CalculatorState& calculator = editor.state.calculator;
    NumberFields& numbers = editor.state.numbers;
    write_text(editor, decimal_label, attribute::label, decimal_row, text_column);
    number_to_text(numbers, calculator.first_value);
    write_text(editor, decimal_digits(numbers), attribute::value, decimal_row, decimal_result_column);
    if (!is_division(calculator)) return;
    const int result_end = decimal_result_column + numbers.decimal_length - 1;
    number_to_text(numbers, calculator.remainder);
    const std::uint8_t label = remainder_label_column(result_end, numbers.decimal_length);
    write_text(editor, remainder_label, attribute::label, decimal_row, label);
    write_text(editor, decimal_digits(numbers), attribute::value, decimal_row,
               static_cast<std::uint8_t>(label + remainder_label.size()));
}

// Writes the digits and their "h" from `column`; gives the column of the "h".
int write_hex(Editor& editor, std::uint32_t value, std::uint8_t column) {
    const HexText text = hex_text(value);
    write_text(editor, std::span(text.digits).first(text.length), attribute::value, hex_row, column);
    const auto suffix_column = static_cast<std::uint8_t>(column + text.length);
    write_text(editor, hex_suffix, attribute::label, hex_row, suffix_column);
    return suffix_column;
}

void show_hex_row(Editor& editor) {
    const CalculatorState& calculator = editor.state.calculator;
    write_text(editor, hex_label, attribute::label, hex_row, text_column);
    const int result_end = write_hex(editor, calculator.first_value, hex_result_column);
    if (!is_division(calculator)) return;
    const int remainder_cells = hex_text(calculator.remainder).length + static_cast<int>(hex_suffix.size());
    const std::uint8_t label = remainder_label_column(result_end, remainder_cells);
    write_text(editor, remainder_label, attribute::label, hex_row, label);
    write_hex(editor, calculator.remainder, static_cast<std::uint8_t>(label + remainder_label.size()));
}

void show_result(Editor& editor) {
    // Results show at least two digits: 5 as 05.
    editor.state.numbers.two_digit = true;
    show_decimal_row(editor);
    show_hex_row(editor);
    write_text(editor, bit_pattern_label, attribute::label, bit_pattern_row, text_column);
    write_text(editor, bit_pattern_text(editor.state.calculator.first_value), attribute::value, bit_pattern_row,
               bit_pattern_column);
}

void show_format_error(Editor& editor, std::string_view message) {
    write_text(editor, message, attribute::format_error, bottom_row, text_column);
    Machine& machine = editor.machine;
    machine.wait_ticks(static_cast<std::uint16_t>(machine.ticks()), format_message_ticks);
}

void show_outcome(Editor& editor, Calculation outcome) {
    switch (outcome) {
        case Calculation::result: show_result(editor); break;
        case Calculation::invalid_format: show_format_error(editor, invalid_format_message); break;
        case Calculation::invalid_decimal_format: show_format_error(editor, invalid_decimal_message); break;
        case Calculation::overflow:
            write_text(editor, overflow_message, attribute::notice, decimal_row, text_column);
            break;
    }
}

// After a result or an error: true for F1 (a new expression), false for Esc.
bool wait_for_escape_or_f1(Editor& editor) {
    // The bottom line covers the start of a format message; the rest of it is blanks.
    write_text(editor, bottom_line, attribute::notice, bottom_row, text_column);
    editor.machine.video().set_cursor_position(waiting_place);
    for (;;) {
        const Key key = read_key(editor.machine);
        if (key.character == keys::escape_character) return false;
        if (key.is(keys::f(1))) return true;
    }
}

// One expression from the reset on: true when F1 asks for the next one.
bool run_expression(Editor& editor) {
    reset(editor);
    if (type_expression(editor) == Typed::escape) return false;
    show_outcome(editor, evaluate_expression(editor.state.calculator, editor.state.numbers));
    return wait_for_escape_or_f1(editor);
}

}  // namespace

Next hex_calculator(Editor& editor) {
    CalculatorState& calculator = editor.state.calculator;
    platform::Video& video = editor.machine.video();
    calculator.saved_cursor = video.cursor_position();
    calculator.saved_two_digit = editor.state.numbers.two_digit;
    while (run_expression(editor)) {
    }
    // The panel stays until the screen is restored or the edit window redrawn.
    video.set_cursor_position(calculator.saved_cursor);
    editor.state.numbers.two_digit = calculator.saved_two_digit;
    return Next::redraw;
}

}  // namespace wup
