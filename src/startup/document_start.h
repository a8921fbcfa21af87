// The document start sequence that (re)starts editing in the active window, and Alt+R.
#pragma once

#include "core/next.h"

namespace wup {

struct Editor;

// Resets margins and scroll column, takes the named file or a new document, draws the frame
// and status line, fills the store with the file and builds the index. A file the load dialog
// chose is held as the dialog read it; any other is read here, and the program ends through
// the common exit when it cannot be found, is too large or cannot be opened.
void document_start_sequence(Editor& editor);

// Alt+R: the active window starts over as a new empty document.
Next reset_document(Editor& editor);

}  // namespace wup
