/*
 * Turns each keystroke into one operation and lets the operation's result decide what happens
 * before the next key. Pasted text and the time and date texts go through the same dispatcher as
 * typed keys, so an injected CR runs the Enter operation and an injected letter is typed. The
 * injection positions live in the editor state, which lets a paste advance by one byte per pass of
 * the loop.
 */
#include "core/main_loop.h"

#include <array>

#include "core/cursor_movement.h"
#include "core/editor.h"
#include "core/margins.h"
#include "core/redraw.h"
#include "dialogs/file_dialogs.h"
#include "document/date_time.h"
#include "document/editing.h"
#include "platform/keyboard_layout.h"
#include "startup/document_start.h"
#include "startup/exit_prompt.h"

namespace wup {

namespace {

constexpr std::uint8_t carriage_return = 0x0D;
constexpr platform::CursorShape insert_shape{7, 1};
constexpr platform::CursorShape overwrite_shape{6, 7};

// The flag flips first, so the shape chosen belongs to the new mode. No text cell changes, hence
// key_entry rather than redraw.
Next toggle_insert_mode(Editor& editor) {
    EditorState& state = editor.state;
    state.insert_mode = !state.insert_mode;
    editor.machine.video().set_cursor_shape(state.insert_mode ? insert_shape : overwrite_shape);
    return Next::key_entry;
}

// `key` must have a low byte of 0: the dispatcher clears that byte before comparing, so an entry
// with a character in it would not match.
struct ExtendedKey {
    Keystroke key;
    Next (*operation)(Editor&);
};

namespace keys = platform::keys;

// The extended keys, in the order they are tested. Keys without an operation here are
// ignored.
constexpr std::array extended_keys{
    ExtendedKey{keys::down, cursor_down},
    ExtendedKey{keys::page_down, page_down},
    ExtendedKey{keys::home, cursor_home},
    ExtendedKey{keys::end, cursor_end},
    ExtendedKey{keys::right, cursor_right},
    ExtendedKey{keys::left, cursor_left},
    ExtendedKey{keys::page_up, page_up},
    ExtendedKey{keys::up, cursor_up},
    ExtendedKey{keys::insert, toggle_insert_mode},
    ExtendedKey{keys::f(1), save_file},
    ExtendedKey{keys::f(2), print_file},
    ExtendedKey{keys::f(4), left_margin_right},
    ExtendedKey{keys::f(3), left_margin_left},
    ExtendedKey{keys::f(5), right_margin_left},
    ExtendedKey{keys::f(6), right_margin_right},
    ExtendedKey{keys::ctrl_end, document_end},
    ExtendedKey{keys::ctrl_home, document_start},
    ExtendedKey{0x1300, reset_document},   // Alt+R
    ExtendedKey{keys::f(7), keys_panel},
    ExtendedKey{keys::f(8), load_file},
    ExtendedKey{keys::f(9), shell_to_dos},
    ExtendedKey{0x1400, insert_time},      // Alt+T
    ExtendedKey{0x2000, insert_date},      // Alt+D
    ExtendedKey{0x2600, delete_line_key},  // Alt+L
    ExtendedKey{0x2D00, exit_editor},      // Alt+X
    ExtendedKey{keys::del, delete_key},
};

constexpr std::uint8_t backspace = 0x08;
constexpr std::uint8_t tab = 0x09;
constexpr std::uint8_t enter = 0x0D;
constexpr std::uint8_t first_printable = 0x20;

// Takes the next byte of an injection source, ending it after its eighth byte.
std::uint8_t take_injected(Injection& source, const std::array<std::uint8_t, 8>& text) {
    const std::uint8_t byte = text[source.position];
    // Reading index 7 moves the position to 8 and ends the source. The position stays at 8, so
    // starting the source again needs it set back to 0.
    if (++source.position >= text.size()) source.active = false;
    return byte;
}

}  // namespace

// A running paste comes before the time text, the time before the date, and the keyboard is read
// once none of them is active.
Keystroke obtain_keystroke(Editor& editor) {
    EditorState& state = editor.state;
    platform::Video& video = editor.machine.video();
    while (state.injected.paste.active) {
        // An empty block has no byte to read; the paste ends here and the other sources get their
        // turn.
        if (state.block.length == 0) {
            state.injected.paste.active = false;
            break;
        }
        state.modified = true;
        // After a pasted CR the next row starts at the paste column.
        if (state.injected.paste.position > 0 && state.block.bytes[state.injected.paste.position - 1] == carriage_return) {
            // Enter has already put the cursor on the home column, so this waits for the byte
            // after the CR. Pasting A, CR, B at column 10 puts B at column 10 too; a CR that ends
            // the block leaves the cursor where Enter put it.
            video.set_cursor_position({video.cursor_position().row, state.injected.paste_column});
        }
        const std::uint8_t byte = state.block.bytes[state.injected.paste.position];
        if (++state.injected.paste.position >= state.block.length) state.injected.paste.active = false;
        return byte;
    }
    if (state.injected.time.active) return take_injected(state.injected.time, state.injected.time_text);
    if (state.injected.date.active) return take_injected(state.injected.date, state.injected.date_text);
    return editor.machine.wait_key();
}

Next dispatch_key(Editor& editor, Keystroke key) {
    std::uint8_t character = platform::key_character(key);
    if (character == 0xE0) character = 0;  // the grey cursor keys act as their keypad twins
    if (character == 0) {
        // Grey Up, 48E0h, becomes 4800h here, the same value as the keypad's Up.
        const auto extended = static_cast<Keystroke>(key & 0xFF00);
        for (const ExtendedKey& entry : extended_keys) {
            if (entry.key == extended) return entry.operation(editor);
        }
        return Next::key_entry;
    }
    // These three lie below 20h, so they must be picked out before the control characters are
    // dropped.
    switch (character) {
        case backspace: return backspace_key(editor);
        case enter: return enter_key(editor);
        case tab: return tab_stop(editor);
        default: break;
    }
    // Esc, the Ctrl+letters and the other control characters do nothing.
    if (character < first_printable) return Next::key_entry;
    return type_character(editor, character);
}

void run_main_loop(Editor& editor, Next next) {
    for (;;) {
        if (next == Next::start_document) {
            document_start_sequence(editor);
            next = Next::redraw;
        }
        // A document start falls through to this test and is drawn in the same pass; key_entry
        // skips it and leaves the screen as it stands.
        if (next == Next::redraw) redraw(editor);
        next = dispatch_key(editor, obtain_keystroke(editor));
    }
}

}  // namespace wup
