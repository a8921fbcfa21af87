#include "core/screen_output.h"

#include <algorithm>

#include "core/box_glyphs.h"
#include "core/editor.h"
#include "core/redraw.h"
#include "document/document_memory.h"
#include "platform/text_bytes.h"

namespace wup {

namespace {

// A box grows in 13 frames at most; a larger step count is held to that.
constexpr int max_steps = 12;

// The rectangle of one frame, inclusive. Its edges may lie off the screen for oversized
// boxes; only the cells on the screen are drawn.
struct Rectangle {
    int top;
    int bottom;
    int left;
    int right;
};

Rectangle frame_rectangle(const Box& box, int k) {
    const int rows = k * box.row_step;
    const int half = box.half_width + k * box.column_step;
    return {box.centre_row - 2 - rows, box.centre_row + rows, box.centre_column - half - 1,
            box.centre_column + half};
}

int step_count(const Box& box) { return std::min<int>(box.steps, max_steps); }

void put(platform::Video& video, int row, int column, std::uint8_t character, std::uint8_t attribute) {
    video.set_cell(row, column, {character, attribute});  // cells off the screen are skipped
}

void draw_edge(platform::Video& video, int row, const Rectangle& r, std::uint8_t left, std::uint8_t right,
               std::uint8_t attribute) {
    put(video, row, r.left, left, attribute);
    for (int column = r.left + 1; column < r.right; ++column) {
        put(video, row, column, box_glyph::double_horizontal, attribute);
    }
    put(video, row, r.right, right, attribute);
}

// The sides come before the bottom edge, so that its corners replace the sides' last cells.
void draw_frame(platform::Video& video, const Rectangle& r, std::uint8_t attribute) {
    for (int row = r.top + 1; row <= r.bottom; ++row) put(video, row, r.left, box_glyph::double_vertical, attribute);
    draw_edge(video, r.top, r, box_glyph::double_top_left, box_glyph::double_top_right, attribute);
    for (int row = r.top + 1; row <= r.bottom; ++row) put(video, row, r.right, box_glyph::double_vertical, attribute);
    draw_edge(video, r.bottom, r, box_glyph::double_bottom_left, box_glyph::double_bottom_right, attribute);
}

void blank(platform::Video& video, const Rectangle& r, std::uint8_t attribute) {
    video.scroll_up(0, attribute, r.top, r.left, r.bottom, r.right);
}

}  // namespace

void write_text(Editor& editor, std::span<const std::uint8_t> text, std::uint8_t attribute, std::uint8_t row,
                std::uint8_t column) {
    auto screen = editor.machine.video().memory();
    std::size_t at = platform::cell_offset(row, column);
    for (std::uint8_t byte : text) {
        if (at >= screen.size()) return;
        screen[at] = byte;
        screen[at + 1] = attribute;
        at += 2;
    }
}

void write_text(Editor& editor, std::string_view text, std::uint8_t attribute, std::uint8_t row,
                std::uint8_t column) {
    write_text(editor, platform::as_bytes(text), attribute, row, column);
}

void write_separator(Editor& editor, std::size_t length, std::uint8_t attribute, std::uint8_t row,
                     std::uint8_t column) {
    auto screen = editor.machine.video().memory();
    std::size_t at = platform::cell_offset(row, column);
    for (std::size_t i = 0; i < length && at < screen.size(); ++i, at += 2) {
        screen[at] = box_glyph::single_horizontal;
        screen[at + 1] = attribute;
    }
}

void open_box(Editor& editor, const Box& box) {
    // The box opens over the window as it stands, drawn up to date.
    redraw_if_due(editor);
    platform::Video& video = editor.machine.video();
    // Closing boxes hand this back, so the area left behind takes the background that was
    // under the cursor; an inner box overwrites it for the outer one too.
    editor.state.box_background = video.read_cell_at_cursor().attribute & 0x70;
    draw_frame(video, frame_rectangle(box, 0), box.attribute);
    for (int k = 1; k <= step_count(box); ++k) {
        editor.machine.frame_pause();
        const Rectangle r = frame_rectangle(box, k);
        blank(video, r, box.attribute);
        draw_frame(video, r, box.attribute);
    }
}

void close_box(Editor& editor, const Box& box, std::uint8_t final_attribute) {
    platform::Video& video = editor.machine.video();
    for (int k = step_count(box); k >= 0; --k) {
        const Rectangle r = frame_rectangle(box, k);
        blank(video, r, box.attribute);
        draw_frame(video, r, box.attribute);
        editor.machine.frame_pause();
        blank(video, r, final_attribute);
    }
}

void save_screen(Editor& editor) {
    redraw_if_due(editor);
    const std::span<std::uint8_t> area = screen_save_area(editor.machine, editor.state.memory);
    const auto screen = editor.machine.video().memory();
    if (area.size() < screen.size()) return;
    std::copy(screen.begin(), screen.end(), area.begin());
}

void restore_screen(Editor& editor) {
    const std::span<std::uint8_t> area = screen_save_area(editor.machine, editor.state.memory);
    const auto screen = editor.machine.video().memory();
    if (area.size() < screen.size()) return;
    std::copy_n(area.begin(), screen.size(), screen.begin());
}

}  // namespace wup
