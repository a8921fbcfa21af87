// F8: the load dialog asks for a file name, typed or chosen in the file picker, checks it
// and makes it the active window's file name; the document start sequence then holds the
// file as the check read it.
#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "core/editor.h"
#include "core/status_line.h"

#include "core/screen_output.h"
#include "dialogs/file_dialog_frame.h"
#include "dialogs/file_dialogs.h"
#include "dialogs/file_picker.h"
#include "dialogs/line_input.h"
#include "document/loadable_file.h"
#include "platform/codepage437.h"
#include "platform/dosfs/dos_names.h"
#include "platform/text_bytes.h"

namespace wup {

namespace {

// The messages fill 38 cells of the field; only the first 29 are blanked again for the
// next try.
constexpr std::string_view not_found = "File Not Found...                     ";
constexpr std::string_view too_large = "File too large...                     ";
static_assert(not_found.size() == file_field_message_length && too_large.size() == file_field_message_length);
constexpr std::size_t blanked_cells = 29;

// A typed name is looked up among the files, hidden ones included, and the directories.
constexpr std::uint8_t files_and_directories = platform::attribute::hidden | platform::attribute::directory;
constexpr std::uint8_t plain_directory = platform::attribute::directory;
constexpr std::string_view every_file = "\\*.*";
static_assert(file_field_width + every_file.size() <= file_name_bytes);

// The directory part of the window's file name: what stands before its last separator (\ or
// /), and the separator too when it ends a drive's root (C:\) or is the name's first character.
void write_starting_text(Editor& editor) {
    const WindowRecord& record = editor.state.active;
    const std::span<const std::uint8_t> name = platform::as_bytes(dos_path_of(record));
    const auto separator = std::find_if(name.rbegin(), name.rend(), [](std::uint8_t byte) {
        return platform::dosfs::is_path_separator(static_cast<char>(byte));
    });
    if (separator == name.rend()) return;
    std::size_t length = static_cast<std::size_t>(name.rend() - separator) - 1;
    if (length == 0 || length == 2) ++length;
    write_text(editor, name.first(std::min<std::size_t>(length, file_field_width)), file_field.attribute, file_field.row,
               file_field.first_column);
}

// The message stands in the field for a moment; then the field is blanked for the next try.
void refuse(Editor& editor, std::string_view message) {
    show_field_message(editor, message);
    std::array<std::uint8_t, blanked_cells> blanks;
    blanks.fill(' ');
    write_text(editor, blanks, file_field.attribute, file_field.row, file_field.first_column);
}

enum class Taken { cancelled, chosen, start_over };

void draw_load_dialog(Editor& editor) { draw_file_dialog(editor, boxes::load_dialog, "LOAD:", 37, "Load"); }

// A name that was found is taken only when its file can be read and fits a document, so
// that loading it never ends the program.
std::optional<std::string_view> refusal_for(const LoadableFile& file) {
    switch (file.check) {
        case FileCheck::loadable: return std::nullopt;
        case FileCheck::too_large: return too_large;
        case FileCheck::unreadable: return not_found;
    }
    return not_found;
}

// The size of the file the picker chose, as the start will find it; nothing when it has gone.
std::optional<std::uint32_t> size_of_chosen(Editor& editor, const DialogName& name) {
    const auto found = editor.machine.dos().find_first(text_of(name), platform::attribute::hidden);
    if (!found.ok()) return std::nullopt;
    return found.value.size;
}

// Runs the field until a name is accepted, the picker has run, or Esc is pressed. The
// starting text is written once; a refused name leaves a blanked field and the window's
// name as it was. An accepted name's file is left in `file` as the check read it.
Taken take_name(Editor& editor, DialogName& name, LoadableFile& file) {
    WindowRecord& record = editor.state.active;
    const std::uint16_t old_length = record.name_length;
    for (;;) {
        if (run_field(editor, file_field) == FieldResult::cancelled) return Taken::cancelled;
        std::vector<std::uint8_t> text =
            read_field(editor, file_field.row, file_field.first_column, file_field_width, FieldEnd::blank_or_control);
        // The name is checked as it will be kept, in capitals: typed in small letters it could
        // find a case twin of the file the start then reads (a.txt beside A.TXT).
        platform::capitalise_letters(text);
        name.fill(0);
        std::ranges::copy(text, name.begin());
        // Only the asterisk goes to the picker; a question mark is looked up like any other character.
        bool to_picker = std::ranges::find(text, std::uint8_t{'*'}) != text.end();
        std::optional<std::uint32_t> size;
        if (!to_picker) {
            const std::string_view typed = platform::as_text(text);
            const auto found = editor.machine.dos().find_first(typed, files_and_directories);
            if (!found.ok()) {
                refuse(editor, not_found);
                continue;
            }
            // A directory with any other attribute bit is taken for a file name.
            if (found.value.attribute == plain_directory) {
                std::ranges::copy(every_file, name.begin() + static_cast<std::ptrdiff_t>(text.size()));
                to_picker = true;
            } else {
                size = found.value.size;
            }
        }
        if (to_picker) {
            if (run_file_picker(editor, name) != PickerResult::chosen) return Taken::start_over;
            size = size_of_chosen(editor, name);
        }
        file = size ? check_loadable(editor.machine.dos(), text_of(name), *size) : LoadableFile{};
        if (const std::optional<std::string_view> refusal = refusal_for(file)) {
            record.name_length = old_length;
            // The picker's box, gone again, took a piece of the dialog's frame with it.
            if (to_picker) draw_load_dialog(editor);
            refuse(editor, *refusal);
            continue;
        }
        record.name_length = static_cast<std::uint16_t>(text_of(name).size());
        return Taken::chosen;
    }
}

// The start that follows holds the file as the check read it, without reading it again.
void accept(Editor& editor, const DialogName& name, LoadableFile file) {
    EditorState& state = editor.state;
    std::ranges::copy(name, state.active.file_name.begin());
    platform::capitalise_letters(state.active.file_name);
    clear_file_name_area(editor);
    state.active.modified = false;
    state.start.chosen_file = std::move(file);
}

// Either way the next document start reads the named file rather than building a new one.
bool load_dialog(Editor& editor) {
    EditorState& state = editor.state;
    for (;;) {
        DialogName name{};
        LoadableFile file;
        state.start.new_document = false;
        state.start.chosen_file.reset();
        draw_load_dialog(editor);
        write_starting_text(editor);
        const Taken taken = take_name(editor, name, file);
        // After the picker the dialog starts over, its box growing again over the old one.
        if (taken == Taken::start_over) continue;
        if (taken == Taken::chosen) accept(editor, name, std::move(file));
        close_box(editor, boxes::load_dialog, state.box_background);
        editor.machine.video().set_cursor_position({first_text_row, window_first_column(state)});
        return taken == Taken::chosen;
    }
}

// The text rows of the active window, blank in character 0 and attribute 0.
void blank_active_window(Editor& editor) {
    platform::Video& video = editor.machine.video();
    const std::uint8_t first = window_first_column(editor.state);
    for (int row = first_text_row; row < first_text_row + text_rows; ++row) {
        for (int column = first; column < first + split_window_width; ++column) video.set_cell(row, column, {0, 0});
    }
}

}  // namespace

Next load_file(Editor& editor) { return load_dialog(editor) ? Next::start_document : Next::redraw; }

Next load_file_after_restore(Editor& editor, Next next) {
    // In the split view the window that takes the file is emptied before the file is read.
    if (next == Next::start_document && editor.state.windows.split_view) {
        clear_file_name_area(editor);
        blank_active_window(editor);
    }
    return next;
}

}  // namespace wup
