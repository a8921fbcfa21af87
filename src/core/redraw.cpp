#include "core/redraw.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <span>

#include "core/box_glyphs.h"
#include "core/editor.h"
#include "core/number_conversion.h"
#include "document/line_ends.h"
#include "document/line_index.h"

namespace wup {

namespace {

constexpr int margin_row = 0;
constexpr int ruler_row = 1;
constexpr int line_number_row = 24;
constexpr int line_number_column = 8;
// The status text "F2-Print" starts here: the line number and the cells that clear it end
// before it. Five digits, the most a 16-bit line number has, still leave two cells blank.
constexpr int line_number_end = 15;
constexpr int last_column = 79;
constexpr int right_window_border_column = 40;

constexpr std::uint8_t frame_attribute = 0x01;
constexpr std::uint8_t marker_attribute = 0x0C;
constexpr std::uint8_t ruler_digit_attribute = 0x0E;
constexpr std::uint8_t page_break_attribute = 0x0E;
constexpr std::uint8_t line_number_attribute = 0x0C;
constexpr std::uint8_t cursor_column_mark = 0x70;

// The ruler runs along the top frame line: its ticks hang from the double line.
constexpr std::uint8_t ruler_tick = box_glyph::double_down_single;
constexpr std::uint8_t margin_dot = 0xFA;
constexpr std::uint8_t margin_end = 0x0F;
constexpr std::uint8_t margin_marker = 0x1F;
constexpr std::uint8_t page_break_mark = 0x10;

constexpr std::uint8_t blank_cell = 0x00;
constexpr std::uint8_t shown_as_space = 0x20;

// The right margin's marker hides at the window's right edge until the view is scrolled.
constexpr int wide_right_margin = 78;

// Screen memory, written cell by cell; a cell off the screen is not written.
struct Screen {
    std::span<std::uint8_t, platform::screen_bytes> cells;

    void put(int row, int column, std::uint8_t character, std::uint8_t attribute) const {
        if (row < 0 || row >= platform::screen_rows || column < 0 || column >= platform::screen_columns) return;
        const std::size_t at = platform::cell_offset(row, column);
        cells[at] = character;
        cells[at + 1] = attribute;
    }

