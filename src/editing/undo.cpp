#include "editing/undo.h"

#include <algorithm>
#include <span>
#include <utility>

#include "core/beep.h"
#include "core/cursor_movement.h"
#include "core/editor.h"
#include "core/status_line.h"
#include "document/change_history.h"
#include "document/line_index.h"

namespace wup {

namespace {

std::span<std::uint8_t> store_of(Editor& editor) { return document_text(editor.machine, editor.state.active); }

std::span<const std::uint8_t> text_of(Editor& editor) {
    const std::span<const std::uint8_t> store = store_of(editor);
    return store.first(std::min<std::size_t>(editor.state.active.byte_count, store.size()));
}

ViewPlace current_place(Editor& editor) {
    const WindowRecord& record = editor.state.active;
    const platform::CursorPosition cursor = editor.machine.video().cursor_position();
    const int first_column = editor.state.windows.geometry.first_cursor_column;
    return {record.top_line, record.scroll_column, static_cast<std::uint8_t>(std::max(0, cursor.row - first_text_row)),
            static_cast<std::uint8_t>(std::max(0, cursor.column - first_column))};
}

// Puts the window and the cursor where `place` says, in the window the document is in now.
// A cursor further right than this window is wide scrolls the window until it shows.
void show_place(Editor& editor, ViewPlace place) {
    WindowRecord& record = editor.state.active;
    const WindowGeometry& geometry = editor.state.windows.geometry;
    record.top_line = place.top_line;
    record.scroll_column = place.scroll_column;
    int column = place.column;
    const int last = geometry.window_text_width - 1;
    if (column > last) {
        record.scroll_column = static_cast<std::uint16_t>(record.scroll_column + column - last);
        column = last;
    }
    const int row = std::min<int>(place.row, text_rows - 1);
    put_cursor(editor, {static_cast<std::uint8_t>(first_text_row + row),
                        static_cast<std::uint8_t>(geometry.first_cursor_column + column)});
}

bool injection_running(const EditorState& state) {
    return state.injected.paste.active || state.injected.time.active || state.injected.date.active;
}

// The key goes on with the open step: the next character of a run typed at the place where
// the run left the cursor, without a pause; or the next byte of a paste, time or date.
bool goes_on(Editor& editor, const OpenStep& step, KeyOrigin origin) {
    if (step.document != editor.state.active.index) return false;
    switch (step.kind) {
        case StepKind::typing:
            return origin == KeyOrigin::typed && editor.machine.ticks() - step.last_tick < typing_pause_ticks &&
                   current_place(editor) == step.last;
        case StepKind::injected: return origin == KeyOrigin::injected;
        case StepKind::single: return false;
    }
    return false;
}

// What the open step changed becomes a step of the active document's history. A document
// that is not modified holds the text last loaded or saved.
void close_step(Editor& editor) {
    EditorState& state = editor.state;
    const OpenStep step = std::move(*state.undo.open);
    state.undo.open.reset();
    // A key that changed windows changed no text.
    if (step.document != state.active.index) return;
    ChangeHistory& history = history_of(editor, state.active);
    history.record_change(text_of(editor), state.active, step.before, current_place(editor));
    if (!state.active.modified) history.mark_saved();
}

Next take_step(Editor& editor, bool back) {
    EditorState& state = editor.state;
    if (state.undo.open) close_step(editor);
    WindowRecord& record = state.active;
    ChangeHistory& history = history_of(editor, record);
    const std::optional<StepTaken> taken = back ? history.undo(store_of(editor), record)
                                                : history.redo(store_of(editor), record);
    if (!taken) {
        refusal_beep(editor);
        return Next::key_entry;
    }
    show_place(editor, taken->place);
    if (taken->document_replaced) redraw_file_name_and_byte_count(editor);
    return Next::redraw;
}

}  // namespace

ChangeHistory& history_of(Editor& editor, const WindowRecord& record) {
    EditorState& state = editor.state;
    const bool second = record.index != nullptr && record.index == state.second_index.data();
    return state.undo.histories[second ? 1 : 0];
}

void begin_key_step(Editor& editor, KeyOrigin origin) {
    EditorState& state = editor.state;
    UndoState& undo = state.undo;
    WindowRecord& record = state.active;
    if (record.index == nullptr) return;
    ChangeHistory& history = history_of(editor, record);
    if (!history.started()) history.start(text_of(editor), record);
    if (undo.open && !goes_on(editor, *undo.open, origin)) close_step(editor);
    if (undo.open) return;
    OpenStep step;
    step.document = record.index;
    step.before = current_place(editor);
    // Only keys of the key table can put another document in the window.
    if (origin == KeyOrigin::other) step.record_before = record;
    undo.open = std::move(step);
}

void end_key_step(Editor& editor, KeyOrigin origin, bool replaced) {
    EditorState& state = editor.state;
    UndoState& undo = state.undo;
    if (!undo.open) return;
    OpenStep& step = *undo.open;
    WindowRecord& record = state.active;
    if (step.document != record.index) {
        undo.open.reset();
        return;
    }
    if (replaced && step.record_before) {
        ChangeHistory& history = history_of(editor, record);
        history.record_replacement(*step.record_before, text_of(editor), record, step.before, current_place(editor));
        undo.open.reset();
        if (!record.modified) history.mark_saved();
        return;
    }
    if (origin == KeyOrigin::typed && step.kind != StepKind::injected) {
        step.kind = StepKind::typing;
        step.last = current_place(editor);
        step.last_tick = editor.machine.ticks();
        step.record_before.reset();
        return;
    }
    if (injection_running(state)) {
        step.kind = StepKind::injected;
        return;
    }
    close_step(editor);
}

Next undo_key(Editor& editor) { return take_step(editor, true); }
Next redo_key(Editor& editor) { return take_step(editor, false); }

}  // namespace wup
