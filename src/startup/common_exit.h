// The one way out of the program.
#pragma once

#include <cstdint>

#include "core/next.h"

namespace wup {

struct Editor;

// The 80 x 25 colour text mode the editor runs in; any other start mode is set again at the end.
constexpr std::uint8_t colour_text_mode = 3;

// Gives back expanded memory still held, sets the start video mode again when it was not 3,
// and terminates with `exit_code` (0 after Alt+X and the usage text, 1 after a fatal condition).
[[noreturn]] void common_exit(Editor& editor, int exit_code);

}  // namespace wup
