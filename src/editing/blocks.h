// Alt+M and Alt+P: marking a rectangle of the screen, capturing what it shows into the block
// buffer, cutting its lines or leaving them, and pasting the block back as typed text.
#pragma once

#include "core/next.h"

namespace wup {

struct Editor;

// Alt+M: the arrow keys grow the selection from the cursor, Esc abandons it, Enter captures
// it and asks for Cut or Copy.
Next mark_block(Editor& editor);

// Alt+P: the main loop types the block buffer from its first byte, each row from the
// column the cursor has now.
Next start_paste(Editor& editor);

}  // namespace wup
