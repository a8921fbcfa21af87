#include "core/cursor_locate.h"

#include "core/cursor_movement.h"
#include "core/editor.h"

namespace wup {

CursorLocation cursor_locate(Editor& editor) {
    WindowRecord& record = editor.state.active;
    const platform::CursorPosition cursor = read_cursor(editor);

    // Both sums are 16-bit, as the record's fields are: a cursor left of the window or above
    // its first row wraps around to a line or column far beyond the text, which callers
    // already treat as "past the end".
    record.current_line = static_cast<std::uint16_t>(record.top_line + cursor.row - first_text_row);
    CursorLocation location;
    location.column_in_line =
        static_cast<std::uint16_t>(cursor.column - editor.state.windows.geometry.first_cursor_column + record.scroll_column);

    if (record.current_line >= record.line_count || record.index == nullptr) {
        // Below the last line there is no entry in use to read.
        location.text_offset = record.byte_count;
        location.line_length = 0;
        return location;
    }
    const LineEntry& line = record.index[record.current_line];
    location.text_offset = std::uint32_t{line.offset} + location.column_in_line;
    location.line_length = line.length;
    return location;
}

std::uint32_t tail_length(const WindowRecord& record, std::uint32_t offset) {
    return offset < record.byte_count ? record.byte_count - offset : 0;
}

}  // namespace wup
