// How the BIOS cursor (shape in scan lines, position) looks in the terminal. The insert
// and overwrite cursors must look different: a tall cursor shows as a block, a thin line
// at the bottom of the cell as an underline.
#pragma once

#include <optional>

#include "platform/video.h"

namespace wup::platform {

enum class CursorStyle { hidden, block, underline };

CursorStyle cursor_style(CursorShape shape, CursorPosition position);

// What the terminal is told for a style: the curses visibility (curs_set: 0 hidden,
// 1 normal, 2 very visible) and, when the terminal can set the cursor's shape (the Ss
// capability, DECSCUSR), the shape's parameter.
struct CursorOutput {
    int visibility = 1;
    std::optional<int> shape_parameter;
    friend bool operator==(const CursorOutput&, const CursorOutput&) = default;
};

CursorOutput cursor_output(CursorStyle style, bool terminal_sets_shape);

}  // namespace wup::platform
