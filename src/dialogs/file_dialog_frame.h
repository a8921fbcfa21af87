// What the load and the save dialog share: their box with its title, separator and bottom
// line, the FILE field, and the way a message is shown in that field.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/next.h"
#include "core/screen_output.h"
#include "dialogs/line_input.h"

namespace wup {

struct Editor;

constexpr LineField file_field{12, 24, 61, 0x71, 0x71};
// Cells read back from the field: columns 24 to 62, up to the box frame.
constexpr std::uint8_t file_field_width = 39;
// Messages shown in the field fill this many cells.
constexpr std::size_t file_field_message_length = 38;

// Opens the dialog's box and writes its title at (10, title_column), the separator, the
// bottom line ("Esc-Cancel", the Enter symbol and `action`) and the "FILE: " label.
void draw_file_dialog(Editor& editor, const Box& box, std::string_view title, std::uint8_t title_column,
                      std::string_view action);

// Writes `message` (file_field_message_length characters) over the field, sounds the
// refusal beep and leaves it there for 30 clock ticks.
void show_field_message(Editor& editor, std::string_view message);

}  // namespace wup
