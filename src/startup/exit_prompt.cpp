#include "startup/exit_prompt.h"

#include <span>
#include <string_view>

#include "core/editor.h"
#include "core/keys.h"
#include "core/screen_output.h"
#include "document/document_memory.h"
#include "platform/text_bytes.h"
#include "startup/common_exit.h"

namespace wup {

namespace {

constexpr std::uint8_t title_attribute = 0x74;
constexpr std::uint8_t text_attribute = 0x70;
constexpr std::size_t separator_length = 30;
// 11h C4h D9h is the Enter key's symbol.
constexpr std::string_view bottom_line = "Esc-Cancel           \x11\xC4\xD9 Leave";
static_assert(bottom_line.size() == separator_length);

constexpr std::uint8_t cleared_attribute = 0x07;
constexpr std::uint8_t normal_and_hidden = platform::attribute::hidden;

void show_prompt(Editor& editor) {
    open_box(editor, boxes::exit_prompt);
    write_text(editor, " CAUTION: SAVE FILE ", title_attribute, 11, 29);
    write_separator(editor, separator_length, text_attribute, 12, 25);
    write_text(editor, bottom_line, text_attribute, 13, 25);
}

// Enter leaves; Esc cancels; every other key is ignored.
bool user_leaves(Machine& machine) {
    for (;;) {
        const Key key = read_key(machine);
        if (key.character == keys::enter_character) return true;
        if (key.character == keys::escape_character) return false;
    }
}

// An empty file left under a new-document name is removed; one with any content stays.
// Errors of the search and the removal change nothing and are passed over.
void remove_if_empty(platform::DosFileSystem& dos, std::span<const std::uint8_t> name_bytes) {
    const std::string_view name = platform::as_text(name_bytes);
    const auto found = dos.find_first(name, normal_and_hidden);
    if (found.ok() && found.value.size == 0) dos.remove(name);
}

}  // namespace

Next exit_editor(Editor& editor) {
    EditorState& state = editor.state;
    if (any_document_modified(state)) {
        show_prompt(editor);
        if (!user_leaves(editor.machine)) return Next::redraw;
    }
    remove_if_empty(editor.machine.dos(), state.start.new_name);
    remove_if_empty(editor.machine.dos(), state.start.new_name_2);
    release_document_memory(editor.machine, editor.state.memory);
    editor.machine.video().scroll_up(0, cleared_attribute, 0, 0, platform::screen_rows - 1,
                                     platform::screen_columns - 1);
    common_exit(editor, 0);
}

}  // namespace wup
