// An editor on a test machine (a fresh temporary drive C) that can be handed a document,
// for the tests that look at what the editor draws.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "document/document_memory.h"
#include "document/line_index.h"
#include "support/editor_on_test_machine.h"
#include "support/record_name.h"

namespace wup::test_support {

// Sets up the second document as the first Alt+W does and marks it present, so that the
// dialogs save the screen and give it back; false when it could not be set up.
[[nodiscard]] inline bool give_second_document(Editor& editor) {
    EditorState& state = editor.state;
    if (!set_up_second_document(editor.machine, state.memory, state.windows.right_record, state.second_index.data())) {
        return false;
    }
    state.memory.second_present = true;
    return true;
}

struct TestEditor : EditorOnTestMachine {
    using EditorOnTestMachine::EditorOnTestMachine;

    // The active record's file name, as the dialogs read and write it.
    void set_name(std::string_view name) {
        WindowRecord& record = editor.state.active;
        record.file_name.fill(0);
        std::copy(name.begin(), name.end(), record.file_name.begin());
        record.name_length = static_cast<std::uint16_t>(name.size());
    }
    std::string name() const { return name_of(editor.state.active); }

    // Gives the active record a store holding `bytes`, indexed by the index builder: CR LF
    // appended after the last line, which is the document's last.
    void give_document(std::string_view bytes) {
        WindowRecord& record = editor.state.active;
        if (record.text_segment == 0) {
            const auto block = machine.conventional_memory().allocate(document_store_paragraphs);
            ASSERT_TRUE(block.ok());
            record.text_segment = block.value;
        }
        const std::span<std::uint8_t> text = document_text(editor.machine, record);
        ASSERT_EQ(text.size(), document_store_bytes);
        std::fill(text.begin(), text.end(), std::uint8_t{0});
        std::copy(bytes.begin(), bytes.end(), text.begin());
        build_index_from_text(text, static_cast<std::uint32_t>(bytes.size()), record);
    }
};

}  // namespace wup::test_support
