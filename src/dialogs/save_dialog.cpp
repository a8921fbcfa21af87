// F1: the save dialog asks for the file name, starting with the document's own, and writes
// the document under it. The file is never left half written: it holds the new text whole,
// or, after a failure, the old text as it was.
#include <algorithm>
#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "core/editor.h"
#include "core/status_line.h"

#include "core/screen_output.h"
#include "dialogs/changed_on_disk.h"
#include "dialogs/file_dialog_frame.h"
#include "dialogs/file_dialogs.h"
#include "dialogs/line_input.h"
#include "document/output_text.h"
#include "platform/text_bytes.h"

namespace wup {

namespace {

// The messages fill 38 cells of the field; the name written for the next try covers them.
constexpr std::string_view path_not_found = "Path Not Found...                     ";
constexpr std::string_view write_error = "Write Error...                        ";
static_assert(path_not_found.size() == file_field_message_length && write_error.size() == file_field_message_length);

// The name's first 39 bytes fill the field up to the box frame; zero bytes show as blanks.
void write_starting_text(Editor& editor) {
    const std::span<const std::uint8_t> name(editor.state.active.file_name);
    write_text(editor, name.first(file_field_width), file_field.attribute, file_field.row, file_field.first_column);
}

// The document's name as the field shows it at first: at most its first 39 bytes.
std::span<const std::uint8_t> shown_name(const WindowRecord& record) {
    const std::span<const std::uint8_t> name = platform::as_bytes(dos_path_of(record));
    return name.first(std::min<std::size_t>(name.size(), file_field_width));
}

// A typed name replaces the document's name and with it the file it remembers.
void take_name(Editor& editor, const std::vector<std::uint8_t>& text) {
    WindowRecord& record = editor.state.active;
    give_name(record, text);
    record.host_file = {};
}

bool write_all(platform::DosFileSystem& dos, std::uint16_t handle, std::span<const std::uint8_t> bytes) {
    // A write of no bytes would set the file's end; a new file has nothing to cut.
    if (bytes.empty()) return true;
    const platform::DosReply<std::size_t> written = dos.write(handle, bytes);
    return written.ok() && written.value == bytes.size();
}

// A short count (a full disk) fails like an error does. After any failure the close puts
// the old file back as it was.
bool write_and_close(platform::DosFileSystem& dos, std::uint16_t handle, std::span<const std::uint8_t> bytes) {
    const bool written = write_all(dos, handle, bytes);
    const bool closed = dos.close(handle) == platform::DosError::none;
    return written && closed;
}

// Runs the field until the document is written or Esc is pressed.
void run_dialog(Editor& editor) {
    EditorState& state = editor.state;
    for (;;) {
        write_starting_text(editor);
        if (run_field(editor, file_field) == FieldResult::cancelled) return;
        const std::vector<std::uint8_t> text =
            read_field(editor, file_field.row, file_field.first_column, file_field_width, FieldEnd::blank_or_control);
        WindowRecord& record = state.active;
        platform::DosFileSystem& dos = editor.machine.dos();
        // A name left as it was shown keeps the whole name, also beyond what the field
        // shows, and the file the document remembers. Unlike a loaded name, a typed one
        // keeps its letters as typed.
        const bool name_kept = std::ranges::equal(text, shown_name(record));
        const bool own_file =
            name_kept ? !record.host_file.empty() : names_own_file(dos, record.host_file, platform::as_text(text));
        // Esc at the question leaves the document as it was, its name included.
        if (own_file && changed_on_disk(dos, record.host_file) && !overwrite_changed_file(editor)) return;
        if (!name_kept) take_name(editor, text);

        const platform::DosReply<std::uint16_t> created =
            record.host_file.empty() ? dos.create_replacing(dos_path_of(record)) : dos.create_replacing(record.host_file);
        if (!created.ok()) {
            show_field_message(editor, path_not_found);
            // The field runs again empty, and the document keeps no name unless one is typed.
            record.file_name.fill(0);
            record.host_file = {};
            continue;
        }
        clear_file_name_area(editor);
        draw_file_name(editor);
        state.saved_name_drawn = true;
        const std::vector<std::uint8_t> file =
            file_to_save(document_bytes(editor.machine, record), record.line_ends, record.characters);
        if (!write_and_close(dos, created.value, file)) {
            // The name stays, in the record, the frame and the field, to try again.
            show_field_message(editor, write_error);
            continue;
        }
        // The file as this save left it, to tell a later change by another program.
        if (record.host_file.empty()) {
            record.host_file = dos.host_file(dos_path_of(record));
        } else {
            record.host_file.identity = dos.identity_now(record.host_file);
        }
        state.active.modified = false;
        return;
    }
}

void save_dialog(Editor& editor) {
    draw_file_dialog(editor, boxes::save_dialog, "SAVE AS:", 36, "Save");
    platform::Video& video = editor.machine.video();
    const platform::CursorPosition cursor = video.cursor_position();
    run_dialog(editor);
    close_box(editor, boxes::save_dialog, editor.state.box_background);
    video.set_cursor_position(cursor);
}

}  // namespace

Next save_file(Editor& editor) {
    editor.state.saved_name_drawn = false;
    save_dialog(editor);
    return Next::redraw;
}

Next save_file_after_restore(Editor& editor, Next next) {
    EditorState& state = editor.state;
    // The restored screen shows the frame as it was before the dialog, with the old name.
    if (state.saved_name_drawn && state.windows.split_view) redraw_file_name_and_byte_count(editor);
    state.saved_name_drawn = false;
    return next;
}

}  // namespace wup
