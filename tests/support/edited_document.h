// An editor on a test machine holding a small document, with the cursor and the window
// placed by the test; it reads the document back and checks the line index after every
// operation it runs.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "document/line_index.h"
#include "support/recorded_tones.h"
#include "support/test_editor.h"

namespace wup::test_support {

enum class Window { single, left, right };

// How the window stands when a key arrives.
struct Placement {
    std::uint8_t row = 2;
    std::uint8_t column = 1;
    std::uint16_t scroll_column = 0;
    std::uint16_t top_line = 0;
    bool insert_mode = true;
    std::uint16_t left_margin = 1;
    std::uint16_t right_margin = 75;
    Window window = Window::single;
};

using Operation = Next (*)(Editor&);

// One key on one document, and everything it must leave behind.
struct Edit {
    const char* name;
    std::string document;  // read in as a file is, so CR LF follows it
    Placement before;
    Operation key;
    std::string text;                     // the whole text afterwards, byte count bytes
    std::vector<std::uint16_t> lengths;   // every line's length; the offsets follow from them
    platform::CursorPosition cursor;
    std::uint16_t scroll_column = 0;
    std::vector<std::uint16_t> tones = {};  // divisors, in the order played
    Next next = Next::redraw;
    bool modified = true;
    std::uint16_t top_line = 0;
};

// `text` followed by lines of 'y' up to exactly `byte_count` bytes once read in (the CR LF
// appended at loading included); the last line, the one typing refuses, is all 'z'.
inline std::string document_of_size(std::string text, std::uint32_t byte_count) {
    const std::string filler_line = std::string(78, 'y') + "\r\n";
    while (text.size() + filler_line.size() + 2 <= byte_count) text += filler_line;
    text += std::string(byte_count - 2 - text.size(), 'z');
    return text;
}

struct EditedDocument : TestEditor {
    using TestEditor::TestEditor;

    void give_empty_document() {
        give_document("");
        build_empty_document(document_text(editor.machine, editor.state.active), editor.state.active);
    }

    void place(const Placement& p) {
        EditorState& state = editor.state;
        state.active.scroll_column = p.scroll_column;
        state.active.top_line = p.top_line;
        state.insert_mode = p.insert_mode;
        state.margins.left = p.left_margin;
        state.margins.right = p.right_margin;
        state.windows.split_view = p.window != Window::single;
        state.windows.right_active = p.window == Window::right;
        state.windows.geometry = geometry_for(state.windows.split_view, state.windows.right_active);
        machine.video().set_cursor_position({p.row, p.column});
    }

    // Runs one key's operation; the index must agree with the text afterwards.
    Next run(Operation operation) {
        const Next next = operation(editor);
        expect_invariants();
        return next;
    }

    void expect_invariants() {
        const WindowRecord& active = editor.state.active;
        EXPECT_EQ(check_invariants(document_text(editor.machine, active), active), std::nullopt);
    }

    std::string text() {
        const std::span<const std::uint8_t> store = document_text(editor.machine, editor.state.active);
        const std::size_t size = std::min<std::size_t>(editor.state.active.byte_count, store.size());
        return std::string(store.begin(), store.begin() + static_cast<std::ptrdiff_t>(size));
    }

    std::vector<std::uint16_t> line_lengths() const {
        std::vector<std::uint16_t> lengths;
        for (std::size_t i = 0; i < editor.state.active.line_count; ++i) {
            lengths.push_back(editor.state.active.index[i].length);
        }
        return lengths;
    }

    std::vector<std::uint16_t> tone_divisors() const { return test_support::tone_divisors(machine); }

    platform::CursorPosition cursor() const { return machine.video().cursor_position(); }

    // Runs the edit on a fresh editor and compares everything it leaves behind.
    static void check(const Edit& edit) {
        SCOPED_TRACE(edit.name);
        EditedDocument t;
        t.give_document(edit.document);
        t.place(edit.before);
        EXPECT_EQ(t.run(edit.key), edit.next);
        EXPECT_EQ(t.text(), edit.text);
        EXPECT_EQ(t.editor.state.active.byte_count, edit.text.size());
        EXPECT_EQ(t.line_lengths(), edit.lengths);
        EXPECT_EQ(t.cursor(), edit.cursor);
        EXPECT_EQ(t.editor.state.active.scroll_column, edit.scroll_column);
        EXPECT_EQ(t.editor.state.active.top_line, edit.top_line);
        EXPECT_EQ(t.tone_divisors(), edit.tones);
        EXPECT_EQ(t.editor.state.active.modified, edit.modified);
    }
};

}  // namespace wup::test_support
