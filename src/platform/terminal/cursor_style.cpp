#include "platform/terminal/cursor_style.h"

namespace wup::platform {

namespace {

constexpr std::uint8_t hidden_bit = 0x20;
constexpr std::uint8_t scan_line_mask = 0x1F;

// DECSCUSR parameters; a PC cursor blinks.
constexpr int blinking_block = 1;
constexpr int blinking_underline = 3;

}  // namespace

CursorStyle cursor_style(CursorShape shape, CursorPosition position) {
    if ((shape.start & hidden_bit) != 0) return CursorStyle::hidden;
    if (position.row >= screen_rows || position.column >= screen_columns) return CursorStyle::hidden;
    const int start = shape.start & scan_line_mask;
    const int end = shape.end & scan_line_mask;
    // A start below the end wraps round the cell (the tall insert cursor 7,1); anything
    // else but a line of at most three scan lines in the lower half fills the cell.
    const bool thin_bottom_line = start <= end && end - start <= 2 && start >= 4;
    return thin_bottom_line ? CursorStyle::underline : CursorStyle::block;
}

CursorOutput cursor_output(CursorStyle style, bool terminal_sets_shape) {
    switch (style) {
    case CursorStyle::hidden:
        return {0, std::nullopt};
    case CursorStyle::block:
        if (terminal_sets_shape) return {1, blinking_block};
        return {2, std::nullopt};
    case CursorStyle::underline:
        if (terminal_sets_shape) return {1, blinking_underline};
        return {1, std::nullopt};
    }
    return {1, std::nullopt};
}

}  // namespace wup::platform
