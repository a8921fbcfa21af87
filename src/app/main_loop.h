// The editor's only event loop: redraw, obtain one keystroke, dispatch it.
#pragma once

#include "core/next.h"
#include "platform/dos_types.h"

namespace wup {

struct Editor;

// Runs the loop from `first` until the program ends.
[[noreturn]] void run_main_loop(Editor& editor, Next first);

// One keystroke and where it came from. An injected byte has scan code 0 and is typed as
// itself: it is never read as a key code, so a pasted E0h (the character alpha) goes in like
// any other character instead of being taken for a grey key.
struct ObtainedKey {
    platform::Keystroke keystroke = 0;
    bool injected = false;
};

// One keystroke: from a running paste, time or date injection, else from the keyboard, where
// Esc and a letter after it give Alt and that letter.
ObtainedKey obtain_keystroke(Editor& editor);

// Dispatches a key of the keyboard to its operation.
Next dispatch_key(Editor& editor, platform::Keystroke key);

// Dispatches an obtained keystroke: an injected byte as the character it is.
Next dispatch_key(Editor& editor, ObtainedKey key);

// One turn of the loop after its redraw: obtains a keystroke and dispatches it as a key of an
// undo step. A key that replaces the document is followed by the document start sequence,
// and the loop goes on at its redraw.
Next run_key(Editor& editor);

}  // namespace wup
