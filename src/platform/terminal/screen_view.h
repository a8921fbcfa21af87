// What a terminal shows of the 25 rows of the text screen, by its size, and where. A
// terminal of 25 rows or more shows them all. One of exactly 24 rows, the size most
// terminal windows open at, leaves out row 0, the margin row: it shows rows 1 to 24, and
// the margin markers of row 0 stand on the ruler row (row 1) in place of its cells. The
// cursor moves up with the rows; on row 0 it stands on the ruler row. Anything smaller
// shows a notice instead. In a terminal larger than the screen, the screen stands in its
// middle, and the cells around it are black, as the border of a PC's screen is.
#pragma once

#include <cstdint>
#include <span>

#include "platform/terminal/terminal_size.h"
#include "platform/video.h"

namespace wup::platform {

enum class ScreenFit {
    too_small,           // fewer than 24 rows or 80 columns
    without_margin_row,  // exactly 24 rows
    whole,               // 25 rows or more
};

// The fewest rows the edit screen can be worked with: all but the margin row.
constexpr int fewest_rows = screen_rows - 1;

ScreenFit screen_fit(TerminalSize size);

// The cells a terminal of 24 rows shows, from its top row: rows 1 to 24 of `screen`, with
// each margin marker of row 0 (a cell that is neither blank nor the margin row's dotted
// line) on the ruler row in its own colour, over the ruler cell's background, so that the
// mark of the cursor's column still shows beneath it. The last row of `view` is blank.
void fold_margin_row(std::span<const std::uint8_t, screen_bytes> screen, std::span<std::uint8_t, screen_bytes> view);

// Where the cursor at `position` of the screen is shown in the terminal's rows.
CursorPosition shown_cursor(CursorPosition position, ScreenFit fit);

// Where the top left cell of the `shown_rows` rows of the screen stands in a terminal of
// `size`: in its middle, rounded towards the top left.
TerminalPosition screen_origin(TerminalSize size, int shown_rows);

}  // namespace wup::platform