    // The cells of `row` from `first` to `end` (exclusive) that lie on the screen, as many
    // as `put` would write one by one: a row drawn in one go writes no cell more.
    struct Run {
        std::uint8_t* cells = nullptr;  // the first cell on the screen, or none
        int first = 0;                  // its column
        int end = 0;
    };
    Run run(int row, int first, int end) const {
        if (row < 0 || row >= platform::screen_rows) return {};
        const int from = std::max(first, 0);
        const int to = std::min(end, platform::screen_columns);
        if (from >= to) return {};
        return {cells.data() + platform::cell_offset(row, from), from, to};
    }
};

// Writes `count` cells of `character` in `attribute` from column `column` on, as far as the run reaches.
void fill_run(const Screen::Run& run, int column, int count, std::uint8_t character, std::uint8_t attribute) {
    const int from = std::max(column, run.first);
    const int to = std::min(column + count, run.end);
    if (run.cells == nullptr || from >= to) return;
    std::uint8_t* cell = run.cells + static_cast<std::size_t>(from - run.first) * 2;
    const std::array<std::uint8_t, 8> four_cells{character, attribute, character, attribute,
                                                 character, attribute, character, attribute};
    int k = from;
    for (; k + 4 <= to; k += 4, cell += 8) std::memcpy(cell, four_cells.data(), four_cells.size());
    for (; k < to; ++k, cell += 2) {
        cell[0] = character;
        cell[1] = attribute;
    }
}

void draw_border_column(const EditorState& state, const Screen& screen) {
    const int column = state.windows.right_active ? right_window_border_column : 0;
    const std::uint8_t character = state.windows.right_active ? box_glyph::single_vertical : box_glyph::double_vertical;
    for (int row = first_text_row; row < first_text_row + text_rows; ++row) {
        screen.put(row, column, character, frame_attribute);
    }
}

// The mark stands beside a line whose 1-based number is a multiple of the page length. A
// page is at least 25 lines, so the window never shows two such lines.
void draw_page_break_mark(const EditorState& state, const Screen& screen) {
    const int page = state.config.page_length;
    if (page == 0) return;
    const int r = state.active.top_line % page;
    if (r <= page - (text_rows + 1)) return;
    const int row = first_text_row + (page - r - 1);
    const int column = state.windows.right_active ? right_window_border_column : 0;
    screen.put(row, column, page_break_mark, page_break_attribute);
}

// The cursor line's number into the number fields.
void convert_line_number(Editor& editor) {
    EditorState& state = editor.state;
    const platform::CursorPosition cursor = editor.machine.video().cursor_position();
    // Counted in 16 bits, as the line numbers are; below the last line it keeps counting.
    const auto number = static_cast<std::uint16_t>(state.active.top_line + (cursor.row - first_text_row) + 1);
    number_to_text(state.numbers, number);
}

void draw_line_number(Editor& editor, const Screen& screen) {
    EditorState& state = editor.state;
    convert_line_number(editor);
    const int length = std::min<int>(state.numbers.decimal_length, static_cast<int>(state.numbers.decimal_text.size()));
    int column = line_number_column;
    for (int i = 0; i < length && column < line_number_end; ++i) {
        screen.put(line_number_row, column++, state.numbers.decimal_text[i], line_number_attribute);
    }
    // The rest of the field is cleared, so that no digit of a longer number drawn before stays.
    while (column < line_number_end) screen.put(line_number_row, column++, blank_cell, line_number_attribute);
}

// `count` ruler positions from `scroll_column` + 1 onwards, from screen column `first`.
// The characters come as ruler_character gives them, a number's digits worked out once for
// each multiple of ten rather than once for each position.
void draw_ruler_part(const Screen& screen, int first, int count, std::size_t scroll_column) {
    std::array<std::uint8_t, 20> digits{};
    std::size_t digit_count = 0;
    std::size_t number = 0;
    for (int i = 0; i < count; ++i) {
        const std::size_t position = scroll_column + 1 + static_cast<std::size_t>(i);
        if (i == 0 || position % 10 == 0) {
            number = position / 10;
            digit_count = 0;
            for (std::size_t n = number; n != 0; n /= 10) digits[digit_count++] = static_cast<std::uint8_t>('0' + n % 10);
        }
        const std::size_t digit_index = position % 10;
        const std::uint8_t character =
            number == 0 || digit_index >= digit_count ? ruler_tick : digits[digit_count - 1 - digit_index];
        screen.put(ruler_row, first + i, character, character == ruler_tick ? frame_attribute : ruler_digit_attribute);
    }
}

void draw_ruler(const EditorState& state, const Screen& screen) {
    if (!state.windows.split_view) {
        draw_ruler_part(screen, 1, last_column - 1, state.active.scroll_column);
        return;
    }
    // The inactive window's scroll column comes from the record saved when it was left.
    const WindowRecord& left = state.windows.right_active ? state.windows.left_record : state.active;
    const WindowRecord& right = state.windows.right_active ? state.active : state.windows.right_record;
    draw_ruler_part(screen, 1, split_window_width, left.scroll_column);
    draw_ruler_part(screen, right_window_first_column, split_window_width, right.scroll_column);
    screen.put(ruler_row, last_column, box_glyph::double_top_right, frame_attribute);
}

void mark_cursor_column(Editor& editor, const Screen& screen) {
    const platform::CursorPosition cursor = editor.machine.video().cursor_position();
    if (cursor.column >= platform::screen_columns) return;
    const std::size_t at = platform::cell_offset(ruler_row, cursor.column) + 1;
    screen.cells[at] |= cursor_column_mark;
}

void draw_margin_row(const EditorState& state, const Screen& screen) {
    screen.put(margin_row, 0, margin_end, frame_attribute);
    fill_run(screen.run(margin_row, 1, last_column), 1, last_column - 1, margin_dot, frame_attribute);
    screen.put(margin_row, last_column, margin_end, frame_attribute);

    // Neither marker follows the split view's geometry: both stay where the single window has them.
    screen.put(margin_row, state.margins.left, margin_marker, marker_attribute);
    const int right_margin = state.margins.right;
    const int scroll = state.active.scroll_column;
    const int m = right_margin - scroll;
    const bool shown = right_margin < wide_right_margin ? m >= 0 : scroll > 0 && m >= 0 && m <= wide_right_margin;
    if (shown) screen.put(margin_row, m, margin_marker, marker_attribute);
}

// The characters of a line, up to its terminator, that lie inside the store.
std::span<const std::uint8_t> line_text(std::span<const std::uint8_t> text, const LineEntry& entry) {
    const std::size_t start = entry.offset;
    if (start >= text.size()) return {};
    const std::size_t end = start + entry.length;
    if (end > text.size()) return text.subspan(start);
    return text.subspan(start, std::min<std::size_t>(text_length(text, entry), entry.length));
}

// Draws the characters at the start of `characters` (up to `count`) that show as themselves,
// eight at a time, into `cells`, and returns how many: it stops before the first eight that
// hold a control character, a CR or the end-of-file mark among them, and leaves those to be
// drawn one by one. A line of text is mostly such characters.
std::size_t draw_plain_characters(const std::uint8_t* characters, std::size_t count, std::uint8_t* cells,
                                  std::uint8_t colour) {
    if constexpr (std::endian::native != std::endian::little) return 0;
    constexpr std::uint64_t ones = 0x0101010101010101u;
    constexpr std::uint64_t high_bits = 0x8080808080808080u;
    // Every second byte of a word of four cells: the attributes.
    const std::uint64_t attributes = 0x0100010001000100u * colour;
    // Spreads four bytes into the low bytes of four 16-bit lanes.
    const auto spread = [](std::uint64_t four) {
        four = (four | (four << 16)) & 0x0000FFFF0000FFFFu;
        return (four | (four << 8)) & 0x00FF00FF00FF00FFu;
    };
    std::size_t done = 0;
    for (; done + 8 <= count; done += 8) {
        std::uint64_t word;
        std::memcpy(&word, characters + done, sizeof word);
        // A byte below the end-of-file mark's successor (CR and every control character among them).
        if (((word - ones * (end_of_file + 1)) & ~word & high_bits) != 0) break;
        const std::uint64_t low = spread(word & 0xFFFFFFFFu) | attributes;
        const std::uint64_t high = spread(word >> 32) | attributes;
        std::memcpy(cells + done * 2, &low, sizeof low);
        std::memcpy(cells + done * 2 + 8, &high, sizeof high);
    }
    return done;
}

// One text row of the window: document line `line`'s characters from the scroll column.
void draw_text_row(std::span<const std::uint8_t> text, const WindowRecord& record, std::size_t line,
                   const Screen& screen, int row, int first_column, int width, std::uint8_t colour) {
    const Screen::Run cells = screen.run(row, first_column, first_column + width);
    // Every cell of the window's row is on the screen (as in every window there is), or the
    // row is drawn cell by cell, each cell off the screen left out.
    const bool whole = cells.cells != nullptr && cells.first == first_column && cells.end == first_column + width;
    int column = 0;
    if (line < record.line_count && record.index != nullptr) {
        const std::span<const std::uint8_t> characters = line_text(text, record.index[line]);
        if (record.scroll_column < characters.size()) {
            const std::size_t shown = std::min<std::size_t>(static_cast<std::size_t>(std::max(width, 0)),
                                                            characters.size() - record.scroll_column);
            const std::uint8_t* const from = characters.data() + record.scroll_column;
            // A CR inside a line's text ends the row as well; the end-of-file mark is the
            // last character shown.
            std::size_t count = whole ? draw_plain_characters(from, shown, cells.cells, colour) : 0;
            column = static_cast<int>(count);
            while (count < shown && from[count] != carriage_return && from[count] != end_of_file) ++count;
            if (count < shown && from[count] == end_of_file) ++count;
            for (std::size_t at = static_cast<std::size_t>(column); at < count; ++at) {
                const std::uint8_t character = from[at] < end_of_file ? shown_as_space : from[at];
                if (whole) {
                    cells.cells[at * 2] = character;
                    cells.cells[at * 2 + 1] = colour;
                } else {
                    screen.put(row, first_column + static_cast<int>(at), character, colour);
                }
            }
            column = static_cast<int>(count);
        }
    }
    fill_run(cells, first_column + column, width - column, blank_cell, colour);
}

void draw_text_rows(Editor& editor, const Screen& screen) {
    const EditorState& state = editor.state;
    const std::span<const std::uint8_t> text = document_text(editor.machine, state.active);
    for (int k = 0; k < text_rows; ++k) {
        draw_text_row(text, state.active, std::size_t{state.active.top_line} + static_cast<std::size_t>(k), screen,
                      first_text_row + k, state.windows.geometry.first_cursor_column, state.windows.geometry.window_text_width,
                      state.config.screen_colour);
    }
}

}  // namespace

std::uint8_t ruler_character(std::size_t position) {
    // Every tenth position starts the number position / 10; its digits run on into the next
    // positions and are cut at the next multiple of ten.
    const std::size_t number = position / 10;
    const std::size_t digit_index = position % 10;
    if (number == 0) return ruler_tick;
    std::array<std::uint8_t, 20> digits{};
    std::size_t count = 0;
    for (std::size_t n = number; n != 0; n /= 10) digits[count++] = static_cast<std::uint8_t>('0' + n % 10);
    if (digit_index >= count) return ruler_tick;
    return digits[count - 1 - digit_index];
}

void redraw(Editor& editor) {
    editor.state.redraw_due = false;
    const EditorState& state = editor.state;
    const Screen screen{editor.machine.video().memory()};
    draw_border_column(state, screen);
    draw_page_break_mark(state, screen);
    draw_line_number(editor, screen);
    draw_ruler(state, screen);
    mark_cursor_column(editor, screen);
    draw_margin_row(state, screen);
    draw_text_rows(editor, screen);
    // The redraw-only flag asks for nothing more here: the main loop and a replacing find and
    // replace alike get control back once the text rows are drawn.
}

void defer_redraw(Editor& editor) {
    editor.state.redraw_due = true;
    convert_line_number(editor);
}

void redraw_if_due(Editor& editor) {
    if (editor.state.redraw_due) redraw(editor);
}

}  // namespace wup
