#include "app/main_loop.h"

#include <array>
#include <optional>

#include "app/key_table.h"
#include "core/editor.h"
#include "core/keys.h"
#include "core/redraw.h"
#include "core/windows.h"
#include "document/character_set.h"
#include "document/line_ends.h"
#include "editing/editing.h"
#include "editing/undo.h"
#include "startup/document_start.h"

namespace wup {

namespace {

constexpr std::uint8_t first_printable = 0x20;

// Takes the next byte of an injection source, ending it after its eighth byte.
std::uint8_t take_injected(Injection& source, const std::array<std::uint8_t, 8>& text) {
    const std::uint8_t byte = text[source.position];
    if (++source.position >= text.size()) source.active = false;
    return byte;
}

// A character byte: Backspace, Enter and Tab have their operations, the other control
// characters none, and every other byte is typed.
Next dispatch_character(Editor& editor, std::uint8_t character) {
    switch (character) {
        case keys::backspace_character: return backspace_key(editor);
        case keys::enter_character: return enter_key(editor);
        case keys::tab_character: return tab_key(editor);
        default: break;
    }
    // Esc, the Ctrl+letters and the other control characters do nothing.
    if (character < first_printable) return Next::key_entry;
    return type_character(editor, character);
}

ObtainedKey injected_byte(std::uint8_t byte) { return {platform::make_keystroke(0, byte), true}; }

KeyOrigin origin_of(ObtainedKey key) {
    if (key.injected) return KeyOrigin::injected;
    const Key k = as_key(key.keystroke);
    return !k.extended() && k.character >= first_printable ? KeyOrigin::typed : KeyOrigin::other;
}

// A key of the keyboard. On the edit screen a lone Esc does nothing, so Esc and then a
// letter, however long apart, are Alt and that letter: the Alt key of a terminal whose
// system keeps Alt for itself. Any other key after the Esc is just itself.
platform::Keystroke keyboard_key(platform::Machine& machine) {
    bool after_escape = false;
    for (;;) {
        const platform::Keystroke keystroke = machine.wait_key();
        const Key key = as_key(keystroke);
        if (key.character == keys::escape_character) {
            after_escape = true;
            continue;
        }
        if (after_escape && platform::layout::is_letter(key.character)) return keys::alt(static_cast<char>(key.character));
        return keystroke;
    }
}

// Whether a character byte's operation only types: it changes the text or the cursor, and
// shows nothing before it has drawn the window it found. Tab in the split view changes
// windows, and the window left keeps what was drawn in it.
bool only_types(const EditorState& state, std::uint8_t character) {
    return character != keys::tab_character || !state.windows.split_view;
}

// Whether the keystroke that comes next is already there and only types: a byte of running
// injected text (typed as itself, whatever it is), or a key typed ahead (a terminal's paste comes so) that types a character,
// Enter, Backspace or Tab, or does nothing. Esc waits for the key after it, and the other
// keys run what the key table says.
bool typing_key_ahead(Editor& editor) {
    const EditorState& state = editor.state;
    const InjectedText& injected = state.injected;
    if (injected.paste.active && state.block.length > 0) return injected.paste.position < state.block.length;
    if (injected.time.active || injected.date.active) return true;
    const std::optional<platform::Keystroke> waiting = editor.machine.peek_key();
    if (!waiting) return false;
    if (*waiting == keys::tab_byte) return true;
    const Key key = as_key(*waiting);
    if (key.extended()) return false;
    switch (key.character) {
        case keys::escape_character:
        case keys::undo_character:
        case keys::redo_character: return false;
        default: return only_types(state, key.character);
    }
}

}  // namespace

ObtainedKey obtain_keystroke(Editor& editor) {
    EditorState& state = editor.state;
    InjectedText& injected = state.injected;
    platform::Video& video = editor.machine.video();
    while (injected.paste.active) {
        if (state.block.length == 0) {
            injected.paste.active = false;
            break;
        }
        state.active.modified = true;
        // After a pasted CR the next row starts at the paste column.
        if (injected.paste.position > 0 &&
            state.block.bytes[injected.paste.position - 1] == keys::enter_character) {
            // A window left undrawn is drawn with the cursor where it stood for this turn.
            redraw_if_due(editor);
            video.set_cursor_position({video.cursor_position().row, injected.paste_column});
        }
        const std::uint8_t byte = state.block.bytes[injected.paste.position];
        if (++injected.paste.position >= state.block.length) injected.paste.active = false;
        return injected_byte(byte);
    }
    if (injected.time.active) return injected_byte(take_injected(injected.time, injected.time_text));
    if (injected.date.active) return injected_byte(take_injected(injected.date, injected.date_text));
    return {keyboard_key(editor.machine), false};
}

Next dispatch_key(Editor& editor, platform::Keystroke keystroke) {
    // A tab that came as text, such as one in a paste, goes into the text as a file holds
    // it; the Tab key only moves the cursor.
    if (keystroke == keys::tab_byte) return type_character(editor, keys::tab_character);
    const Key key = as_key(keystroke);
    if (key.extended()) {
        for (const KeyBinding& binding : extended_key_table()) {
            if (binding.key == key.extended_value()) return run_binding(editor, binding);
        }
        return Next::key_entry;
    }
    // Undo and redo take these two control characters from the keyboard only: a pasted byte
    // never runs a command.
    if (key.character == keys::undo_character) return undo_key(editor);
    if (key.character == keys::redo_character) return redo_key(editor);
    // Only a key is checked against the document's characters: injected text is the
    // editor's own bytes, the block's among them.
    if (!takes_typed(editor.state.active.characters, key.character)) return refuse_character(editor);
    return dispatch_character(editor, key.character);
}

namespace {

// A byte of injected text is typed as itself, control characters among them: a paste gives
// back what was copied. Only the CR that ends a row of the block is Enter. A DOS text is
// refused 1Ah, which would end it at the next save.
Next dispatch_injected(Editor& editor, std::uint8_t byte) {
    if (byte == keys::enter_character) return enter_key(editor);
    if (byte == end_of_file && editor.state.active.line_ends == LineEnds::cr_lf) return refuse_character(editor);
    return type_character(editor, byte);
}

}  // namespace

Next dispatch_key(Editor& editor, ObtainedKey key) {
    if (key.injected) return dispatch_injected(editor, platform::key_character(key.keystroke));
    return dispatch_key(editor, key.keystroke);
}

Next run_key(Editor& editor) {
    const ObtainedKey key = obtain_keystroke(editor);
    const KeyOrigin origin = origin_of(key);
    begin_key_step(editor, origin);
    Next next = dispatch_key(editor, key);
    // A key that replaces the document is one step with the start that reads it.
    const bool replaced = next == Next::start_document;
    if (replaced) {
        document_start_sequence(editor);
        next = Next::redraw;
    }
    end_key_step(editor, origin, replaced);
    return next;
}

void run_main_loop(Editor& editor, Next next) {
    for (;;) {
        if (next == Next::start_document) {
            document_start_sequence(editor);
            next = Next::redraw;
        }
        // The window is drawn for the user to see, so not while a key that only types is
        // already there: it is drawn once they run out.
        if (next == Next::redraw) defer_redraw(editor);
        if (editor.state.redraw_due && !typing_key_ahead(editor)) redraw(editor);
        next = run_key(editor);
    }
}

}  // namespace wup
