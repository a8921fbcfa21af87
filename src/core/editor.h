// The editor's state for one run: the data area that every operation works on, and the
// machine it runs on. One Editor is made per run and handed to every operation, so tests
// can run many editors side by side.
#pragma once

#include <cstdint>

#include "core/injected_text.h"
#include "core/margins.h"
#include "core/next.h"
#include "core/number_fields.h"
#include "core/windows.h"
#include "document/memory_state.h"
#include "document/window_record.h"
#include "editing/block_buffer.h"
#include "editing/undo_state.h"
#include "platform/machine.h"
#include "platform/memory/zeroed_array.h"
#include "startup/configuration.h"
#include "tools/calculator_state.h"
#include "tools/find_state.h"
#include "tools/help_viewer_state.h"

namespace wup {

using platform::Keystroke;
using platform::Machine;

struct EditorState {
    EditorState();

    Configuration config;
    StartUpState start;

    // The active window record: the document every operation works on.
    WindowRecord active;
    Windows windows;
    // The two line indexes; the records point into them. Entries no document has reached
    // yet stay zero pages of the system.
    platform::ZeroedArray<LineEntry> first_index;
    platform::ZeroedArray<LineEntry> second_index;
    MemoryState memory;

    Margins margins;
    bool insert_mode = true;

    InjectedText injected;
    BlockBuffer block;
    UndoState undo;

    FindState find;
    NumberFields numbers;
    CalculatorState calculator;
    HelpViewerState help;
    std::uint8_t box_background = 0;
    // The save dialog drew the document's name into the bottom frame: a screen restore after
    // the dialog takes it back, and it is drawn again.
    bool saved_name_drawn = false;
    // The main loop left the window's redraw out for a key that waited: the redraw is due.
    bool redraw_due = false;
};

// The right window of the split view has the cursor.
inline bool in_right_window(const EditorState& state) {
    return state.windows.split_view && state.windows.right_active;
}
// Where a document starts in the active window: column 1, or 41 in the right window.
inline std::uint8_t window_first_column(const EditorState& state) {
    return in_right_window(state) ? right_window_first_column : full_window_first_column;
}

// The slot where the document that is not active waits: the left window's record while the
// right window is active, the right window's record otherwise.
inline WindowRecord& other_document(EditorState& state) {
    return in_right_window(state) ? state.windows.left_record : state.windows.right_record;
}
inline const WindowRecord& other_document(const EditorState& state) {
    return in_right_window(state) ? state.windows.left_record : state.windows.right_record;
}
// Some document holds changes that were not saved.
inline bool any_document_modified(const EditorState& state) {
    return state.active.modified || (state.memory.second_present && other_document(state).modified);
}

struct Editor {
    explicit Editor(Machine& m) : machine(m) {}
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;

    Machine& machine;
    EditorState state;
};

}  // namespace wup
