// Where every operation goes back to in the main loop.
#pragma once

namespace wup {

enum class Next {
    redraw,          // redraw the edit window, then read the next key
    key_entry,       // read the next key without redrawing
    start_document,  // run the document start sequence (it ends at the redraw)
};

}  // namespace wup
