// Alt+F: find the next match of a text after the cursor, or replace every match from the
// cursor to the end of the document, asking before each one when the user wants that.
#pragma once

#include "core/next.h"

namespace wup {

struct Editor;

// Saves the screen itself (while the save area exists), around its dialog and around each of
// its questions; the caller redraws the window afterwards.
Next find_and_replace(Editor& editor);

}  // namespace wup
