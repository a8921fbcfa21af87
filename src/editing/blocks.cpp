#include "editing/blocks.h"

#include <string_view>

#include "core/cursor_locate.h"
#include "core/cursor_movement.h"
#include "core/editor.h"
#include "core/keys.h"
#include "core/screen_output.h"
#include "document/editing_primitives.h"
#include "document/line_ends.h"

namespace wup {

namespace {

// A selected cell shows black on light grey; the capture knows it by its background alone.
constexpr std::uint8_t highlight_attribute = 0x70;
constexpr std::uint8_t background_bits = 0x70;
// The selection stays inside the frame: its right edge stops at the last column before it.
constexpr int last_selectable_column = 78;
constexpr std::uint8_t empty_cell = 0x00;

constexpr std::uint8_t box_text_attribute = 0x4E;
constexpr std::size_t separator_length = 16;
constexpr std::uint8_t cut_key = '1';
constexpr std::uint8_t copy_key = '2';

bool highlighted(std::uint8_t attribute) { return (attribute & background_bits) == background_bits; }

// Gives the cells of the rectangle (inclusive) `attribute`; their characters stay.
void paint(Editor& editor, int top, int bottom, int left, int right, std::uint8_t attribute) {
    platform::Video& video = editor.machine.video();
    for (int row = top; row <= bottom; ++row) {
        for (int column = left; column <= right; ++column) {
            video.set_cell(row, column, {video.cell(row, column).character, attribute});
        }
    }
}

// The selection's rows and columns, inclusive.
int bottom_row(const BlockSelection& s) { return s.anchor_row + s.extra_rows; }
int right_column(const BlockSelection& s) { return s.anchor_column + s.extra_columns; }

// Grows or shrinks the selection with the arrow keys until Enter (true) or Esc (false).
bool mark_rectangle(Editor& editor) {
    BlockSelection& s = editor.state.block.selection;
    const std::uint8_t screen_colour = editor.state.config.screen_colour;
    for (;;) {
        const Key key = read_key(editor.machine);
        if (key.is(keys::right)) {
            if (right_column(s) < last_selectable_column) {
                ++s.extra_columns;
                paint(editor, s.anchor_row, bottom_row(s), right_column(s), right_column(s), highlight_attribute);
            }
        } else if (key.is(keys::down)) {
            if (bottom_row(s) < last_text_row) {
                ++s.extra_rows;
                paint(editor, bottom_row(s), bottom_row(s), s.anchor_column, right_column(s), highlight_attribute);
            }
        } else if (key.is(keys::left)) {
            if (s.extra_columns > 0) {
                --s.extra_columns;
                paint(editor, s.anchor_row, bottom_row(s), right_column(s) + 1, right_column(s) + 1, screen_colour);
            }
        } else if (key.is(keys::up)) {
            // A selection anchored on the first text row cannot be made shorter.
            if (s.anchor_row > first_text_row && s.extra_rows > 0) {
                --s.extra_rows;
                paint(editor, bottom_row(s) + 1, bottom_row(s) + 1, s.anchor_column, right_column(s), screen_colour);
            }
        } else if (key.is(keys::escape)) {
            return false;
        } else if (key.is(keys::enter)) {
            return true;
        }
    }
}

// Closes the row being captured with its CR, when there is room for it.
void end_row(BlockBuffer& block) {
    if (block.length >= block.bytes.size()) return;
    block.bytes[block.length++] = carriage_return;
    ++block.captured_rows;
}

// Reads the text rows cell by cell, left to right and top to bottom: every highlighted cell
// belongs to the selection, and a run of them ends at the first cell that is not. A run's
// characters are stored (empty cells left out), then a CR. A capture that would overflow
// the buffer is cut short: the row that does not fit keeps the characters that leave room
// for its CR, and nothing after it is stored.
void capture(Editor& editor) {
    BlockBuffer& block = editor.state.block;
    const platform::Video& video = editor.machine.video();
    bool in_selection = false;
    for (int row = first_text_row; row <= last_text_row; ++row) {
        for (int column = 0; column < platform::screen_columns; ++column) {
            const platform::CharacterCell cell = video.cell(row, column);
            if (highlighted(cell.attribute)) {
                in_selection = true;
                if (cell.character == empty_cell) continue;
                if (block.length + 1u >= block.bytes.size()) {
                    end_row(block);
                    return;
                }
                block.bytes[block.length++] = cell.character;
            } else if (in_selection) {
                end_row(block);
                in_selection = false;
            }
        }
    }
    // A run that reaches the screen's last text cell still ends with its CR.
    if (in_selection) end_row(block);
}

// Every highlighted cell of the text rows gets the screen colour again, the dividers of the
// split view their own. The redraw repaints only the active window, so a highlight left
// beside it would otherwise be taken for part of the next selection.
void clear_highlight(Editor& editor) {
    platform::Video& video = editor.machine.video();
    const std::uint8_t screen_colour = editor.state.config.screen_colour;
    const bool split_view = editor.state.windows.split_view;
    for (int row = first_text_row; row <= last_text_row; ++row) {
        for (int column = 0; column < platform::screen_columns; ++column) {
            const platform::CharacterCell cell = video.cell(row, column);
            if (!highlighted(cell.attribute)) continue;
            const bool divider = split_view && (column == left_divider_column || column == right_divider_column);
            video.set_cell(row, column, {cell.character, divider ? divider_attribute : screen_colour});
        }
    }
}

void show_select_box(Editor& editor) {
    open_box(editor, boxes::block_selection);
    write_text(editor, "SELECT", box_text_attribute, 10, 37);
    write_separator(editor, separator_length, box_text_attribute, 11, 32);
    write_text(editor, "1.) Cut", box_text_attribute, 12, 36);
    write_text(editor, "2.) Copy", box_text_attribute, 13, 36);
}

// Waits for 1 (Cut: true) or 2 (Copy: false); any other key leaves the box where it is, so
// that no choice is ever awaited with the box out of sight.
bool cut_chosen(Editor& editor) {
    for (;;) {
        const Key key = read_key(editor.machine);
        if (key.character == cut_key) return true;
        if (key.character == copy_key) return false;
    }
}

// Removes one whole line per captured row, from the cursor's line down, whatever columns the
// selection covered; the document's last line always stays.
void cut_lines(Editor& editor) {
    EditorState& state = editor.state;
    WindowRecord& record = state.active;
    record.modified = true;
    const platform::CursorPosition cursor = read_cursor(editor);
    // The lines go whole, whatever the scroll column: each starts at its first byte.
    put_cursor(editor, {cursor.row, state.windows.geometry.first_cursor_column});
    cursor_locate(editor);
    for (std::uint16_t row = 0; row < state.block.captured_rows; ++row) {
        if (record.index == nullptr || record.current_line + 1u >= record.line_count) break;
        const std::uint32_t start = record.index[record.current_line].offset;
        const DocumentView document = document_view(editor.machine, record);
        if (delete_line(document, start, tail_length(record, start)) != EditResult::done) break;
    }
    put_cursor(editor, cursor);
}

}  // namespace

Next mark_block(Editor& editor) {
    EditorState& state = editor.state;
    BlockBuffer& block = state.block;
    block.length = 0;
    block.captured_rows = 0;
    const platform::CursorPosition cursor = read_cursor(editor);
    block.selection = {cursor.row, cursor.column, 0, 0};
    paint(editor, cursor.row, cursor.row, cursor.column, cursor.column, highlight_attribute);

    if (!mark_rectangle(editor)) {
        clear_highlight(editor);
        return Next::redraw;
    }
    capture(editor);

    const bool screen_saved = state.memory.second_present;
    if (screen_saved) save_screen(editor);
    show_select_box(editor);
    const bool cut = cut_chosen(editor);
    if (screen_saved) restore_screen(editor);
    // The highlight stays under the box while the choice is awaited.
    clear_highlight(editor);
    if (cut) cut_lines(editor);
    return Next::redraw;
}

Next start_paste(Editor& editor) {
    InjectedText& injected = editor.state.injected;
    injected.paste = {true, 0};
    injected.paste_column = read_cursor(editor).column;
    return Next::key_entry;
}

}  // namespace wup
