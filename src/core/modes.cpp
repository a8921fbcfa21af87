/*
 * Flips the typing mode in the editor state and sets the matching cursor shape along with it.
 */
#include "core/modes.h"

#include "core/editor.h"

namespace wup {

Next toggle_insert_mode(Editor& editor) {
    EditorState& state = editor.state;
    state.insert_mode = !state.insert_mode;
    editor.machine.video().set_cursor_shape(state.insert_mode ? insert_cursor_shape : overwrite_cursor_shape);
    return Next::key_entry;
}

}  // namespace wup
