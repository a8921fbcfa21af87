// Moving the cursor over the edit window and scrolling the window over the document.
#pragma once

#include <cstdint>

#include "core/next.h"
#include "platform/video.h"

namespace wup {

struct Editor;

// The cursor as the display holds it, copied into the active record; every operation that
// acts on the cursor starts here, because dialogs, pastes and window switches may have moved it.
platform::CursorPosition read_cursor(Editor& editor);
// Sets the display's cursor and the record's copy of it.
void put_cursor(Editor& editor, platform::CursorPosition cursor);

Next cursor_up(Editor& editor);
Next cursor_down(Editor& editor);
Next page_up(Editor& editor);
Next page_down(Editor& editor);
Next cursor_left(Editor& editor);
Next cursor_right(Editor& editor);
Next cursor_home(Editor& editor);
Next cursor_end(Editor& editor);
Next document_start(Editor& editor);  // Ctrl+Home
Next document_end(Editor& editor);    // Ctrl+End
Next tab_stop(Editor& editor);        // Tab in the single window

// After a character was stored at the cursor: one column right, or scroll at the last column,
// also past the scroll limit of the cursor keys.
void cursor_advance(Editor& editor);
// After Enter: scroll column 0, the home column, one row down or scroll at the last row.
void next_row(Editor& editor);

// The column Home, Enter and the document keys put the cursor on: the left margin (in the
// left window of the split view no further right than its last column), or the first column
// of the right window.
std::uint8_t home_column(const Editor& editor);

}  // namespace wup
