// Maps the screen cursor to the text of the active document.
#pragma once

#include <cstdint>

#include "core/next.h"
#include "document/window_record.h"

namespace wup {

struct Editor;

struct CursorLocation {
    std::uint32_t text_offset = 0;    // line offset + column in line
    std::uint16_t column_in_line = 0; // zero-based, may lie right of the line's end
    std::uint16_t line_length = 0;    // terminator included; 0 below the last line
};

// Reads the cursor (BIOS), stores cursor row, cursor column and current line in the active
// record, and returns where the cursor stands in the text.
CursorLocation cursor_locate(Editor& editor);

// Bytes from `offset` to the end of the active document's text.
std::uint32_t tail_length(const WindowRecord& record, std::uint32_t offset);

}  // namespace wup
