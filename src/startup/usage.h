// The usage text shown for /?.
#pragma once

#include <cstdint>
#include <vector>

#include "core/next.h"

namespace wup {

struct Editor;

// The 21 lines of 60 characters, each followed by CR LF.
std::vector<std::uint8_t> usage_text();
// Writes it and ends the program.
[[noreturn]] void show_usage_and_end(Editor& editor);

}  // namespace wup
