// The redraw of the edit window at the start of every turn of the main loop: text rows,
// ruler, margin row, page-break mark and line number.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/next.h"

namespace wup {

struct Editor;

void redraw(Editor& editor);

// The ruler's character for document column `position` (1-based; any position, also past 200).
std::uint8_t ruler_character(std::size_t position);

}  // namespace wup
