#include <optional>
#include <string>
#include <string_view>

#include "core/editor.h"
#include "core/status_line.h"

#include "core/screen_output.h"
#include "dialogs/file_dialogs.h"
#include "dialogs/shell_path.h"
#include "document/document_memory.h"

namespace wup {

namespace {

using platform::ExpandedMemory;
namespace ems_status = platform::ems_status;

// The child starts on a blank screen, green on black, and the editor's screen is cleared
// the same way when it comes back.
constexpr std::uint8_t blank_screen_attribute = 0x02;
// A command tail of one space: the interpreter starts without a command of its own.
constexpr std::string_view shell_command_tail = " ";

void blank_screen(Editor& editor) {
    editor.machine.video().scroll_up(0, blank_screen_attribute, 0, 0, platform::screen_rows - 1,
                                     platform::screen_columns - 1);
}

// Whatever the child did to the page frame, the document that was mapped is mapped again.
// The saved map is the normal way back; when the manager kept none for us or refuses to
// give it back, the handle's pages are put into the frame afresh, so the active record never
// shows text that is not its own.
void restore_mapping(Editor& editor, std::uint16_t handle, bool saved) {
    if (saved && editor.machine.ems().restore_page_map(handle) == ems_status::ok) return;
    map_document_pages(editor.machine, handle);
}

// An empty path names nothing that could start, so nothing is handed the terminal.
void run_command_interpreter(Editor& editor) {
    const std::optional<std::string> shell = shell_path_in(editor.machine.psp().environment);
    if (!shell || shell->empty()) return;
    // Whether the child ran or could not be started, the editor's screen comes back the same.
    editor.machine.execute(*shell, shell_command_tail);
}

// With the second document present the key's screen save brings the screen back.
void draw_screen_again(Editor& editor) {
    if (editor.state.memory.second_present) return;
    // The edit window's text is repainted by the main loop's redraw.
    draw_screen_frame(editor);
    draw_file_name(editor);
    draw_byte_count(editor);
    draw_status_texts(editor);
    draw_memory_label(editor);
}

}  // namespace

Next shell_to_dos(Editor& editor) {
    EditorState& state = editor.state;
    platform::Video& video = editor.machine.video();
    const platform::CursorShape shape = video.cursor_shape();

    const bool ems = state.memory.ems_in_use;
    const std::uint16_t handle = mapped_document_handle(state.memory);
    const bool saved = ems && editor.machine.ems().save_page_map(handle) == ems_status::ok;

    blank_screen(editor);
    run_command_interpreter(editor);
    blank_screen(editor);

    draw_screen_again(editor);
    if (ems) restore_mapping(editor, handle, saved);

    video.set_cursor_position({first_text_row, window_first_column(state)});
    video.set_cursor_shape(shape);
    return Next::redraw;
}

}  // namespace wup
