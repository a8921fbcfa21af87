// The one-line text entry of the dialogs. It lives on the screen itself: keys change the
// cells and move the cursor, and the caller reads the text back from the cells.
#pragma once

#include <cstdint>
#include <vector>

#include "core/next.h"

namespace wup {

struct Editor;

struct LineField {
    std::uint8_t row = 12;
    std::uint8_t first_column = 24;  // the cursor never goes left of it
    std::uint8_t stop_column = 61;   // the cursor never goes right of it; nothing is typed into it
    std::uint8_t attribute = 0x71;   // typed characters
    std::uint8_t blank_attribute = 0x71;  // the spaces Backspace leaves
    // Tab leaves the field for the dialog's next one; otherwise it is typed like any character.
    bool tab_leaves = false;
};

enum class FieldResult { accepted, cancelled, next_field };

// Puts the cursor on the field's first column and takes keys until Enter or Esc (or Tab,
// when the field lets it leave).
FieldResult run_field(Editor& editor, const LineField& field);
// The same with the cursor starting on `start_column` of the field's row.
FieldResult run_field(Editor& editor, const LineField& field, std::uint8_t start_column);

// Which code ends the text read back.
enum class FieldEnd {
    blank_or_control,  // the first code of 20h or below (file names)
    control,           // the first code below 20h (spaces belong to the text)
};

// The characters from (row, first column) rightwards, up to the first cell that ends the
// text, and at most `width` of them.
std::vector<std::uint8_t> read_field(Editor& editor, std::uint8_t row, std::uint8_t first_column,
                                     std::uint8_t width, FieldEnd end);

}  // namespace wup
