/*
 * Fits the 25-row screen to the terminal's size: screen_fit() picks the mode, and
 * fold_margin_row() and shown_cursor() shift cells and cursor up alike for the 24-row one.
 * screen_origin() centres what is shown.
 */
#include "platform/terminal/screen_view.h"

#include <algorithm>

namespace wup::platform {

namespace {

constexpr int margin_row = 0;
constexpr int ruler_row = 1;
// The margin row's dotted line: the dots, and the end marks at columns 0 and 79.
constexpr std::uint8_t margin_dot = 0xFA;
constexpr std::uint8_t margin_end = 0x0F;

bool is_marker(std::uint8_t character) {
    return character != 0x00 && character != ' ' && character != margin_dot && character != margin_end;
}

}  // namespace

ScreenFit screen_fit(TerminalSize size) {
    if (size.columns < screen_columns || size.rows < fewest_rows) return ScreenFit::too_small;
    return size.rows == fewest_rows ? ScreenFit::without_margin_row : ScreenFit::whole;
}

void fold_margin_row(std::span<const std::uint8_t, screen_bytes> screen, std::span<std::uint8_t, screen_bytes> view) {
    const std::size_t row_bytes = cell_offset(1, 0);
    // `view` must not share memory with `screen`: this copy would overwrite row 0 before its
    // markers are read below.
    std::copy(screen.begin() + static_cast<std::ptrdiff_t>(row_bytes), screen.end(), view.begin());
    for (std::size_t at = screen_bytes - row_bytes; at < screen_bytes; at += 2) {
        view[at] = ' ';
        view[at + 1] = 0x07;
    }
    for (int column = 0; column < screen_columns; ++column) {
        const std::size_t marker = cell_offset(margin_row, column);
        if (!is_marker(screen[marker])) continue;
        const std::size_t cell = cell_offset(ruler_row - 1, column);
        view[cell] = screen[marker];
        // The high four bits come from the ruler cell, the low four from the marker: 0x70 under
        // 0x1E gives 0x7E.
        view[cell + 1] = static_cast<std::uint8_t>((view[cell + 1] & 0xF0) | (screen[marker + 1] & 0x0F));
    }
}

CursorPosition shown_cursor(CursorPosition position, ScreenFit fit) {
    if (fit != ScreenFit::without_margin_row || position.row == margin_row) return position;
    return {static_cast<std::uint8_t>(position.row - 1), position.column};
}

TerminalPosition screen_origin(TerminalSize size, int shown_rows) {
    // 25 rows in a 30 x 100 terminal start at row 2, column 10; a smaller terminal gives 0, not a
    // negative origin.
    return {std::max(size.rows - shown_rows, 0) / 2, std::max(size.columns - screen_columns, 0) / 2};
}

}  // namespace wup::platform
