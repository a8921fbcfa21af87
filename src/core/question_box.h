// The question in the small box of the exit question: a title, a dividing line and a line of
// the two answers, Esc and Enter.
#pragma once

#include <cstdint>
#include <string_view>

namespace wup {

struct Editor;

// Opens the box, draws `title` on its first row from `title_column` and `answers` (30 cells)
// on its last row, then waits for Enter (true) or Esc (false); every other key is ignored.
// The box stays on the screen: the caller takes it away.
bool ask_in_question_box(Editor& editor, std::string_view title, std::uint8_t title_column,
                         std::string_view answers);

}  // namespace wup
