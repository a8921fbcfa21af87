#include "core/main_loop.h"

#include <array>

#include "core/redraw.h"
#include "platform/keyboard_layout.h"
#include "startup/document_start.h"
#include "startup/exit_prompt.h"

namespace wup {

namespace {

constexpr std::uint8_t carriage_return = 0x0D;
constexpr platform::CursorShape insert_shape{7, 1};
constexpr platform::CursorShape overwrite_shape{6, 7};

Next toggle_insert_mode(Editor& editor) {
    EditorState& state = editor.state;
    state.insert_mode = !state.insert_mode;
    editor.machine.video().set_cursor_shape(state.insert_mode ? insert_shape : overwrite_shape);
    return Next::key_entry;
}

struct ExtendedKey {
    Keystroke key;
    Next (*operation)(Editor&);
};

// The extended keys, in the order they are tested. Keys without an operation here are
// ignored.
constexpr std::array extended_keys{
    ExtendedKey{platform::keys::insert, toggle_insert_mode},
    ExtendedKey{0x1300, reset_document},  // Alt+R
    ExtendedKey{0x2D00, exit_editor},     // Alt+X
};

// Takes the next byte of an injection source, ending it after its eighth byte.
std::uint8_t take_injected(Injection& source, const std::array<std::uint8_t, 8>& text) {
    const std::uint8_t byte = text[source.position];
    if (++source.position >= text.size()) source.active = false;
    return byte;
}

}  // namespace

Keystroke obtain_keystroke(Editor& editor) {
    EditorState& state = editor.state;
    platform::Video& video = editor.machine.video();
    while (state.paste.active) {
        if (state.block_length == 0) {
            state.paste.active = false;
            break;
        }
        state.modified = true;
        // After a pasted CR the next row starts at the paste column.
        if (state.paste.position > 0 && state.block_buffer[state.paste.position - 1] == carriage_return) {
            video.set_cursor_position({video.cursor_position().row, state.paste_column});
        }
        const std::uint8_t byte = state.block_buffer[state.paste.position];
        if (++state.paste.position >= state.block_length) state.paste.active = false;
        return byte;
    }
    if (state.time_injection.active) return take_injected(state.time_injection, state.time_text);
    if (state.date_injection.active) return take_injected(state.date_injection, state.date_text);
    return editor.machine.wait_key();
}

Next dispatch_key(Editor& editor, Keystroke key) {
    std::uint8_t character = platform::key_character(key);
    if (character == 0xE0) character = 0;  // the grey cursor keys act as their keypad twins
    if (character == 0) {
        const auto extended = static_cast<Keystroke>(key & 0xFF00);
        for (const ExtendedKey& entry : extended_keys) {
            if (entry.key == extended) return entry.operation(editor);
        }
        return Next::key_entry;
    }
    // Backspace, Enter, Tab and typed characters come with the editing operations; every
    // other control character is ignored.
    return Next::key_entry;
}

void run_main_loop(Editor& editor, Next next) {
    for (;;) {
        if (next == Next::start_document) {
            document_start_sequence(editor);
            next = Next::redraw;
        }
        if (next == Next::redraw) redraw(editor);
        next = dispatch_key(editor, obtain_keystroke(editor));
    }
}

}  // namespace wup
