// The left and right margins, moved with F3 to F6.
#pragma once

#include "core/editor.h"

namespace wup {

Next left_margin_left(Editor& editor);    // F3
Next left_margin_right(Editor& editor);   // F4
Next right_margin_left(Editor& editor);   // F5
Next right_margin_right(Editor& editor);  // F6

}  // namespace wup
