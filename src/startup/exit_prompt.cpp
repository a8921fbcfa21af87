#include "startup/exit_prompt.h"

#include <span>
#include <string_view>

#include "core/editor.h"
#include "core/question_box.h"
#include "document/document_memory.h"
#include "platform/text_bytes.h"
#include "startup/common_exit.h"

namespace wup {

namespace {

// 11h C4h D9h is the Enter key's symbol.
constexpr std::string_view bottom_line = "Esc-Cancel           \x11\xC4\xD9 Leave";
static_assert(bottom_line.size() == 30);

constexpr std::uint8_t cleared_attribute = 0x07;
constexpr std::uint8_t normal_and_hidden = platform::attribute::hidden;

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
        // Enter leaves; Esc cancels; every other key is ignored.
        if (!ask_in_question_box(editor, " CAUTION: SAVE FILE ", 29, bottom_line)) return Next::redraw;
    }
    remove_if_empty(editor.machine.dos(), state.start.new_name);
    remove_if_empty(editor.machine.dos(), state.start.new_name_2);
    release_document_memory(editor.machine, editor.state.memory);
    editor.machine.video().scroll_up(0, cleared_attribute, 0, 0, platform::screen_rows - 1,
                                     platform::screen_columns - 1);
    common_exit(editor, 0);
}

}  // namespace wup
