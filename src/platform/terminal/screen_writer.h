// Works out the bytes that bring a terminal from the text screen it shows to a new one.
// It keeps a copy of what the terminal shows, compares the new 4000 bytes with it, and
// spends effort only on the cells that changed: rows that moved up or down are scrolled
// by the terminal, a row whose text moved sideways by a few columns is shifted by
// deleting or inserting characters, runs of blanks are erased, and the rest is written
// cell by cell with the shortest cursor motion and a colour sequence only where the colour
// changes. Everything goes into one buffer that the caller writes out in one go.
// A terminal of fewer than 25 rows shows as many rows of the screen as it has, from the top.
// In a larger terminal the screen stands in the middle (screen_origin), and the cells around
// it are black, the border of a PC's screen: painted with every repaint, and where a scroll
// blanked them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/cell_bytes.h"
#include "platform/terminal/colour_map.h"
#include "platform/terminal/cursor_style.h"
#include "platform/terminal/motion_strings.h"
#include "platform/terminal/terminal_capabilities.h"
#include "platform/terminal/terminal_size.h"
#include "platform/video.h"

namespace wup::platform {

class ScreenWriter {
public:
    // The terminal starts out unknown: the first update() clears it and sends every cell.
    ScreenWriter(const TerminalCapabilities& capabilities, ColourDepth depth, bool utf8,
                 TerminalSize size = {screen_rows, screen_columns});

    // Appends what brings the terminal up to date with `screen`, the cursor at `position`
    // in `style`.
    void update(std::span<const std::uint8_t, screen_bytes> screen, CursorPosition position, CursorStyle style);

    // The terminal's contents are unknown (resized, or shown again after a child program):
    // the next update() clears it and sends every cell.
    void repaint();
    void set_size(TerminalSize size);
    void set_colour_depth(ColourDepth depth);
    // Attributes, character set and cursor look were reset behind the writer's back (the
    // terminal was handed over): they are sent again. Implies repaint().
    void forget_modes();

    // Whether a line feed only moves the cursor down (the tty does not add a carriage return:
    // ONLCR is off). Until told, the writer takes it that one may be added.
    void set_line_feed_keeps_column(bool keeps) { line_feed_keeps_column_ = keeps; }

    // The scroll region kept set between scrolls is the whole screen again: before the
    // terminal is handed over.
    void whole_screen_region();

    // Instead of the screen: lines of text from the top left of a cleared terminal, no
    // cursor. The next update() repaints everything.
    void show_notice(const std::vector<std::string>& lines);

    // Ss was sent since the terminal was last given back: DECSCUSR 0 restores its own shape.
    bool cursor_shape_set() const { return cursor_shape_set_; }

    // The bytes produced since the last clear_output(); raw bytes may be added.
    std::string_view output() const { return out_; }
    void append(std::string_view bytes) { out_ += bytes; }
    void clear_output() { out_.clear(); }

private:
    // The colour of the border around the screen in a larger terminal: black, as a PC shows it.
    static constexpr std::uint8_t border_attribute = 0x00;

    void build_looks();

    void clear_screen(std::span<const std::uint8_t, screen_bytes> screen);
    // The terminal is larger than the screen: there are border cells around it.
    bool bordered() const { return !(size_ == TerminalSize{rows_, screen_columns}); }
    void paint_border();
    // The border cells left and right of the screen's row `row`.
    void paint_border_beside(int row);
    // Black blanks over the terminal's cells `first` to `end` of its row `row`. `next` is
    // where the cursor stands in the terminal, when that is known.
    void paint_border_cells(int row, int first, int end, std::optional<TerminalPosition>& next);
    void scroll_rows(std::span<const std::uint8_t, screen_bytes> screen);
    void scroll_region(int top, int bottom, int lines, std::span<const std::uint8_t, screen_bytes> screen);
    // Plans a shift of the row (planned_), sent with the others by send_planned_shifts().
    bool shift_row(int row, std::span<const std::uint8_t, screen_bytes> screen, int first, int last);
    void send_planned_shifts();
    void shift_shown(int row);
    int write_cost(const std::uint8_t* now, const std::uint8_t* shown) const;
    int colour_bytes(int from, std::uint8_t attribute) const;
    bool shift_if_moved(int row, std::span<const std::uint8_t, screen_bytes> screen);  // false: unchanged
    void write_cells_of_look(int row, std::span<const std::uint8_t, screen_bytes> screen, int look);
    // The cells of `look` to write from `first` to just before `end`, left to right.
    void write_range(int row, int first, int end, int look);
    // The cells of `look` in the row, left to right, or the last group of them first where
    // that is shorter: when the cursor is nearer to it, as after the right side of a frame
    // on the row above.
    void write_row_in_order(int row, int look);
    // Where the row's last group of cells of `look` to write starts, parted from the others
    // by a stretch of cells that are not; 0 when there is no such group.
    int last_group(int row, int look) const;
    // What writing a row changes in the writer: to try two ways and keep the shorter.
    struct RowState {
        std::size_t output;
        std::array<std::uint8_t, screen_columns * 2> shown;
        int attribute, attribute_byte, cursor_row, cursor_column;
        bool alternate;
    };
    RowState row_state(int row) const;
    void restore(int row, const RowState& state);
    // A run of one character of `look` from `column` on, the cell there waiting to be
    // written: written once and repeated where that is shorter than writing its cells. The
    // run may pass over cells of other colours that are still to be written. Gives the column
    // just after the run, and its bytes; none when writing the cells is as short.
    struct Repeat {
        int end;
        std::size_t bytes;
    };
    std::optional<Repeat> repeat_run(int row, int column, int look) const;
    void write_repeat(int row, int column, int end);
    // The bytes of the move from the cell at `column` to the next cell of `look` to write
    // after the cells from `first` to just before `from`: at or after `from` in the row,
    // else left of `first` in it, else in the rows below; 0 when there is none.
    std::size_t onward_bytes(int row, int column, int first, int from, int look);
    void place_cursor(CursorPosition position, CursorStyle style);

