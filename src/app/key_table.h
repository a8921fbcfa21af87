// The extended keys of the edit screen and the operation each one runs.
#pragma once

#include <span>

#include "core/next.h"
#include "platform/dos_types.h"

namespace wup {

struct Editor;

using Operation = Next (*)(Editor&);

// When the whole screen is saved before the operation and restored after it. The save area
// lives in the second document's memory, so nothing is saved before the first Alt+W.
enum class ScreenSave {
    none,
    second_present,  // whenever the second document exists
    split_view,      // only while the split view is on
};

struct KeyBinding {
    platform::Keystroke key = 0;  // the 16-bit value with the character byte 0
    Operation operation = nullptr;
    ScreenSave saved = ScreenSave::none;
    // Runs after the screen has been restored, with what the operation returned.
    Next (*after_restore)(Editor&, Next) = nullptr;
};

// The bindings in the order they are tested.
std::span<const KeyBinding> extended_key_table();

// Runs a binding's operation with the screen saved around it where the binding says so.
Next run_binding(Editor& editor, const KeyBinding& binding);

}  // namespace wup
