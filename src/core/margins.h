// The left and right margins, moved with F3 to F6.
#pragma once

#include <cstdint>

#include "core/next.h"

namespace wup {

struct Editor;

// The left margin is a screen column, the right margin a document column.
struct Margins {
    std::uint16_t left = 1;
    std::uint16_t right = 75;
};

Next left_margin_left(Editor& editor);    // F3
Next left_margin_right(Editor& editor);   // F4
Next right_margin_left(Editor& editor);   // F5
Next right_margin_right(Editor& editor);  // F6

}  // namespace wup
