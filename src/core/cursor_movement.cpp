#include "core/cursor_movement.h"

#include <cstdint>
#include <limits>

#include "core/beep.h"
#include "core/cursor_locate.h"
#include "core/editor.h"
#include "document/line_index.h"

namespace wup {

namespace {

constexpr std::uint16_t page_lines = 20;
// The cursor keys scroll no further, so that the last column of the single window shows
// document column 199 at most; End and typing go beyond.
constexpr std::uint16_t scroll_limit = 122;
// Typing scrolls on as long as the line grows; only the field's own width bounds it, and a
// line no longer than the store never comes near that.
constexpr std::uint16_t typing_scroll_limit = std::numeric_limits<std::uint16_t>::max();
constexpr std::uint8_t tab_stop_spacing = 10;
constexpr std::uint8_t last_tab_stop = 70;

// One column right; at the window's last column the text moves left instead, while the
// scroll column is below `limit`.
void step_right(Editor& editor, std::uint16_t limit) {
    WindowRecord& record = editor.state.active;
    platform::CursorPosition cursor = read_cursor(editor);
    if (cursor.column < editor.state.windows.geometry.last_cursor_column) {
        ++cursor.column;
    } else if (record.scroll_column < limit) {
        ++record.scroll_column;  // the cursor stays in the last column
    }
    put_cursor(editor, cursor);
}

// The document line under the cursor row; at or beyond the line count below the text.
std::int32_t cursor_line(const WindowRecord& record, platform::CursorPosition cursor) {
    return std::int32_t{record.top_line} + cursor.row - first_text_row;
}

}  // namespace

platform::CursorPosition read_cursor(Editor& editor) {
    const platform::CursorPosition cursor = editor.machine.video().cursor_position();
    editor.state.active.cursor_row = cursor.row;
    editor.state.active.cursor_column = cursor.column;
    return cursor;
}

void put_cursor(Editor& editor, platform::CursorPosition cursor) {
    editor.machine.video().set_cursor_position(cursor);
    editor.state.active.cursor_row = cursor.row;
    editor.state.active.cursor_column = cursor.column;
}

std::uint8_t home_column(const Editor& editor) {
    const EditorState& state = editor.state;
    if (state.windows.right_active) return state.windows.geometry.first_cursor_column;
    return static_cast<std::uint8_t>(left_margin_in(state.margins, state.windows.geometry));
}

Next cursor_up(Editor& editor) {
    WindowRecord& record = editor.state.active;
    platform::CursorPosition cursor = read_cursor(editor);
    if (cursor.row > first_text_row) {
        --cursor.row;
    } else if (record.top_line > 0) {
        --record.top_line;
    } else {
        return Next::key_entry;  // the top of the document: silently nothing
    }
    put_cursor(editor, cursor);
    return Next::redraw;
}

Next cursor_down(Editor& editor) {
    WindowRecord& record = editor.state.active;
    platform::CursorPosition cursor = read_cursor(editor);
    if (cursor_line(record, cursor) + 1 >= record.line_count) {
        refusal_beep(editor);
        return Next::key_entry;
    }
    if (cursor.row < last_text_row) {
        ++cursor.row;
    } else {
        ++record.top_line;
    }
    put_cursor(editor, cursor);
    return Next::redraw;
}

Next page_up(Editor& editor) {
    WindowRecord& record = editor.state.active;
    put_cursor(editor, read_cursor(editor));
    record.top_line = record.top_line > page_lines ? static_cast<std::uint16_t>(record.top_line - page_lines) : 0;
    return Next::redraw;
}

Next page_down(Editor& editor) {
    WindowRecord& record = editor.state.active;
    const platform::CursorPosition cursor = read_cursor(editor);
    if (std::uint32_t{record.top_line} + page_lines >= record.line_count) {
        refusal_beep(editor);
        return Next::key_entry;
    }
    // The cursor keeps its place on the screen, so it may now stand below the last line.
    record.top_line = static_cast<std::uint16_t>(record.top_line + page_lines);
    put_cursor(editor, cursor);
    return Next::redraw;
}

Next cursor_left(Editor& editor) {
    WindowRecord& record = editor.state.active;
    platform::CursorPosition cursor = read_cursor(editor);
    if (cursor.column > editor.state.windows.geometry.first_cursor_column) {
        --cursor.column;
    } else if (record.scroll_column > 0) {
        --record.scroll_column;
    }
    put_cursor(editor, cursor);
    return Next::redraw;
}

Next cursor_right(Editor& editor) {
    step_right(editor, scroll_limit);
    return Next::redraw;
}

Next cursor_home(Editor& editor) {
    platform::CursorPosition cursor = read_cursor(editor);
    editor.state.active.scroll_column = 0;
    cursor.column = home_column(editor);
    put_cursor(editor, cursor);
    return Next::redraw;
}

Next cursor_end(Editor& editor) {
    WindowRecord& record = editor.state.active;
    const WindowGeometry& geometry = editor.state.windows.geometry;
    cursor_locate(editor);
    if (record.current_line >= record.line_count || record.index == nullptr) return Next::key_entry;

    // The text length, not the line length less two: a line read from a file may end in a
    // lone CR, and the cursor belongs right after the last character either way.
    const std::uint32_t end =
        text_length(document_text(editor.machine, record), record.index[record.current_line]);
    platform::CursorPosition cursor{record.cursor_row, record.cursor_column};
    if (end + 1 >= geometry.window_text_width) {
        // The end reaches the last column or beyond: scroll so that it shows in the last
        // column. A line beyond 200 characters scrolls further than the cursor keys ever do.
        record.scroll_column = static_cast<std::uint16_t>(end + 1 - geometry.window_text_width);
        cursor.column = geometry.last_cursor_column;
    } else {
        // An end scrolled off to the left is brought back into view.
        if (end < record.scroll_column) record.scroll_column = 0;
        cursor.column = static_cast<std::uint8_t>(geometry.first_cursor_column + end - record.scroll_column);
    }
    put_cursor(editor, cursor);
    return Next::redraw;
}

Next document_start(Editor& editor) {
    WindowRecord& record = editor.state.active;
    platform::CursorPosition cursor = read_cursor(editor);
    record.top_line = 0;
    record.scroll_column = 0;
    cursor.column = home_column(editor);
    put_cursor(editor, cursor);
    return Next::redraw;
}

Next document_end(Editor& editor) {
    WindowRecord& record = editor.state.active;
    platform::CursorPosition cursor = read_cursor(editor);
    // The last page fills the window; the cursor keeps its row rather than going to the
    // last line.
    if (record.line_count >= page_lines) {
        record.top_line = static_cast<std::uint16_t>(record.line_count - page_lines);
    } else {
        record.top_line = 0;
        record.scroll_column = 0;
    }
    cursor.column = home_column(editor);
    put_cursor(editor, cursor);
    return Next::redraw;
}

Next tab_stop(Editor& editor) {
    platform::CursorPosition cursor = read_cursor(editor);
    // The stops are screen columns, so they only mean something in an unscrolled window.
    if (cursor.column < last_tab_stop && editor.state.active.scroll_column == 0) {
        cursor.column = static_cast<std::uint8_t>((cursor.column / tab_stop_spacing + 1) * tab_stop_spacing);
    }
    put_cursor(editor, cursor);
    return Next::redraw;
}

// Unlike Right, this is not held at the cursor keys' limit: a cursor left standing on the
// character just typed would put the next one in front of it, and the text would be stored
// backwards.
void cursor_advance(Editor& editor) { step_right(editor, typing_scroll_limit); }

void next_row(Editor& editor) {
    WindowRecord& record = editor.state.active;
    platform::CursorPosition cursor = read_cursor(editor);
    record.scroll_column = 0;
    cursor.column = home_column(editor);
    if (cursor.row < last_text_row) {
        ++cursor.row;
    } else {
        ++record.top_line;
    }
    put_cursor(editor, cursor);
}

}  // namespace wup
