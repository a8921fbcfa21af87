/*
 * Compares a frame with the stored copy of the one before, lists the cells whose character or
 * attribute differs, then replaces the copy.
 */
#include "platform/terminal/screen_diff.h"

#include <algorithm>

namespace wup::platform {

std::vector<CellChange> ScreenDiff::changes(std::span<const std::uint8_t, screen_bytes> screen) {
    std::vector<CellChange> out;
    for (int row = 0; row < screen_rows; ++row) {
        for (int column = 0; column < screen_columns; ++column) {
            const std::size_t at = cell_offset(row, column);
            // Without a valid copy the comparison is skipped and all 2000 cells are listed.
            if (valid_ && screen[at] == last_[at] && screen[at + 1] == last_[at + 1]) continue;
            out.push_back({static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(column),
                           CharacterCell{screen[at], screen[at + 1]}});
        }
    }
    std::copy(screen.begin(), screen.end(), last_.begin());
    valid_ = true;
    return out;
}

}  // namespace wup::platform
