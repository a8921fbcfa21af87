// The redraw of the edit window at the start of every turn of the main loop: text rows,
// ruler, margin row, page-break mark and line number.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/next.h"

namespace wup {

struct Editor;

void redraw(Editor& editor);

// While keys wait that only type, the main loop leaves the drawing out: nobody looks at the
// screen before they are done. The redraw is then due, and whatever shows the screen or reads
// it back draws it first, while the state is still the one the redraw was left out for: a
// tone, a box, the screen save, and the main loop once no such key waits. The line number's
// conversion still runs at once, as the number fields are shared.
void defer_redraw(Editor& editor);
void redraw_if_due(Editor& editor);

// The ruler's character for document column `position` (1-based; any position, also past 200).
std::uint8_t ruler_character(std::size_t position);

}  // namespace wup
