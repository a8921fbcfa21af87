// Text output, boxes and the screen save, drawn straight into screen memory.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "core/next.h"

namespace wup {

struct Editor;

// Writes the bytes into consecutive cells from (row, column) in screen memory order (past
// column 79 it goes on at column 0 of the next row), each with `attribute`; nothing is
// written past the end of the screen.
void write_text(Editor& editor, std::span<const std::uint8_t> text, std::uint8_t attribute, std::uint8_t row,
                std::uint8_t column);
void write_text(Editor& editor, std::string_view text, std::uint8_t attribute, std::uint8_t row,
                std::uint8_t column);

// A box's dividing line: `length` cells of ─ (C4h) from `column` on.
void write_separator(Editor& editor, std::size_t length, std::uint8_t attribute, std::uint8_t row,
                     std::uint8_t column);

struct Box {
    std::uint8_t centre_row = 13;
    std::uint8_t centre_column = 40;
    std::uint8_t half_width = 3;
    std::uint8_t row_step = 0;
    std::uint8_t column_step = 0;
    std::uint8_t steps = 0;  // 0 to 12
    std::uint8_t attribute = 0x71;
};

// The boxes of the editor.
namespace boxes {
constexpr Box save_dialog{13, 40, 3, 1, 10, 2, 0x71};
constexpr Box load_dialog{13, 40, 3, 1, 10, 2, 0x71};
constexpr Box file_picker{13, 40, 2, 1, 1, 5, 0x71};
constexpr Box keys_panel{13, 40, 3, 1, 5, 6, 0x71};
constexpr Box printer_error{13, 40, 3, 0, 4, 3, 0x71};
constexpr Box exit_prompt{13, 40, 4, 1, 12, 1, 0x71};
constexpr Box size_limit{13, 40, 3, 0, 4, 4, 0x71};
constexpr Box allocation_error{13, 40, 3, 0, 4, 5, 0x71};
constexpr Box find_replace{13, 40, 4, 1, 6, 3, 0x71};
constexpr Box replace_question{18, 40, 4, 0, 10, 1, 0x71};
constexpr Box no_match{13, 40, 3, 0, 4, 2, 0x4E};
constexpr Box block_selection{13, 40, 3, 1, 3, 2, 0x4E};
constexpr Box help_missing{13, 40, 3, 0, 4, 4, 0x71};
}  // namespace boxes

// Records the box background attribute (the background under the cursor) and grows the box
// from its first frame to its last.
void open_box(Editor& editor, const Box& box);
// Shrinks the box and leaves its final rectangle blank in `final_attribute`.
void close_box(Editor& editor, const Box& box, std::uint8_t final_attribute);
// Copy the screen to and from the screen save area (only while it exists).
void save_screen(Editor& editor);
void restore_screen(Editor& editor);

}  // namespace wup
