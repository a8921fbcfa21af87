#include "startup/emergency_save.h"

#include <algorithm>
#include <filesystem>
#include <span>
#include <string>

#include "core/editor.h"
#include "document/document_memory.h"
#include "document/line_index.h"
#include "document/output_text.h"

namespace wup {

namespace {

// A first name byte of a blank or below stands for no name at all.
constexpr std::uint8_t last_blank = 0x20;

std::uint8_t lower_case(std::uint8_t c) { return c >= 'A' && c <= 'Z' ? static_cast<std::uint8_t>(c - 'A' + 'a') : c; }

// Case is ignored because option scanning capitalises the name: C:\NEW must match the stored
// c:\new. Names of different lengths never match.
bool same_name(std::string_view name, std::span<const std::uint8_t> other) {
    return std::ranges::equal(name, other, [](char a, std::uint8_t b) {
        return lower_case(static_cast<std::uint8_t>(a)) == lower_case(b);
    });
}

// A document under a new-document name, or with no name at all, has no file of its own.
std::string_view file_of(const EditorState& state, const WindowRecord& record) {
    const std::string_view name = dos_path_of(record);
    if (name.empty() || static_cast<std::uint8_t>(name.front()) <= last_blank) return {};
    if (same_name(name, state.start.new_name) || same_name(name, state.start.new_name_2)) return {};
    return name;
}

platform::HeldDocument held_document(Editor& editor, const WindowRecord& record) {
    platform::HeldDocument document{file_of(editor.state, record), {}, document_bytes(editor.machine, record),
                                    file_encoding(record.line_ends, record.characters)};
    if (!document.dos_name.empty()) document.host_file = record.host_file.path.native();
    return document;
}

}  // namespace

void look_at_unsaved_documents(Editor& editor, const platform::Machine::HeldDocumentSeen& seen) {
    EditorState& state = editor.state;
    if (state.active.modified && state.active.text_segment != 0) seen(held_document(editor, state.active));
    const WindowRecord& other = other_document(state);
    if (state.memory.second_present && other.modified && other.text_segment != 0) {
        // When both documents live in expanded memory only the active one's pages are in the
        // frame: the other's are shown while it is looked at and the active one's put back after.
        switch_page_maps(editor.machine, editor.state.memory);
        seen(held_document(editor, other));
        switch_page_maps(editor.machine, editor.state.memory);
    }
}

std::vector<platform::EmergencyCopy> unsaved_documents(Editor& editor) {
    std::vector<platform::EmergencyCopy> copies;
    look_at_unsaved_documents(editor, [&copies](const platform::HeldDocument& document) {
        copies.push_back(platform::copy_of(document));
    });
    return copies;
}

void save_unsaved_documents(Editor& editor, std::string_view cause) {
    Machine& machine = editor.machine;
    const std::vector<platform::EmergencyCopy> copies = unsaved_documents(editor);
    if (copies.empty()) machine.host_message(platform::nothing_unsaved_line(cause));
    for (const platform::EmergencyCopy& copy : copies) {
        // A failed write gives the report an empty path and the loop goes on, so a second document
        // still gets its turn.
        const auto written = machine.write_emergency_copy(copy);
        machine.host_message(platform::copy_report_line(cause, copy, written.value_or(std::filesystem::path())));
    }
}

void mention_emergency_copy(Editor& editor) {
    const std::string file(file_of(editor.state, editor.state.active));
    for (const std::filesystem::path& copy : editor.machine.emergency_copies_of(file)) {
        editor.machine.host_message("wup: " + copy.string() + " holds unsaved changes to " + file +
                                    " from a session that ended unexpectedly");
    }
}

UnsavedWorkKept::UnsavedWorkKept(Editor& editor) : machine_(editor.machine) {
    machine_.keep_unsaved_work(
        [&editor](const Machine::HeldDocumentSeen& seen) { look_at_unsaved_documents(editor, seen); });
}

// Putting an empty callback in its place drops that reference to the editor.
UnsavedWorkKept::~UnsavedWorkKept() { machine_.keep_unsaved_work({}); }

}  // namespace wup
