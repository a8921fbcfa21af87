#include "editing/editing.h"

#include <algorithm>
#include <span>
#include <string_view>

#include "core/beep.h"
#include "core/cursor_locate.h"
#include "core/cursor_movement.h"
#include "core/editor.h"
#include "core/redraw.h"
#include "core/screen_output.h"
#include "document/editing_primitives.h"
#include "document/line_index.h"

namespace wup {

namespace {

constexpr std::uint8_t space = 0x20;
constexpr std::uint8_t console_bell = 0x07;

constexpr std::string_view size_limit_text = "! Max file size Reached !";
constexpr std::uint8_t size_limit_text_row = 12;
constexpr std::uint8_t size_limit_text_column = 27;
constexpr std::uint8_t size_limit_text_attribute = 0x70;
// The box stays up for a little over a second before the keys typed meanwhile are dropped.
constexpr std::uint16_t size_limit_pause_ticks = 20;

// The cursor, as cursor locate read it, and the line under it.
struct Place {
    CursorLocation location;
    bool on_a_line = false;   // the cursor row shows a line of the document
    bool on_last_line = false;
    std::uint32_t line_start = 0;
    std::uint16_t text_length = 0;  // the characters before the terminator
};

Place locate(Editor& editor) {
    Place place;
    place.location = cursor_locate(editor);
    const WindowRecord& record = editor.state.active;
    if (record.index == nullptr || record.current_line >= record.line_count) return place;
    const LineEntry& line = record.index[record.current_line];
    const std::span<const std::uint8_t> text = document_text(editor.machine, record);
    // A line that does not lie inside the store is treated like no line at all, so that no
    // byte outside the store is ever written.
    if (std::size_t{line.offset} + line.length > std::min<std::size_t>(record.byte_count, text.size())) return place;
    place.on_a_line = true;
    place.on_last_line = record.current_line + 1u == record.line_count;
    place.line_start = line.offset;
    place.text_length = text_length(text, line);
    return place;
}

bool above_size_limit(const Editor& editor) { return editor.state.active.byte_count > edit_size_limit; }

// An edit may not take the text past what a save can write and a load can read back.
bool would_outgrow_a_file(const Editor& editor, std::uint32_t added) {
    return editor.state.active.byte_count + added > max_file_bytes;
}

// On the cursor's row; the record keeps its copy of the position in step.
void set_cursor_column(Editor& editor, std::uint8_t column) {
    put_cursor(editor, {editor.machine.video().cursor_position().row, column});
}

// The bell rings where the right margin shows on the screen; the split view has no bell.
bool at_right_margin(const Editor& editor, std::uint8_t screen_column) {
    const EditorState& state = editor.state;
    return !state.windows.split_view && static_cast<int>(screen_column) == state.margins.right - state.active.scroll_column;
}

// After a primitive that changed nothing. Only the store's real limits show the size-limit
// box; a request the document did not fit is a fault of the program, not the user's limit,
// and the key is just dropped.
Next not_edited(Editor& editor, EditResult result) {
    if (result == EditResult::no_room) show_size_limit_box(editor);
    return Next::redraw;
}

}  // namespace

Next type_character(Editor& editor, std::uint8_t character) {
    EditorState& state = editor.state;
    state.active.modified = true;
    const Place place = locate(editor);
    // The bell comes before the refusal, so it rings on the last line as well.
    if (at_right_margin(editor, state.active.cursor_column)) margin_bell(editor);
    if (!place.on_a_line || place.on_last_line) {
        refusal_beep(editor);
        return Next::key_entry;
    }

    const std::uint16_t k = place.location.column_in_line;
    const std::uint16_t length = place.text_length;
    const std::uint32_t offset = place.location.text_offset;
    const DocumentView document = document_view(editor.machine, state.active);
    EditResult result = EditResult::done;
    if (k >= length) {
        const std::uint32_t terminator = place.line_start + length;
        const std::uint32_t count = std::uint32_t{k} - length + 1;
        // A count beyond 16 bits cannot come from a cursor inside the window; such a cursor
        // is refused like a full store.
        result = above_size_limit(editor) || count > 0xFFFF || would_outgrow_a_file(editor, count)
                     ? EditResult::no_room
                     : pad_and_insert(document, terminator, tail_length(state.active, terminator),
                                      static_cast<std::uint16_t>(count), character);
    } else if (state.insert_mode) {
        // The bell of a line that grows to the margin rings after the insert, with the
        // window still as it was before it.
        const bool reaches_margin = !state.windows.split_view && length + 1u == state.margins.right;
        if (reaches_margin) redraw_if_due(editor);
        result = above_size_limit(editor)
                     ? EditResult::no_room
                     : insert_character(document, offset, tail_length(state.active, offset), character);
        if (result == EditResult::done && reaches_margin) margin_bell(editor);
    } else {
        document.text[offset] = character;
    }
    if (result != EditResult::done) return not_edited(editor, result);
    cursor_advance(editor);
    return Next::redraw;
}

Next refuse_character(Editor& editor) {
    refusal_beep(editor);
    return Next::key_entry;
}

Next enter_key(Editor& editor) {
    EditorState& state = editor.state;
    if (!state.insert_mode) {
        // Overwrite mode only moves the cursor, and leaves the modified flag alone.
        const Place place = locate(editor);
        if (!place.on_a_line || place.on_last_line) {
            refusal_beep(editor);
            return Next::key_entry;
        }
        next_row(editor);
        return Next::redraw;
    }

    state.active.modified = true;
    if (above_size_limit(editor)) {
        show_size_limit_box(editor);
        return Next::redraw;
    }
    Place place = locate(editor);
    // Enter on the last line itself is allowed: it is how the document grows.
    if (!place.on_a_line) {
        refusal_beep(editor);
        return Next::key_entry;
    }
    if (place.location.column_in_line > place.text_length) {
        // Right of the text the line splits at its start: the text moves down whole. A split
        // refused then shows its box over the window as it was before the move.
        redraw_if_due(editor);
        state.active.scroll_column = 0;
        set_cursor_column(editor, state.windows.geometry.first_cursor_column);
        place = locate(editor);
    }
    const std::uint32_t offset = place.location.text_offset;
    // A split that the store or the index could not hold is refused like a full document.
    const EditResult result =
        split_line(document_view(editor.machine, state.active), offset, place.location.column_in_line,
                   tail_length(state.active, offset), left_margin_in(state.margins, state.windows.geometry));
    if (result != EditResult::done) return not_edited(editor, result);
    next_row(editor);
    return Next::redraw;
}

Next backspace_key(Editor& editor) {
    EditorState& state = editor.state;
    state.active.modified = true;
    const Place place = locate(editor);
    const std::uint16_t k = place.location.column_in_line;
    // Backspace blanks the character left of the cursor; it never removes one.
    if (place.on_a_line && k >= 1 && k <= place.text_length) {
        document_text(editor.machine, state.active)[place.location.text_offset - 1] = space;
    }
    const std::uint8_t column = state.active.cursor_column;
    if (column > state.windows.geometry.first_cursor_column) {
        set_cursor_column(editor, static_cast<std::uint8_t>(column - 1));
    } else if (state.active.scroll_column > 0) {
        --state.active.scroll_column;
    }
    return Next::redraw;
}

Next delete_key(Editor& editor) {
    EditorState& state = editor.state;
    state.active.modified = true;
    const Place place = locate(editor);
    if (!place.on_a_line) return Next::key_entry;
    const std::uint16_t length = place.text_length;
    if (place.location.column_in_line < length) {
        const std::uint32_t offset = place.location.text_offset;
        delete_character(document_view(editor.machine, state.active), offset, tail_length(state.active, offset));
        return Next::redraw;
    }
    if (place.on_last_line) return Next::key_entry;

    // The cursor goes right after the text before the join. When the window is scrolled
    // past the line's end, that place lies left of the window and the view goes back: to the
    // line's start when the place fits the window, otherwise so far that it shows in the last
    // column, as End shows it.
    const WindowGeometry& geometry = state.windows.geometry;
    if (state.active.scroll_column > length) {
        state.active.scroll_column = length + 1u >= geometry.window_text_width
                                         ? static_cast<std::uint16_t>(length + 1u - geometry.window_text_width)
                                         : 0;
    }
    set_cursor_column(editor, static_cast<std::uint8_t>(geometry.first_cursor_column + length - state.active.scroll_column));
    const std::uint32_t terminator = place.line_start + length;
    join_lines(document_view(editor.machine, state.active), terminator, tail_length(state.active, terminator));
    return Next::redraw;
}

Next delete_line_key(Editor& editor) {
    EditorState& state = editor.state;
    state.active.modified = true;
    const std::uint8_t column = editor.machine.video().cursor_position().column;
    // The line goes whole, whatever the scroll column: locate its first byte.
    set_cursor_column(editor, state.windows.geometry.first_cursor_column);
    const Place place = locate(editor);
    if (!place.on_a_line || place.on_last_line || state.active.current_line == 0) return Next::key_entry;

    const std::uint32_t start = place.line_start;
    delete_line(document_view(editor.machine, state.active), start, tail_length(state.active, start));
    set_cursor_column(editor, column);
    return Next::redraw;
}

void show_size_limit_box(Editor& editor) {
    EditorState& state = editor.state;
    Machine& machine = editor.machine;
    const bool saved = state.memory.second_present;
    if (saved) save_screen(editor);
    open_box(editor, boxes::size_limit);
    write_text(editor, size_limit_text, size_limit_text_attribute, size_limit_text_row, size_limit_text_column);
    machine.console_char(console_bell);
    machine.wait_ticks(static_cast<std::uint16_t>(machine.ticks()), size_limit_pause_ticks);
    // Nothing more may be injected, and nothing typed meanwhile may reach the text.
    state.injected.paste.active = false;
    state.injected.time.active = false;
    state.injected.date.active = false;
    while (machine.key_waiting()) machine.wait_key();
    if (saved) restore_screen(editor);
}

}  // namespace wup
