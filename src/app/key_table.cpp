/*
 * Binds each extended key of the edit screen to its operation and runs that operation, with the
 * screen saved and restored around it where needed. dispatch_key walks the table from the top,
 * takes the first entry whose key matches and hands it to run_binding. Whether the screen is saved
 * depends on the binding and on the editor's state at that moment. The Next that comes back tells
 * the main loop how to go on.
 */
#include "app/key_table.h"

#include <array>

#include "core/cursor_movement.h"
#include "core/editor.h"
#include "core/keys.h"
#include "core/margins.h"
#include "core/modes.h"
#include "core/screen_output.h"
#include "core/windows.h"
#include "dialogs/file_dialogs.h"
#include "editing/blocks.h"
#include "editing/date_time.h"
#include "editing/editing.h"
#include "editing/undo.h"
#include "startup/document_start.h"
#include "startup/exit_prompt.h"
#include "tools/calculator.h"
#include "tools/find_replace.h"
#include "tools/help_viewer.h"

namespace wup {

namespace {

using S = ScreenSave;

// Keys without an entry here are ignored.
constexpr std::array extended_keys{
    KeyBinding{keys::down, cursor_down},
    KeyBinding{keys::page_down, page_down},
    KeyBinding{keys::home, cursor_home},
    KeyBinding{keys::end, cursor_end},
    KeyBinding{keys::right, cursor_right},
    KeyBinding{keys::left, cursor_left},
    KeyBinding{keys::page_up, page_up},
    KeyBinding{keys::up, cursor_up},
    KeyBinding{keys::insert, toggle_insert_mode},
    KeyBinding{keys::f(1), save_file, S::split_view, save_file_after_restore},
    KeyBinding{keys::f(2), print_file},
    KeyBinding{keys::f(4), left_margin_right},
    KeyBinding{keys::f(3), left_margin_left},
    KeyBinding{keys::f(5), right_margin_left},
    KeyBinding{keys::f(6), right_margin_right},
    KeyBinding{keys::ctrl_end, document_end},
    KeyBinding{keys::ctrl_home, document_start},
    KeyBinding{keys::alt('r'), reset_document},
    KeyBinding{keys::f(7), keys_panel, S::second_present},
    KeyBinding{keys::f(8), load_file, S::split_view, load_file_after_restore},
    KeyBinding{keys::f(9), shell_to_dos, S::second_present},
    KeyBinding{keys::f(10), hex_calculator, S::second_present},
    KeyBinding{keys::alt('w'), toggle_split_view},
    KeyBinding{keys::alt('f'), find_and_replace},
    KeyBinding{keys::alt('m'), mark_block},
    KeyBinding{keys::alt('p'), start_paste},
    KeyBinding{keys::alt('t'), insert_time},
    KeyBinding{keys::alt('d'), insert_date},
    KeyBinding{keys::alt('l'), delete_line_key},
    KeyBinding{keys::alt('x'), exit_editor, S::second_present},
    KeyBinding{keys::alt('s'), exchange_documents},
    KeyBinding{keys::ctrl_f(1), help_viewer, S::second_present},
    KeyBinding{keys::del, delete_key},
    KeyBinding{keys::alt('u'), undo_key},
    KeyBinding{keys::alt('e'), redo_key},
    KeyBinding{keys::foreign_character, refuse_character},
};

// The second document can exist while the split view is off: F7 then saves the screen, but F1 and
// F8 do not.
bool screen_saved(const EditorState& state, ScreenSave saved) {
    switch (saved) {
        case ScreenSave::none: return false;
        case ScreenSave::second_present: return state.memory.second_present;
        case ScreenSave::split_view: return state.windows.split_view;
    }
    // Reached only by a value outside the enumerators; without a default case, compilers can warn
    // when a new one is not handled.
    return false;
}

}  // namespace

// The span views a constant array, so it stays valid for the whole run.
std::span<const KeyBinding> extended_key_table() { return extended_keys; }

Next run_binding(Editor& editor, const KeyBinding& binding) {
    // Decided once, before the operation, which may itself change the windows: the restore must
    // match the save made here.
    const bool saved = screen_saved(editor.state, binding.saved);
    if (saved) save_screen(editor);
    Next next = binding.operation(editor);
    if (saved) restore_screen(editor);
    // Runs even when no screen was saved, and its result replaces the operation's. An exception
    // from the operation skips both the restore and this.
    if (binding.after_restore != nullptr) next = binding.after_restore(editor, next);
    return next;
}

}  // namespace wup
