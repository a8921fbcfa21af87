// One keystroke at the start of a full document, processed and the window redrawn, as the
// main loop does it: every edit moves the whole rest of the text and walks the rest of the
// line index. The document is put back while the clock is stopped, so every iteration
// edits the same document.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "core/cursor_locate.h"
#include "core/redraw.h"
#include "document/document_memory.h"
#include "document/editing_primitives.h"
#include "document/line_index.h"
#include "editing/editing.h"
#include "support/editor_on_test_machine.h"

namespace wup {
namespace {

// Lines of 78 characters; `byte_count` bytes once read in, CR LF appended at the end included.
std::string document_text_of(std::uint32_t byte_count, std::string first_line) {
    std::string text = first_line + "\r\n";
    const std::string line = std::string(78, 'a') + "\r\n";
    while (text.size() + line.size() + 2 <= byte_count) text += line;
    text += std::string(byte_count - 2 - text.size(), 'b');
    return text;
}

// An editor that has read `text` as the start-up reads a file, the cursor on the first
// character of the window.
struct LoadedEditor : test_support::EditorOnTestMachine {
    explicit LoadedEditor(const std::string& text) {
        if (!set_up_first_document(editor.machine, editor.state.memory, editor.state.active)) {
            throw std::runtime_error("no memory for the document");
        }
        const std::span<std::uint8_t> store = document_text(editor.machine, editor.state.active);
        std::copy(text.begin(), text.end(), store.begin());
        build_index_from_text(store, static_cast<std::uint32_t>(text.size()), editor.state.active);
        home();
        redraw(editor);
    }
    void home() { machine.video().set_cursor_position({2, 1}); }
    std::uint32_t tail(std::uint32_t offset) const { return tail_length(editor.state.active, offset); }
    DocumentView document() { return document_view(editor.machine, editor.state.active); }
    // False, with the benchmark stopped, when the key did not change the byte count as it
    // should have (a refusal would make the numbers meaningless).
    bool edited(benchmark::State& state, std::uint32_t byte_count) {
        if (editor.state.active.byte_count == byte_count) return true;
        state.ResumeTiming();
        state.SkipWithError("the key did not edit the document");
        return false;
    }
};

// Full for typing and Enter: a byte count above this refuses them with the size-limit box.
constexpr std::uint32_t fullest_editable = edit_size_limit;
// A file of 64000 bytes, the largest that loads.
constexpr std::uint32_t full_file = max_file_bytes + 2;

void typing_at_the_start(benchmark::State& state) {
    LoadedEditor t(document_text_of(fullest_editable, std::string(78, 'a')));
    for (auto _ : state) {
        type_character(t.editor, 'x');
        redraw(t.editor);
        state.PauseTiming();
        if (!t.edited(state, fullest_editable + 1)) break;
        t.editor.state.active.current_line = 0;
        delete_character(t.document(), 0, t.tail(0));
        t.home();
        state.ResumeTiming();
    }
}

void enter_at_the_start(benchmark::State& state) {
    LoadedEditor t(document_text_of(fullest_editable, std::string(78, 'a')));
    for (auto _ : state) {
        enter_key(t.editor);
        redraw(t.editor);
        state.PauseTiming();
        if (!t.edited(state, fullest_editable + 2)) break;
        t.editor.state.active.current_line = 0;
        join_lines(t.document(), 0, t.tail(0));
        t.home();
        state.ResumeTiming();
    }
}

void delete_at_the_start(benchmark::State& state) {
    LoadedEditor t(document_text_of(full_file, std::string(78, 'a')));
    for (auto _ : state) {
        delete_key(t.editor);
        redraw(t.editor);
        state.PauseTiming();
        if (!t.edited(state, full_file - 1)) break;
        t.editor.state.active.current_line = 0;
        insert_character(t.document(), 0, t.tail(0), 'a');
        state.ResumeTiming();
    }
}

// Delete at the end of a short first line: the join removes an entry from the index too.
void delete_joining_the_first_two_lines(benchmark::State& state) {
    LoadedEditor t(document_text_of(full_file, "abc"));
    for (auto _ : state) {
        t.machine.video().set_cursor_position({2, 4});
        delete_key(t.editor);
        redraw(t.editor);
        state.PauseTiming();
        if (!t.edited(state, full_file - 2)) break;
        t.editor.state.active.current_line = 0;
        split_line(t.document(), 3, 3, t.tail(3), 1);
        state.ResumeTiming();
    }
}

// What the redraw alone takes, for comparison.
void redraw_alone(benchmark::State& state) {
    LoadedEditor t(document_text_of(full_file, std::string(78, 'a')));
    for (auto _ : state) redraw(t.editor);
}

BENCHMARK(typing_at_the_start);
BENCHMARK(enter_at_the_start);
BENCHMARK(delete_at_the_start);
BENCHMARK(delete_joining_the_first_two_lines);
BENCHMARK(redraw_alone);

}  // namespace
}  // namespace wup

BENCHMARK_MAIN();
