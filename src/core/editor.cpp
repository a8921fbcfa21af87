#include "core/editor.h"

namespace wup {

EditorState::EditorState() : first_index(line_index_entries), second_index(line_index_entries) {
    active.cursor_row = 2;
    active.cursor_column = 1;
    active.index = first_index.data();
    right_window.cursor_row = 2;
    right_window.cursor_column = 41;
    right_window.byte_count = 80;
    right_window.line_count = 40;
    right_window.name_length = 7;
    for (std::size_t i = 0; i < new_name_2.size(); ++i) right_window.file_name[i] = new_name_2[i];
}

}  // namespace wup
