// The operations that change the text in answer to keys: typing, Enter, Backspace, Delete
// and Alt+L, and the box shown when the edit size limit is reached.
#pragma once

#include <cstdint>

#include "core/next.h"

namespace wup {

struct Editor;

// An operation that adds bytes is refused while the byte count is above this.
constexpr std::uint32_t edit_size_limit = 63950;

Next type_character(Editor& editor, std::uint8_t character);
// A typed character that cannot go into the document: the refusal beep, and nothing changes.
Next refuse_character(Editor& editor);
Next enter_key(Editor& editor);
Next backspace_key(Editor& editor);
Next delete_key(Editor& editor);
Next delete_line_key(Editor& editor);  // Alt+L

// The "! Max file size Reached !" box; also stops every injected text source.
void show_size_limit_box(Editor& editor);

}  // namespace wup
