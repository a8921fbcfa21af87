#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "emulated_terminal.h"
#include "platform/terminal/cell_bytes.h"
#include "platform/terminal/screen_view.h"
#include "platform/terminal/screen_writer.h"

namespace wup::platform {
namespace {

constexpr std::uint8_t text = 0x17, frame = 0x1F, ruler = 0x1E, shadow = 0x08;

void put(Video::ScreenMemory& screen, int row, int column, std::string_view characters, std::uint8_t attribute) {
    for (const char character : characters) {
        screen[cell_offset(row, column)] = static_cast<std::uint8_t>(character);
        screen[cell_offset(row, column) + 1] = attribute;
        ++column;
    }
}

Video::ScreenMemory blank_screen() {
    Video::ScreenMemory screen{};
    for (int row = 0; row < screen_rows; ++row) put(screen, row, 0, std::string(80, ' '), text);
    return screen;
}

bool writes_last_cell(const TerminalCapabilities& capabilities) { return !capabilities.am || capabilities.xenl; }

TEST(RepeatStrings, a_rep_that_writes_its_character_first_gives_the_repeat_alone) {
    const std::vector<std::string> repeats = repeat_strings(with_rep(xterm_256()), 80);
    ASSERT_EQ(repeats.size(), 81u);
    EXPECT_EQ(repeats[2], "\x1b[1b");
    EXPECT_EQ(repeats[80], "\x1b[79b");
    // No rep, or one that takes its character some other way: nothing to repeat with.
    EXPECT_TRUE(repeat_strings(xterm_256(), 80).empty());
    TerminalCapabilities other = xterm_256();
    other.rep = "\x1b[%p2%db%p1%c";
    EXPECT_TRUE(repeat_strings(other, 80).empty());
}

TEST(RepeatStrings, inside_tmux_only_ascii_is_repeated_and_inside_screen_nothing) {
    TerminalCapabilities tmux = with_rep(xterm_256());
    allow_for_multiplexer(tmux, true, false);
    EXPECT_TRUE(tmux.rep_ascii_only);
    EXPECT_FALSE(tmux.rep.empty());
    TerminalCapabilities screen = with_rep(xterm_256());
    allow_for_multiplexer(screen, false, true);
    EXPECT_TRUE(screen.rep.empty());
    TerminalCapabilities neither = with_rep(xterm_256());
    allow_for_multiplexer(neither, false, false);
    EXPECT_FALSE(neither.rep_ascii_only);
    EXPECT_EQ(neither.rep, with_rep(xterm_256()).rep);
}

// What the writer sends for `after` once the terminal shows `before`, the cursor hidden; in
// UTF-8 the emulator must then show `after`.
std::string bytes_for(const TerminalCapabilities& capabilities, const Video::ScreenMemory& before,
                      const Video::ScreenMemory& after, bool utf8 = true) {
    const ColourDepth depth = colour_depth_for(capabilities.colors);
    ScreenWriter writer(capabilities, depth, utf8);
    writer.set_line_feed_keeps_column(true);
    Emulator emulator(utf8);
    writer.update(before, {0, 0}, CursorStyle::hidden);
    emulator.feed(writer.output());
    writer.clear_output();
    writer.update(after, {0, 0}, CursorStyle::hidden);
    const std::string bytes(writer.output());
    emulator.feed(bytes);
    if (utf8) {
        EXPECT_EQ(emulator.difference(after, depth, writes_last_cell(capabilities)), "");
    }
    return bytes;
}

// Runs of one character are written once and repeated where that is shorter; blanks are
// erased where that and the move on are shorter; a row whose last group of cells is nearer to
// the cursor is written from that group.
TEST(ScreenWriterRuns, runs_of_one_character_and_the_order_of_a_rows_cells_take_the_fewest_bytes) {
    const TerminalCapabilities rep = with_rep(xterm_256());
    TerminalCapabilities in_tmux = rep;
    in_tmux.rep_ascii_only = true;
    const Video::ScreenMemory blank = blank_screen();
    Video::ScreenMemory frame_line = blank;
    put(frame_line, 5, 10, "\xC9" + std::string(18, '\xCD') + "\xBB", frame);
    Video::ScreenMemory dashes = blank;
    put(dashes, 5, 10, std::string(20, '-'), frame);
    Video::ScreenMemory short_dashes = blank;
    put(short_dashes, 5, 10, std::string(5, '-'), frame);
    // The ruler's tab mark is of another colour: the line runs over it, and it comes after.
    Video::ScreenMemory marked = blank;
    put(marked, 5, 10, std::string(9, '\xC4'), frame);
    put(marked, 5, 14, "1", ruler);
    Video::ScreenMemory to_the_edge = blank;
    put(to_the_edge, 5, 60, std::string(20, '\xCD'), frame);
    Video::ScreenMemory text_row = blank;
    put(text_row, 5, 10, std::string(31, 'x'), text);
    // A box's side, blanks and the other side, all of one colour.
    Video::ScreenMemory sides = blank;
    put(sides, 5, 10, "\xBA" + std::string(29, ' ') + "\xBA", text);
    // Rows that stay unlike the others, so that none scrolls.
    Video::ScreenMemory text_rows = blank, marked_rows = blank;
    for (int row = 5; row <= 7; ++row) {
        put(text_rows, row, 10, std::string(31, 'x') + "|", text);
        put(marked_rows, row, 41, "|", text);
    }
    // A box's sides, and the ring a box closing by a step leaves black around the smaller
    // one: each row from the end nearer to where the row above left the cursor.
    Video::ScreenMemory box_sides = blank;
    for (int row = 5; row <= 8; ++row) {
        put(box_sides, row, 10, "\xBA", frame);
        put(box_sides, row, 40, "\xBA", frame);
    }
    Video::ScreenMemory box = blank, ring = blank;
    for (int row = 5; row <= 8; ++row) {
        put(box, row, 10, std::string(40, ' '), 0x70);
        put(ring, row, 10, std::string(10, ' ') + std::string(20, ' ') + std::string(10, ' '), 0x00);
        put(ring, row, 20, std::string(20, ' '), 0x70);
    }
    struct Case {
        const char* name;
        TerminalCapabilities capabilities;
        Video::ScreenMemory before, after;
        std::string bytes;
    };
    const Case cases[] = {
        {"a box's sides", rep, blank, box_sides,
         "\x1b[6;11H\x1b[38;5;231m\xE2\x95\x91\x1b[29C\xE2\x95\x91\n\b\xE2\x95\x91\x1b[31D\xE2\x95\x91"
         "\n\b\xE2\x95\x91\x1b[29C\xE2\x95\x91\n\b\xE2\x95\x91\x1b[31D\xE2\x95\x91"},
        // Each erase leaves the cursor where the next row's starts.
        {"a ring of blanks", rep, box, ring,
         "\x1b[3A\x1b[48;5;16m\x1b[10X\x1b[30C\x1b[10X\n\x1b[10X\x1b[30D\x1b[10X\n\x1b[10X\x1b[30C\x1b[10X"
         "\n\x1b[10X\x1b[30D\x1b[10X"},
        {"a frame's line", rep, blank, frame_line,
         "\x1b[6;11H\x1b[38;5;231m\xE2\x95\x94\xE2\x95\x90\x1b[17b\xE2\x95\x97"},
        {"a frame's line without rep", xterm_256(), blank, frame_line,
         "\x1b[6;11H\x1b[38;5;231m\xE2\x95\x94" + [] {
             std::string line;
             for (int i = 0; i < 18; ++i) line += "\xE2\x95\x90";
             return line;
         }() + "\xE2\x95\x97"},
        // tmux repeats only ASCII characters.
        {"a frame's line in tmux", in_tmux, blank, to_the_edge,
         "\x1b[6;61H\x1b[38;5;231m" + [] {
             std::string line;
             for (int i = 0; i < 20; ++i) line += "\xE2\x95\x90";
             return line;
         }()},
        {"ASCII in tmux", in_tmux, blank, dashes, "\x1b[6;11H\x1b[38;5;231m-\x1b[19b"},
        {"too short a run", rep, blank, short_dashes, "\x1b[6;11H\x1b[38;5;231m-----"},
        {"over a cell still to be written", rep, blank, marked,
         "\x1b[6;11H\x1b[38;5;231m\xE2\x94\x80\x1b[8b\x1b[5D\x1b[38;5;227m1"},
        // Terminals differ in what a repeat does at the margin: the last cell is written.
        {"up to the last column", rep, blank, to_the_edge,
         "\x1b[6;61H\x1b[38;5;231m\xE2\x95\x90\x1b[17b\xE2\x95\x90\xE2\x95\x90"},
        // A blank repeated ends where the next cell is.
        {"blanks between two cells", rep, text_row, sides, "\x1b[31D\xE2\x95\x91 \x1b[28b\xE2\x95\x91"},
        // An erase leaves the cursor where a line feed takes it to the next row's run.
        {"blank rows", rep, text_rows, marked_rows, "\x1b[6;11H\x1b[31X\n\x1b[31X\n\x1b[31X"},
        {"blanks on a terminal that does not erase in the colour set", with_rep(plain_terminal()), text_row, blank,
         "\x1b[m\x1b[6;11H\x1b[0;37;44m \x1b[30b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(bytes_for(c.capabilities, c.before, c.after), c.bytes);
    }
}

// Which character a terminal repeats after one of its line-drawing set is not sure.
TEST(ScreenWriterRuns, pieces_of_the_line_drawing_set_are_not_repeated) {
    Video::ScreenMemory line = blank_screen();
    put(line, 5, 10, std::string(20, '\xC4'), frame);
    EXPECT_EQ(bytes_for(with_rep(xterm_256()), blank_screen(), line, false),
              "\x1b[6;11H\x1b[38;5;231m\x1b(0" + std::string(20, 'q'));
}

// Boxes with frames and shadows opening and closing, runs of one character of any length
// and colour, words: the emulator always ends up showing the screen, on terminals with and
// without rep, and where the screen stands inside a larger terminal.
TEST(ScreenWriterRuns, random_boxes_and_runs_always_leave_the_terminal_showing_the_screen) {
    TerminalCapabilities in_tmux = with_rep(xterm_256());
    in_tmux.rep_ascii_only = true;
    TerminalCapabilities wrapping = with_rep(xterm_256());
    wrapping.xenl = false;
    struct Variant {
        const char* name;
        TerminalCapabilities capabilities;
        TerminalSize size;
    };
    const Variant variants[] = {
        {"xterm with rep", with_rep(xterm_256()), {25, 80}},
        {"xterm without rep", xterm_256(), {25, 80}},
        {"rep, ASCII only", in_tmux, {25, 80}},
        {"rep, a margin that wraps at once", wrapping, {25, 80}},
        {"rep, no erase", with_rep(plain_terminal()), {25, 80}},
        {"rep, lines only", with_rep(lines_only()), {25, 80}},
        {"rep, one column more", with_rep(xterm_256()), {25, 81}},
        {"rep, a larger terminal", with_rep(xterm_256()), {28, 86}},
    };
    const std::uint8_t colours[] = {text, frame, ruler, shadow, 0x70, 0x4F, 0x07};
    const char characters[] = {' ', '\xCD', '\xC4', '-', 'x', '\xB0', '\x00'};
    for (const Variant& variant : variants) {
        SCOPED_TRACE(variant.name);
        const TerminalCapabilities& capabilities = variant.capabilities;
        const ColourDepth depth = colour_depth_for(capabilities.colors);
        ScreenWriter writer(capabilities, depth, true, variant.size);
        writer.set_line_feed_keeps_column(true);
        Emulator emulator(true, variant.size.rows, variant.size.columns);
        const TerminalPosition origin = screen_origin(variant.size, screen_rows);
        const bool last_cell = writes_last_cell(capabilities);
        std::mt19937 random(11);
        auto below = [&random](int limit) { return static_cast<int>(random() % static_cast<unsigned>(limit)); };
        Video::ScreenMemory screen = blank_screen();
        std::vector<Video::ScreenMemory> under;  // the screens the boxes covered
        for (int round = 0; round < 300; ++round) {
            switch (below(5)) {
            case 0: {  // a box with a frame, a blank inside and a shadow
                under.push_back(screen);
                const int height = 3 + below(6), width = 4 + below(20);
                const int top = below(screen_rows - height), left = below(79 - width);  // the shadow on the screen
                const std::uint8_t colour = colours[below(7)];
                put(screen, top, left, "\xC9" + std::string(static_cast<std::size_t>(width - 2), '\xCD') + "\xBB", colour);
                for (int row = top + 1; row < top + height - 1; ++row) {
                    put(screen, row, left, "\xBA" + std::string(static_cast<std::size_t>(width - 2), ' ') + "\xBA", colour);
                    put(screen, row, left + width, "  ", shadow);
                }
                put(screen, top + height - 1, left, "\xC8" + std::string(static_cast<std::size_t>(width - 2), '\xCD') + "\xBC", colour);
                put(screen, top + height, left + 2, std::string(static_cast<std::size_t>(width), ' '), shadow);
                break;
            }
            case 1:  // the last box closed
                if (!under.empty()) {
                    screen = under.back();
                    under.pop_back();
                }
                break;
            case 2: {  // a run of one character, up to the row's end
                const int row = below(screen_rows), column = below(80);
                const int length = 1 + below(80 - column);
                put(screen, row, column, std::string(static_cast<std::size_t>(length), characters[below(7)]),
                    colours[below(7)]);
                break;
            }
            case 3: {  // a few cells of another colour within a run
                const int row = below(screen_rows), column = below(75);
                put(screen, row, column, std::string(static_cast<std::size_t>(1 + below(5)), characters[below(7)]),
                    colours[below(7)]);
                break;
            }
            default: put(screen, below(screen_rows), below(70), "word", colours[below(7)]); break;
            }
            const CursorPosition cursor{static_cast<std::uint8_t>(below(25)), static_cast<std::uint8_t>(below(80))};
            writer.update(screen, cursor, CursorStyle::block);
            emulator.feed(writer.output());
            writer.clear_output();
            ASSERT_EQ(emulator.difference(screen, depth, last_cell, origin, screen_rows), "") << "round " << round;
            ASSERT_EQ(emulator.cursor(), (CursorPosition{static_cast<std::uint8_t>(origin.row + cursor.row),
                                                         static_cast<std::uint8_t>(origin.column + cursor.column)}))
                << "round " << round;
        }
    }
}

}  // namespace
}  // namespace wup::platform
