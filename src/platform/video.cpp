/*
 * Treats the screen as one flat run of character and attribute byte pairs, row after row.
 * Scrolling moves cells through the bounds-checked accessors, while writing at the cursor walks
 * the bytes directly so it can cross row ends. The cursor may lie off screen, so it is tested when
 * used.
 */
#include "platform/video.h"

#include <algorithm>

namespace wup::platform {

namespace {
constexpr CharacterCell blank_cell{0x20, 0x07};
}

Video::Video() { set_mode(3); }

void Video::set_mode(std::uint8_t mode) {
    mode_ = mode;
    for (std::size_t i = 0; i < cells_.size(); i += 2) {
        cells_[i] = blank_cell.character;
        cells_[i + 1] = blank_cell.attribute;
    }
    cursor_ = {};
}

CharacterCell Video::cell(int row, int column) const {
    if (row < 0 || row >= screen_rows || column < 0 || column >= screen_columns) return {};
    const std::size_t at = cell_offset(row, column);
    return {cells_[at], cells_[at + 1]};
}

void Video::set_cell(int row, int column, CharacterCell cell) {
    if (row < 0 || row >= screen_rows || column < 0 || column >= screen_columns) return;
    const std::size_t at = cell_offset(row, column);
    cells_[at] = cell.character;
    cells_[at + 1] = cell.attribute;
}

void Video::scroll_up(std::uint8_t lines, std::uint8_t attribute, int top, int left, int bottom, int right) {
    top = std::max(top, 0);
    left = std::max(left, 0);
    bottom = std::min(bottom, screen_rows - 1);
    right = std::min(right, screen_columns - 1);
    if (top > bottom || left > right) return;
    const int height = bottom - top + 1;
    const int shift = (lines == 0 || lines >= height) ? height : lines;
    // Rows go top to bottom, so a source row is read before it is overwritten. With top 2, bottom
    // 5 and shift 1, row 2 takes row 3, and row 5, whose source 6 is outside, becomes blank.
    for (int row = top; row <= bottom; ++row) {
        for (int column = left; column <= right; ++column) {
            const int source = row + shift;
            set_cell(row, column, source <= bottom ? cell(source, column) : CharacterCell{0x20, attribute});
        }
    }
}

CharacterCell Video::read_cell_at_cursor() const { return cell(cursor_.row, cursor_.column); }

void Video::write_cell_at_cursor(CharacterCell cell, std::uint16_t count) {
    // Column 80 of row 0 would otherwise land on row 1, column 0.
    if (cursor_.row >= screen_rows || cursor_.column >= screen_columns) return;
    std::size_t at = cell_offset(cursor_.row, cursor_.column);
    // From row 24, column 78 the offset starts at 3996, so two cells fit before 4000 ends the
    // loop.
    for (std::uint16_t i = 0; i < count && at < cells_.size(); ++i, at += 2) {
        cells_[at] = cell.character;
        cells_[at + 1] = cell.attribute;
    }
}

}  // namespace wup::platform
