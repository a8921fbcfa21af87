#include "app/main_loop.h"

#include <array>

#include "app/key_table.h"
#include "core/editor.h"
#include "core/keys.h"
#include "core/redraw.h"
#include "core/windows.h"
#include "document/character_set.h"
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

Next dispatch_key(Editor& editor, ObtainedKey key) {
    if (key.injected) return dispatch_character(editor, platform::key_character(key.keystroke));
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
        if (next == Next::redraw) redraw(editor);
        next = run_key(editor);
    }
}

}  // namespace wup
