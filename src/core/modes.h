// The insert and overwrite modes of typing.
#pragma once

#include "core/next.h"
#include "platform/video.h"

namespace wup {

struct Editor;

constexpr platform::CursorShape insert_cursor_shape{7, 1};
constexpr platform::CursorShape overwrite_cursor_shape{6, 7};

// Ins: flips between insert and overwrite and shows the mode's cursor shape; nothing is
// redrawn.
Next toggle_insert_mode(Editor& editor);

}  // namespace wup
