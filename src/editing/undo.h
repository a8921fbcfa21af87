// Undo and redo, and the grouping of keys into the steps they take back: a run of typed
// characters; a whole paste, time or date; every other key that changes the text on its own.
#pragma once

#include <cstdint>

#include "core/next.h"

namespace wup {

struct Editor;
class ChangeHistory;
struct WindowRecord;

// A run of typed characters ends after a pause of a second on the machine's clock.
constexpr std::uint32_t typing_pause_ticks = 18;

// How the main loop got the key it is about to dispatch.
enum class KeyOrigin : std::uint8_t {
    typed,     // a printable character from the keyboard
    injected,  // a byte of a paste, a time or a date
    other,     // any other key
};

// Around every key the main loop dispatches: before it, a step that the key does not go on
// with ends; after it (and after the document start sequence when the key asked for one,
// `replaced`), the key's step ends unless more keys belong to it.
void begin_key_step(Editor& editor, KeyOrigin origin);
void end_key_step(Editor& editor, KeyOrigin origin, bool replaced);

// Alt+U and Ctrl+Z: the last step of the active document is taken back. Alt+E and Ctrl+Y:
// the step last taken back is made again. With none, the refusal beep.
Next undo_key(Editor& editor);
Next redo_key(Editor& editor);

// The history of the document of `record`.
ChangeHistory& history_of(Editor& editor, const WindowRecord& record);

}  // namespace wup
