// The TEXT FIND/REPLACE dialog of Alt+F: the FIND and REPL. WITH fields and the two yes/no
// answers, edited on the screen and read back from its cells at Enter.
#pragma once

namespace wup {

struct Editor;

enum class FindRequest {
    none,     // Esc, or a FIND field without a character to search for
    find,     // an empty replacement: find the next match
    replace,  // replace every match from the cursor on
};

// Shows the dialog and takes its keys. On Enter with something to search for, the find
// state holds the find text (upper-cased unless the case answer was Y), the replacement and
// the answers. Either way the screen is given back as it was (when it could be saved) and
// the cursor stands where it stood before.
FindRequest run_find_dialog(Editor& editor);

}  // namespace wup
