// The left and right margins, moved with F3 to F6.
#pragma once

#include <cstdint>

#include "core/next.h"
#include "core/windows.h"

namespace wup {

struct Editor;

// The left margin is a screen column, the right margin a document column.
struct Margins {
    std::uint16_t left = 1;
    std::uint16_t right = 75;
};

// The left margin as the window that has the cursor can show it. The margin may stand right
// of the left window's last column; there it counts as that column, so that Home and Enter
// never put the cursor beside the window, and Enter indents the new line's text to where the
// cursor then stands.
constexpr std::uint16_t left_margin_in(const Margins& margins, const WindowGeometry& geometry) {
    return margins.left < geometry.last_cursor_column ? margins.left : geometry.last_cursor_column;
}

Next left_margin_left(Editor& editor);    // F3
Next left_margin_right(Editor& editor);   // F4
Next right_margin_left(Editor& editor);   // F5
Next right_margin_right(Editor& editor);  // F6

}  // namespace wup
