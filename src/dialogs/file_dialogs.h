// The keys that run the file dialogs, each returning to the main loop.
#pragma once

#include "core/next.h"

namespace wup {

struct Editor;

Next save_file(Editor& editor);    // F1
Next print_file(Editor& editor);   // F2
Next keys_panel(Editor& editor);   // F7
Next load_file(Editor& editor);    // F8: Next::start_document when a file was chosen
Next shell_to_dos(Editor& editor); // F9

}  // namespace wup
