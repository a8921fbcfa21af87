#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "emulated_terminal.h"
#include "platform/terminal/screen_view.h"
#include "platform/terminal/screen_writer.h"

namespace wup::platform {
namespace {

constexpr std::uint8_t frame = 0x1F, text = 0x17, status = 0x70, box = 0x71;

void put(Video::ScreenMemory& screen, int row, int column, std::string_view characters, std::uint8_t attribute) {
    for (const char character : characters) {
        screen[cell_offset(row, column)] = static_cast<std::uint8_t>(character);
        screen[cell_offset(row, column) + 1] = attribute;
        ++column;
    }
}

// A framed window of text rows 2 to 21 from `first_line`, on blue, and a status line.
Video::ScreenMemory edit_screen(int first_line) {
    Video::ScreenMemory screen{};
    for (int row = 0; row < screen_rows; ++row) put(screen, row, 0, std::string(80, ' '), text);
    put(screen, 0, 1, "\x1F", 0x1C);
    put(screen, 1, 0, "\xC9" + std::string(78, '\xCD') + "\xBB", frame);
    for (int row = 2; row <= 21; ++row) {
        put(screen, row, 0, "\xBA", frame);
        put(screen, row, 1, "Line " + std::to_string(first_line + row - 2) + " of the text", text);
        put(screen, row, 79, "\xBA", frame);
    }
    put(screen, 22, 0, "\xC8" + std::string(78, '\xCD') + "\xBC", frame);
    put(screen, 24, 0, std::string(80, ' '), status);
    put(screen, 24, 1, "Line: " + std::to_string(first_line), status);
    return screen;
}

Video::ScreenMemory with_box(Video::ScreenMemory screen) {
    for (int row = 10; row <= 14; ++row) put(screen, row, 23, std::string(34, ' '), box);
    put(screen, 11, 29, " CAUTION: SAVE FILE ", 0x74);
    return screen;
}

Video::ScreenMemory typed(Video::ScreenMemory screen) {
    put(screen, 2, 1, "xLine 1 of the text", text);
    return screen;
}

struct Step {
    Video::ScreenMemory screen;
    CursorPosition cursor;
};

// What an editing session shows, one screen after the other.
std::vector<Step> session() {
    return {
        {edit_screen(1), {2, 1}},
        {typed(edit_screen(1)), {2, 2}},
        {edit_screen(2), {21, 1}},   // scrolled up by a row
        {edit_screen(1), {2, 1}},    // and down
        {edit_screen(21), {2, 1}},   // a page further
        {with_box(edit_screen(21)), {12, 25}},
        {edit_screen(21), {24, 79}},
        {edit_screen(3), {0, 0}},
    };
}

bool writes_last_cell(const TerminalCapabilities& capabilities) { return !capabilities.am || capabilities.xenl; }

// As tmux's and screen's entries: every shortcut, but blanks take the terminal's own colour.
TerminalCapabilities without_back_colour_erase() {
    TerminalCapabilities c = xterm_256();
    c.bce = false;
    return c;
}

struct Variant {
    const char* name;
    TerminalCapabilities capabilities;
};

std::vector<Variant> variants() {
    return {
        {"xterm", xterm_256()},
        {"no back-colour erase", without_back_colour_erase()},
        {"lines to insert and delete only", lines_only()},
        {"eight colours, no shortcuts", plain_terminal()},
    };
}

// Shows `step` through `writer` (whose terminal is `size`) and checks what `terminal` shows:
// the screen at its place, black around it, the cursor on its cell of the screen.
void show_and_check(ScreenWriter& writer, Emulator& terminal, TerminalSize size, const Step& step,
                    const TerminalCapabilities& capabilities) {
    const ColourDepth depth = colour_depth_for(capabilities.colors);
    const ScreenFit fit = screen_fit(size);
    Video::ScreenMemory view = step.screen;
    if (fit == ScreenFit::without_margin_row) fold_margin_row(step.screen, view);
    const int rows = fit == ScreenFit::without_margin_row ? fewest_rows : screen_rows;
    const CursorPosition cursor = shown_cursor(step.cursor, fit);
    writer.update(view, cursor, CursorStyle::block);
    terminal.feed(writer.output());
    writer.clear_output();
    const TerminalPosition origin = screen_origin(size, rows);
    const bool last_cell = writes_last_cell(capabilities);
    ASSERT_EQ(terminal.difference(view, depth, last_cell, origin, rows), "");
    ASSERT_EQ(terminal.border_difference(origin, rows, depth, last_cell), "");
    ASSERT_EQ(terminal.cursor(), (CursorPosition{static_cast<std::uint8_t>(origin.row + cursor.row),
                                                 static_cast<std::uint8_t>(origin.column + cursor.column)}));
}

TEST(ScreenBorder, the_screen_stands_in_the_middle_of_a_larger_terminal_rounded_to_the_top_left) {
    const struct {
        TerminalSize size;
        int rows;
        TerminalPosition origin;
    } cases[] = {
        {{25, 80}, 25, {0, 0}},
        {{24, 80}, 24, {0, 0}},
        {{43, 132}, 25, {9, 26}},
        {{24, 132}, 24, {0, 26}},
        {{26, 81}, 25, {0, 0}},
        {{28, 83}, 25, {1, 1}},
        {{50, 200}, 25, {12, 60}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.size.columns) + " x " + std::to_string(c.size.rows));
        EXPECT_EQ(screen_origin(c.size, c.rows), c.origin);
    }
}

// Scrolls, pages, boxes and the cursor on every edge keep the screen in the middle and the
// rest black, whichever shortcuts the terminal has; a terminal of 24 rows keeps its view
// without the margin row, centred from side to side.
TEST(ScreenBorder, every_change_keeps_the_screen_centred_on_black_in_a_larger_terminal) {
    for (const TerminalSize size : {TerminalSize{43, 132}, TerminalSize{24, 132}, TerminalSize{30, 80}}) {
        for (const Variant& variant : variants()) {
            SCOPED_TRACE(std::string(variant.name) + ", " + std::to_string(size.columns) + " x " +
                         std::to_string(size.rows));
            ScreenWriter writer(variant.capabilities, colour_depth_for(variant.capabilities.colors), true, size);
            Emulator terminal(true, size.rows, size.columns);
            for (const Step& step : session()) {
                show_and_check(writer, terminal, size, step, variant.capabilities);
                if (HasFatalFailure()) return;
            }
        }
    }
}

// The border is painted with a repaint: a resize paints it anew around the screen's new place,
// and an 80 x 25 terminal has none.
TEST(ScreenBorder, a_resize_paints_the_border_around_the_screen_in_its_new_place) {
    for (const Variant& variant : variants()) {
        SCOPED_TRACE(variant.name);
        TerminalSize size{screen_rows, screen_columns};
        ScreenWriter writer(variant.capabilities, colour_depth_for(variant.capabilities.colors), true, size);
        Emulator terminal(true, size.rows, size.columns);
        const Step step{with_box(edit_screen(4)), {12, 30}};
        for (const TerminalSize next : {TerminalSize{43, 132}, TerminalSize{30, 100}, TerminalSize{24, 90},
                                        TerminalSize{25, 80}}) {
            SCOPED_TRACE(std::to_string(next.columns) + " x " + std::to_string(next.rows));
            size = next;
            terminal.resize(size.rows, size.columns);
            writer.set_size(size);
            show_and_check(writer, terminal, size, step, variant.capabilities);
            if (HasFatalFailure()) return;
        }
    }
}

// After the first repaint the border costs nothing more: a typed character or a scroll
// sends about what it sends in a terminal of 80 x 25, and not the border again. Without
// back-colour erase a scroll only writes the border beside the row it brought in.
TEST(ScreenBorder, a_key_sends_about_what_it_sends_without_a_border) {
    const struct {
        const char* name;
        Step before, after;
    } keys[] = {
        {"typed", {edit_screen(1), {2, 1}}, {typed(edit_screen(1)), {2, 2}}},
        {"scrolled", {edit_screen(1), {21, 1}}, {edit_screen(2), {21, 1}}},
        {"box", {edit_screen(1), {21, 1}}, {with_box(edit_screen(1)), {12, 25}}},
    };
    for (const Variant& variant : variants()) {
        for (const auto& key : keys) {
            SCOPED_TRACE(std::string(variant.name) + ", " + key.name);
            auto bytes_for = [&](TerminalSize size) {
                ScreenWriter writer(variant.capabilities, colour_depth_for(variant.capabilities.colors), true, size);
                Emulator terminal(true, size.rows, size.columns);
                show_and_check(writer, terminal, size, key.before, variant.capabilities);
                writer.update(key.after.screen, key.after.cursor, CursorStyle::block);
                const std::size_t sent = writer.output().size();
                terminal.feed(writer.output());
                writer.clear_output();
                show_and_check(writer, terminal, size, key.after, variant.capabilities);
                return sent;
            };
            const std::size_t plain = bytes_for({screen_rows, screen_columns});
            const std::size_t centred = bytes_for({43, 132});
            // Addresses take a digit or two more, and characters are not shifted sideways; a
            // row brought in by a scroll may need its two sides of 26 cells written, with
            // their colour and a move to each; and a carriage return no longer reaches the
            // screen's first column from its last.
            EXPECT_LE(centred, plain + 2 * 26 + 60) << plain;
        }
    }
}

}  // namespace
}  // namespace wup::platform
