// The keys that run the file dialogs, each returning to the main loop.
#pragma once

#include "core/next.h"

namespace wup {

struct Editor;

Next save_file(Editor& editor);    // F1
// After the screen has been restored around F1: the bottom frame names the document as saved.
Next save_file_after_restore(Editor& editor, Next next);
Next print_file(Editor& editor);   // F2
Next keys_panel(Editor& editor);   // F7
Next load_file(Editor& editor);    // F8: Next::start_document when a file was chosen
// After the screen has been restored around F8: the window that takes the file is emptied.
Next load_file_after_restore(Editor& editor, Next next);
Next shell_to_dos(Editor& editor); // F9

}  // namespace wup
