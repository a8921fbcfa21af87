/*
 * Draws a question over the screen and holds control in its own key loop until it is answered.
 * Keys come through read_key, not from the main loop's injected text, so a waiting paste cannot
 * answer.
 */
#include "core/question_box.h"

#include "core/editor.h"
#include "core/keys.h"
#include "core/screen_output.h"

namespace wup {

namespace {

constexpr std::uint8_t title_attribute = 0x74;
constexpr std::uint8_t text_attribute = 0x70;
constexpr std::uint8_t title_row = 11;
constexpr std::uint8_t separator_row = 12;
constexpr std::uint8_t answers_row = 13;
constexpr std::uint8_t line_column = 25;
// Columns 25 to 54, shared by the dividing line and the answers.
constexpr std::size_t line_length = 30;

}  // namespace

bool ask_in_question_box(Editor& editor, std::string_view title, std::uint8_t title_column,
                         std::string_view answers) {
    // The box goes first, since the texts are written on top of it.
    open_box(editor, boxes::exit_prompt);
    write_text(editor, title, title_attribute, title_row, title_column);
    write_separator(editor, line_length, text_attribute, separator_row, line_column);
    write_text(editor, answers, text_attribute, answers_row, line_column);
    for (;;) {
        const Key key = read_key(editor.machine);
        if (key.character == keys::enter_character) return true;
        if (key.character == keys::escape_character) return false;
    }
}

}  // namespace wup
