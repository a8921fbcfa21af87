// The hex calculator panel (F10): one expression of two operands, in hexadecimal or decimal,
// shown in decimal, hexadecimal and as the bit pattern of its low word.
#pragma once

#include "core/next.h"

namespace wup {

struct Editor;

Next hex_calculator(Editor& editor);

}  // namespace wup
