/*
 * Lays out a file dialog on fixed screen rows and shows messages in its field. The caller draws
 * the frame first, then runs the field, and show_field_message holds it up until the wait ends.
 */
#include "dialogs/file_dialog_frame.h"

#include <string>

#include "core/beep.h"
#include "core/editor.h"

namespace wup {

namespace {

constexpr std::uint8_t title_attribute = 0x74;
constexpr std::uint8_t text_attribute = 0x70;
constexpr std::size_t separator_length = 44;
// 11h C4h D9h is the Enter key's symbol; the bottom line puts it before the action's name.
constexpr std::string_view cancel = "Esc-Cancel";
constexpr std::string_view enter_symbol = "\x11\xC4\xD9 ";
constexpr std::uint16_t message_ticks = 30;

}  // namespace

void draw_file_dialog(Editor& editor, const Box& box, std::string_view title, std::uint8_t title_column,
                      std::string_view action) {
    open_box(editor, box);
    write_text(editor, title, title_attribute, 10, title_column);
    write_separator(editor, separator_length, text_attribute, 13, 18);
    std::string bottom_line(cancel);
    const std::size_t right_part = enter_symbol.size() + action.size();
    // Spaces push the action to the right edge: for "Load", 44 - 10 - 8 leaves 26. The subtraction
    // is unsigned, so an action may have at most 30 characters.
    bottom_line.append(separator_length - cancel.size() - right_part, ' ');
    bottom_line.append(enter_symbol).append(action);
    write_text(editor, bottom_line, text_attribute, 14, 18);
    // Six characters from column 18 end at 23, just before file_field's first column.
    write_text(editor, "FILE: ", title_attribute, 12, 18);
}

void show_field_message(Editor& editor, std::string_view message) {
    write_text(editor, message, text_attribute, file_field.row, file_field.first_column);
    refusal_beep(editor);
    Machine& machine = editor.machine;
    // The wait counts from the tick read after refusal_beep returns; the message stays in the
    // cells until the caller overwrites it.
    machine.wait_ticks(static_cast<std::uint16_t>(machine.ticks()), message_ticks);
}

}  // namespace wup
