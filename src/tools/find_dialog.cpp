#include "tools/find_dialog.h"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "core/cursor_movement.h"
#include "core/editor.h"
#include "core/screen_output.h"
#include "dialogs/line_input.h"

namespace wup {

namespace {

constexpr std::uint8_t label_attribute = 0x70;   // black on light grey
constexpr std::uint8_t box_attribute = 0x71;     // blue on light grey
constexpr std::uint8_t answer_attribute = 0x74;  // red on light grey

struct Text {
    std::string_view text;
    std::uint8_t row;
    std::uint8_t column;
    std::uint8_t attribute;
};

constexpr std::uint8_t case_row = 10;
constexpr std::uint8_t prompt_row = 11;
constexpr std::uint8_t find_row = 12;
constexpr std::uint8_t replacement_row = 13;
constexpr std::uint8_t separator_row = 14;
constexpr std::uint8_t inner_column = 19;  // where the questions, the separator and the bottom line start
constexpr std::uint8_t inner_width = 42;
constexpr std::uint8_t case_answer_column = 42;
constexpr std::uint8_t prompt_answer_column = 34;

// The Enter-key symbol of the bottom line: a left-pointing triangle, a line and a corner.
constexpr std::string_view bottom_line = "Esc-Cancel                        \x11\xC4\xD9 Find";
static_assert(bottom_line.size() == inner_width);

constexpr std::array texts{
    Text{"TEXT FIND/REPLACE", 9, 31, box_attribute},
    Text{"Case Sensitive? (Y/N): ", case_row, inner_column, label_attribute},
    Text{"N", case_row, case_answer_column, answer_attribute},
    Text{"Prompt? (Y/N): ", prompt_row, inner_column, label_attribute},
    Text{"Y", prompt_row, prompt_answer_column, answer_attribute},
    Text{"FIND: ", find_row, 25, box_attribute},
    Text{"REPL. WITH: ", replacement_row, inner_column, box_attribute},
    Text{bottom_line, 15, inner_column, label_attribute},
};

// Every row of the dialog edits from column 31 and stops at 54, so on the answer rows the
// cursor can also move over the question; only the answer cell is read back.
constexpr std::uint8_t field_column = 31;
constexpr std::uint8_t stop_column = 54;
constexpr std::uint8_t replacement_attribute = label_attribute;

// Where Tab takes the focus next: FIND, REPL. WITH, the case answer, the prompt answer.
constexpr std::array<platform::CursorPosition, 4> focus_cycle{{
    {find_row, field_column},
    {replacement_row, field_column},
    {case_row, case_answer_column},
    {prompt_row, prompt_answer_column},
}};

constexpr std::uint8_t space = 0x20;

void draw_dialog(Editor& editor) {
    const FindState& find = editor.state.find;
    open_box(editor, boxes::find_replace);
    for (const Text& t : texts) write_text(editor, t.text, t.attribute, t.row, t.column);
    write_separator(editor, inner_width, label_attribute, separator_row, inner_column);
    // The find text kept from the last search; its zero bytes show as blank cells.
    write_text(editor, std::span(find.find_text).first(find_field_width), answer_attribute, find_row, field_column);
    const std::array<std::uint8_t, find_field_width> empty{};
    write_text(editor, empty, replacement_attribute, replacement_row, field_column);
}

// Runs the fields in the Tab cycle until Enter or Esc.
FieldResult run_fields(Editor& editor) {
    std::size_t focus = 0;
    for (;;) {
        const platform::CursorPosition start = focus_cycle[focus];
        const LineField field{start.row, field_column, stop_column, answer_attribute, box_attribute, true};
        const FieldResult result = run_field(editor, field, start.column);
        if (result != FieldResult::next_field) return result;
        focus = (focus + 1) % focus_cycle.size();
    }
}

bool answered_yes(const Editor& editor, std::uint8_t row, std::uint8_t column) {
    const std::uint8_t answer = editor.machine.video().cell(row, column).character;
    return answer == 'Y' || answer == 'y';
}

std::vector<std::uint8_t> field_text(Editor& editor, std::uint8_t row) {
    return read_field(editor, row, field_column, find_field_width, FieldEnd::control);
}

}  // namespace

FindRequest run_find_dialog(Editor& editor) {
    EditorState& state = editor.state;
    FindState& find = state.find;
    const platform::CursorPosition cursor_before = editor.machine.video().cursor_position();
    find.replacement.fill(0);
    find.replacement_length = 0;
    // The screen save area exists only with the second document.
    const bool saved = state.memory.second_present;
    if (saved) save_screen(editor);
    draw_dialog(editor);

    const FieldResult result = run_fields(editor);
    // The cursor goes back to the text whatever the dialog ends with, so that the next key
    // acts where it did before Alt+F.
    const auto leave = [&](FindRequest request) {
        if (saved) restore_screen(editor);
        put_cursor(editor, cursor_before);
        return request;
    };
    if (result == FieldResult::cancelled) return leave(FindRequest::none);

    find.case_sensitive = answered_yes(editor, case_row, case_answer_column);
    find.prompt = answered_yes(editor, prompt_row, prompt_answer_column);
    std::vector<std::uint8_t> typed = field_text(editor, find_row);
    if (typed.empty()) return leave(FindRequest::none);
    // Leading spaces belong to the find text, trailing ones do not; a field of spaces
    // leaves an empty find text behind.
    while (!typed.empty() && typed.back() == space) typed.pop_back();
    find.find_text.fill(0);
    std::ranges::copy(typed, find.find_text.begin());
    find.find_length = static_cast<std::uint16_t>(typed.size());
    if (find.find_length == 0) return leave(FindRequest::none);

    // The replacement keeps its trailing spaces.
    const std::vector<std::uint8_t> replacement = field_text(editor, replacement_row);
    std::ranges::copy(replacement, find.replacement.begin());
    find.replacement_length = static_cast<std::uint16_t>(replacement.size());

    const FindRequest request = find.replacement_length > 0 ? FindRequest::replace : FindRequest::find;
    leave(request);
    if (!find.case_sensitive) std::ranges::transform(find.find_text, find.find_text.begin(), fold_case);
    return request;
}

}  // namespace wup
