#include "startup/document_start.h"

#include <algorithm>
#include <optional>
#include <span>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "core/editor.h"
#include "core/status_line.h"
#include "document/line_ends.h"
#include "document/line_index.h"
#include "document/loadable_file.h"
#include "platform/memory/zeroed_array.h"
#include "startup/common_exit.h"

namespace wup {

namespace {

constexpr std::uint16_t first_left_margin = 1;
constexpr std::uint16_t first_right_margin = 75;
constexpr std::uint32_t new_document_bytes = 80;
// Normal and hidden files.
constexpr std::uint8_t file_search_mask = platform::attribute::hidden;
// A first name byte of a blank or below stands for no name at all.
constexpr std::uint8_t last_blank = 0x20;

// The file messages go out by DOS character output, one character at a time.
[[noreturn]] void fail(Editor& editor, std::string_view message) {
    for (char c : message) editor.machine.console_char(static_cast<std::uint8_t>(c));
    common_exit(editor, 1);
}

void name_new_document(EditorState& state) {
    WindowRecord& record = state.active;
    const std::span<const std::uint8_t> name = in_right_window(state) ? std::span<const std::uint8_t>(state.start.new_name_2)
                                                                      : std::span<const std::uint8_t>(state.start.new_name);
    give_name(record, name);
}

// The file the record names, read once: the one the load dialog chose and read, or else
// looked up and read now. Ends the program when it cannot be loaded.
LoadableFile file_to_load(Editor& editor, std::optional<LoadableFile> chosen) {
    if (chosen && chosen->check == FileCheck::loadable) return std::move(*chosen);
    const std::string_view name = dos_path_of(editor.state.active);
    const auto found = editor.machine.dos().find_first(name, file_search_mask);
    if (!found.ok()) fail(editor, "File not found");
    LoadableFile file = check_loadable(editor.machine.dos(), name, found.value.size);
    switch (file.check) {
        case FileCheck::loadable: break;
        case FileCheck::too_large: fail(editor, "File too large");
        case FileCheck::unreadable: fail(editor, "File not found");
    }
    return file;
}

// The file's bytes into the store, then the index. A file that had shrunk since it was found
// gives a document of the bytes it still held.
void hold_loaded_file(Editor& editor, const LoadableFile& file, std::span<std::uint8_t> text) {
    WindowRecord& record = editor.state.active;
    const std::size_t held = hold_file(file.bytes, record.line_ends, text.first(record.byte_count));
    // The file as it was just before the check read it: a change made since shows at the
    // next save.
    record.host_file = file.host_file;
    build_index_from_file(text, static_cast<std::uint32_t>(held), record.line_ends, record);
}

}  // namespace

void document_start_sequence(Editor& editor) {
    EditorState& state = editor.state;
    WindowRecord& record = state.active;
    platform::Video& video = editor.machine.video();

    state.margins.left = first_left_margin;
    state.margins.right = first_right_margin;
    record.scroll_column = 0;
    record.line_count = 0;
    record.current_line = 0;

    // Taken by every start, so that a file read for one start is never held by another.
    std::optional<LoadableFile> chosen = std::exchange(state.start.chosen_file, std::nullopt);
    LoadableFile file;
    if (record.name_length == 0 || record.file_name[0] <= last_blank) {
        state.start.new_document = true;
        name_new_document(state);
        record.host_file = {};
        record.line_ends = LineEnds::cr_lf;
        record.characters = CharacterSet::code_page;
        record.top_line = 0;
        record.byte_count = new_document_bytes;
    } else {
        file = file_to_load(editor, std::move(chosen));
        record.byte_count = file.held_bytes;
        record.line_ends = file.line_ends;
        record.characters = file.characters;
    }

    if (state.windows.split_view) {
        clear_file_name_area(editor);
    } else {
        draw_screen_frame(editor);
    }
    // The byte count shown is the file's size: the index adds the CR LF after it.
    draw_file_name(editor);
    draw_byte_count(editor);
    draw_status_texts(editor);
    draw_memory_label(editor);

    record.cursor_row = first_text_row;
    record.cursor_column = window_first_column(state);
    video.set_cursor_position({record.cursor_row, record.cursor_column});

    const std::span<std::uint8_t> text = document_text(editor.machine, record);
    // The memory set-up gives every document its store before the first start.
    if (text.size() < document_store_bytes) throw std::logic_error("document start: the document has no store");
    // The whole store and index end up zero; what no document wrote is left unwritten.
    platform::clear_keeping_zero_pages(text);
    if (record.index != nullptr) platform::clear_keeping_zero_pages(std::span(record.index, line_index_entries));

    if (state.start.new_document) {
        build_empty_document(text, record);
    } else {
        hold_loaded_file(editor, file, text);
    }
    record.top_line = 0;
}

Next reset_document(Editor& editor) {
    WindowRecord& record = editor.state.active;
    record.name_length = 0;
    record.file_name.fill(0);
    return Next::start_document;
}

}  // namespace wup
