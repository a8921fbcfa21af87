#include "core/editor.h"

namespace wup {

EditorState::EditorState() : first_index(line_index_entries), second_index(line_index_entries) {
    active.cursor_row = 2;
    active.cursor_column = 1;
    active.index = first_index.data();
    // The second document's initial record: 40 empty lines named "c:\new2", its cursor at
    // the right window's first cell.
    WindowRecord& second = windows.right_record;
    second.cursor_row = 2;
    second.cursor_column = 41;
    second.byte_count = 80;
    second.line_count = 40;
    give_name(second, start.new_name_2);
}

}  // namespace wup