    void put(int row, int column, std::uint8_t character, std::uint8_t attribute);
    void move_to(int row, int column);
    // The shortest bytes that take the cursor from one cell to another.
    const std::string& motion(int from_row, int from_column, int row, int column);
    // Whether the cursor, after the last column is written, waits there for the next
    // character.
    bool waits_at_margin() const;
    void horizontal_motion(int row, bool same_row, int from, int to, std::string& motion);
    void vertical_motion(int from, int to, std::string& motion) const;
    void set_attribute(std::uint8_t attribute);
    void set_alternate(bool on);
    // Blanks show only their background: erasing needs no other colour set.
    bool same_background(std::uint8_t attribute) const;
    void erase_in(std::uint8_t attribute);
    void reset_attributes();
    // What the terminal does to cells it blanks (erase, scroll, shift): with back-colour
    // erase they take the background set, otherwise the model marks them unknown.
    void blank_cells(int row, int first, int end);
    void lose_cursor() { cursor_row_ = cursor_column_ = -1; }

    TerminalCapabilities capabilities_;
    ColourDepth depth_;
    bool utf8_;
    TerminalSize size_;
    int rows_;  // the rows of the screen shown, from the top: the terminal's, at most 25
    // Where the screen's top left cell stands in the terminal. The writer's rows and columns
    // (the cursor's among them) are the screen's; only the terminal's own addresses differ.
    TerminalPosition origin_;

    GlyphTable glyphs_{};
    AttributeTable attributes_{};
    std::array<std::uint8_t, 256> look_of_{};  // the first attribute that looks the same
    ColourSequenceTable looks_{};
    std::vector<std::string> repeats_;  // by the cells a run fills, none without rep

    MotionStrings motions_;

    Video::ScreenMemory shown_{};  // what the terminal shows, as far as it is known
    bool clear_pending_ = true;
    int attribute_ = -1;       // an attribute with the look set, -1 unknown
    int attribute_byte_ = -1;  // the attribute last asked for, of that look
    bool alternate_ = false;  // the line-drawing set is on
    // Where the cursor is, -1 unknown; column screen_columns: just right of the screen, or,
    // when the screen's right edge is the terminal's, waiting at the margin (waits_at_margin()).
    int cursor_row_ = -1, cursor_column_ = -1;
    int region_top_ = -1, region_bottom_ = -1;  // the scroll region set, -1 the whole screen
    std::optional<CursorStyle> style_sent_;
    int visibility_sent_ = -1;  // as cursor_output() gives it, -1 unknown
    bool cursor_shape_set_ = false;
    bool line_feed_keeps_column_ = false;

    // A row's shift: by cells (< 0 to the left, 0 none) from `first`, the cells from `end` on
    // kept in place; a delete at `first` may go as far left as `lowest`.
    struct PlannedShift {
        int by = 0, first = 0, end = screen_columns, lowest = 0;
    };
    std::array<PlannedShift, screen_rows> planned_{};

    const std::uint8_t* screen_ = nullptr;  // the screen being sent, during update()
    std::string out_;
    std::string motion_, best_, part_;  // scratch, kept to reuse their room
};

}  // namespace wup::platform
