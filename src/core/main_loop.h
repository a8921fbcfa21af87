// The editor's only event loop: redraw, obtain one keystroke, dispatch it.
#pragma once

#include "platform/dos_types.h"
#include "core/next.h"

namespace wup {

struct Editor;

// Runs the loop from `first` until the program ends.
[[noreturn]] void run_main_loop(Editor& editor, Next first);

// One keystroke: from a running paste, time or date injection, else from the keyboard.
// An injected byte comes with scan code 0.
platform::Keystroke obtain_keystroke(Editor& editor);

// Dispatches a keystroke to its operation.
Next dispatch_key(Editor& editor, platform::Keystroke key);

}  // namespace wup
