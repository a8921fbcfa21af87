#include "core/margins.h"

#include "core/editor.h"

namespace wup {

namespace {

constexpr std::uint16_t left_margin_lowest = 1;
constexpr std::uint16_t left_margin_highest = 44;
constexpr std::uint16_t right_margin_lowest = 45;
constexpr std::uint16_t right_margin_highest = 200;
// From here on the right margin lies at or beyond the window's last column, and moving it
// right scrolls the window along so that its marker keeps its place on the screen.
constexpr std::uint16_t right_margin_scrolls = 78;

}  // namespace

// None of the four beeps at its limit.

Next left_margin_left(Editor& editor) {
    std::uint16_t& margin = editor.state.margins.left;
    if (margin > left_margin_lowest) --margin;
    return Next::redraw;
}

Next left_margin_right(Editor& editor) {
    std::uint16_t& margin = editor.state.margins.left;
    if (margin < left_margin_highest) ++margin;
    return Next::redraw;
}

Next right_margin_left(Editor& editor) {
    EditorState& state = editor.state;
    if (state.margins.right > right_margin_lowest) {
        --state.margins.right;
        if (state.active.scroll_column > 0) --state.active.scroll_column;
    }
    return Next::redraw;
}

Next right_margin_right(Editor& editor) {
    EditorState& state = editor.state;
    if (state.margins.right < right_margin_highest) {
        // Unlike the cursor keys, this scrolling has no limit of 122 columns.
        if (state.margins.right >= right_margin_scrolls) ++state.active.scroll_column;
        ++state.margins.right;
    }
    return Next::redraw;
}

}  // namespace wup
