#include "core/windows.h"

#include <algorithm>
#include <string_view>

#include "core/beep.h"
#include "core/box_glyphs.h"
#include "core/cursor_movement.h"
#include "core/editor.h"
#include "core/screen_output.h"
#include "core/status_line.h"
#include "document/document_memory.h"

namespace wup {

namespace {

constexpr std::uint8_t blank_cell = 0x00;
constexpr int ruler_row = 1;
// A ruler cell with these attribute bits set marks the cursor's column.
constexpr std::uint8_t cursor_column_mark = 0x70;

// The same place in a line lies 40 columns further right in the right window.
constexpr int window_offset = right_window_first_column - full_window_first_column;

constexpr std::string_view allocation_error_text = "ERROR: Cannot allocate memory";
constexpr std::uint8_t allocation_error_attribute = 0x70;
constexpr std::uint8_t allocation_error_row = 12;
constexpr std::uint8_t allocation_error_column = 25;
// A little over two seconds.
constexpr std::uint16_t allocation_error_ticks = 40;

// The place of `column` of the left window (or the single window) as the right window
// shows it, and back. A column already in the wanted window stays; one that no window
// would hold is kept inside the window.
std::uint8_t right_window_column(std::uint8_t column) {
    int shown = column;
    if (shown < right_window_first_column) shown += window_offset;
    return static_cast<std::uint8_t>(std::min<int>(shown, geometry::right_window.last_cursor_column));
}
std::uint8_t left_window_column(std::uint8_t column) {
    constexpr WindowGeometry left = geometry::left_window;
    int shown = column;
    if (shown > left.last_cursor_column) shown -= window_offset;
    return static_cast<std::uint8_t>(std::clamp<int>(shown, left.first_cursor_column, left.last_cursor_column));
}

void put(Editor& editor, int row, int column, std::uint8_t character, std::uint8_t attribute) {
    editor.machine.video().set_cell(row, column, {character, attribute});
}

// The two dividers between the windows, the top one joining the ruler; and the right window
// blank until Tab first draws a document in it.
void draw_split_screen(Editor& editor) {
    put(editor, ruler_row, right_divider_column, box_glyph::double_down_single, divider_attribute);
    for (int row = first_text_row; row <= last_text_row; ++row) {
        put(editor, row, left_divider_column, box_glyph::single_vertical, divider_attribute);
        put(editor, row, right_divider_column, box_glyph::single_vertical, divider_attribute);
        for (int column = right_window_first_column; column <= geometry::right_window.last_cursor_column; ++column) {
            put(editor, row, column, blank_cell, editor.state.config.screen_colour);
        }
    }
    // The ruler cell above the left divider is drawn by neither window's ruler any more: the
    // single window's cursor mark must not stay on it.
    platform::Video& video = editor.machine.video();
    platform::CharacterCell cell = video.cell(ruler_row, left_divider_column);
    cell.attribute = static_cast<std::uint8_t>(cell.attribute & ~cursor_column_mark);
    video.set_cell(ruler_row, left_divider_column, cell);
}

// The error box stays on the screen until the next redraw paints the window over it.
Next show_allocation_error(Editor& editor) {
    Windows& windows = editor.state.windows;
    windows.split_view = false;
    windows.right_active = false;
    windows.geometry = geometry::single_window;
    open_box(editor, boxes::allocation_error);
    write_text(editor, allocation_error_text, allocation_error_attribute, allocation_error_row,
               allocation_error_column);
    error_triple(editor);
    Machine& machine = editor.machine;
    machine.wait_ticks(static_cast<std::uint16_t>(machine.ticks()), allocation_error_ticks);
    return Next::redraw;
}

// The second document starts as 40 empty lines named by the second new-document name, which
// the start-up gave the default drive letter.
bool create_second_document(Editor& editor) {
    EditorState& state = editor.state;
    WindowRecord& second = state.windows.right_record;
    if (!set_up_second_document(editor.machine, state.memory, second, state.second_index.data())) return false;
    give_name(second, state.start.new_name_2);
    second.host_file = {};
    second.modified = false;
    state.memory.second_present = true;
    return true;
}

}  // namespace

Next toggle_split_view(Editor& editor) {
    EditorState& state = editor.state;
    Windows& windows = state.windows;
    if (state.memory.allocation_failed) return show_allocation_error(editor);

    platform::CursorPosition cursor = read_cursor(editor);
    windows.split_view = !windows.split_view;

    if (windows.split_view) {
        if (!state.memory.second_present && !create_second_document(editor)) return show_allocation_error(editor);
        // The active document goes on in the left window; the other one waits for Tab.
        cursor.column = std::min(cursor.column, geometry::left_window.last_cursor_column);
        put_cursor(editor, cursor);
        draw_split_screen(editor);
        windows.geometry = geometry::left_window;
        return Next::redraw;
    }

    if (windows.right_active) {
        // The left window's document becomes the other document. Both cursors keep their
        // places in the text: the active one now counts from column 1, the saved one from 41.
        windows.right_record = windows.left_record;
        if (cursor.column >= right_window_first_column) cursor.column = static_cast<std::uint8_t>(cursor.column - window_offset);
        put_cursor(editor, cursor);
        windows.right_record.cursor_column = right_window_column(windows.right_record.cursor_column);
    }
    windows.geometry = geometry::single_window;
    windows.right_active = false;
    return Next::redraw;
}

Next switch_windows(Editor& editor) {
    EditorState& state = editor.state;
    Windows& windows = state.windows;
    read_cursor(editor);
    // The frame must show the other document's pages before its record is the active one.
    switch_page_maps(editor.machine, editor.state.memory);
    WindowRecord& active = state.active;
    if (!windows.right_active) {
        windows.left_record = active;
        active = windows.right_record;
        windows.geometry = geometry::right_window;
        active.cursor_column = right_window_column(active.cursor_column);
    } else {
        windows.right_record = active;
        active = windows.left_record;
        windows.geometry = geometry::left_window;
        active.cursor_column = left_window_column(active.cursor_column);
    }
    windows.right_active = !windows.right_active;
    redraw_file_name_and_byte_count(editor);
    put_cursor(editor, {active.cursor_row, active.cursor_column});
    return Next::redraw;
}

Next tab_key(Editor& editor) {
    return editor.state.windows.split_view ? switch_windows(editor) : tab_stop(editor);
}

Next exchange_documents(Editor& editor) {
    EditorState& state = editor.state;
    Windows& windows = state.windows;
    if (!state.memory.second_present || windows.split_view) return Next::redraw;
    // The document put away keeps the cursor's place; the one brought in takes the cursor
    // where it stands, with its own top line and scroll column.
    read_cursor(editor);
    switch_page_maps(editor.machine, editor.state.memory);
    windows.left_record = state.active;
    state.active = windows.right_record;
    windows.right_record = windows.left_record;
    redraw_file_name_and_byte_count(editor);
    read_cursor(editor);
    return Next::redraw;
}

}  // namespace wup
