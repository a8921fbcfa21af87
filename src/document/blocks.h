// Alt+M: marking a rectangle of the screen, capturing what it shows into the block buffer,
// and cutting its lines or leaving them.
#pragma once

#include "core/next.h"

namespace wup {

struct Editor;

// Alt+M: the arrow keys grow the selection from the cursor, Esc abandons it, Enter captures
// it and asks for Cut or Copy.
Next mark_block(Editor& editor);

}  // namespace wup
