// Every sound of the editor: a tone of a timer divisor for a number of clock ticks.
#pragma once

#include <cstdint>

#include "core/next.h"

namespace wup {

struct Editor;

void beep(Editor& editor, std::uint16_t divisor, std::uint16_t ticks);
// Divisor 880 for 2 ticks: moving past the end, typing on the last line, dialog errors.
void refusal_beep(Editor& editor);
// Divisor 750 for 1 tick: typing reaches the right margin.
void margin_bell(Editor& editor);
// 900, 700, 900 for 1 tick each: memory and printer errors.
void error_triple(Editor& editor);

}  // namespace wup
