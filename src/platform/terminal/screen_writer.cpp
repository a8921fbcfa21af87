#include "platform/terminal/screen_writer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/terminal/screen_cells.h"
#include "platform/terminal/screen_view.h"

namespace wup::platform {

using namespace screen_cells;

namespace {

// The terminal's rows that show the screen's: all 25 of them, or as many as it has.
int rows_for(TerminalSize size) { return std::clamp(size.rows, 1, screen_rows); }

// Whether two rows or more of `screen` differ from what `shown` holds in their place and are
// shown as they are in some other row: a scroll puts two such rows in place at the least,
// so with fewer there is none to look for. Compared byte by byte, which costs little when
// few rows changed (a typed key), and stops at the second such row.
bool two_changed_rows_shown_elsewhere(const std::uint8_t* screen, const std::uint8_t* shown, int rows) {
    int found = 0;
    for (int row = 0; row < rows; ++row) {
        const std::uint8_t* const now = screen + cell_offset(row, 0);
        if (std::memcmp(now, shown + cell_offset(row, 0), row_bytes) == 0) continue;
        for (int other = 0; other < rows; ++other) {
            if (other != row && std::memcmp(now, shown + cell_offset(other, 0), row_bytes) == 0) {
                if (++found == 2) return true;
                break;
            }
        }
    }
    return false;
}

}  // namespace

ScreenWriter::ScreenWriter(const TerminalCapabilities& capabilities, ColourDepth depth, bool utf8, TerminalSize size)
    : capabilities_(capabilities), depth_(depth), utf8_(utf8), size_(size), rows_(rows_for(size)),
      origin_(screen_origin(size, rows_)), motions_(capabilities, screen_rows, screen_columns, origin_) {
    glyphs_ = glyph_table(capabilities_, utf8_);
    repeats_ = repeat_strings(capabilities_, screen_columns);
    build_looks();
    out_.reserve(16384);
    motion_.reserve(64);
    best_.reserve(64);
    part_.reserve(64);
}

void ScreenWriter::build_looks() {
    attributes_ = attribute_table(depth_);
    // Attribute bytes that come out equal at this colour depth share one look, numbered by the
    // lowest of them. If 07h and 08h came out equal, both would have look 7 and no colour change
    // would be sent between them. The search ends at the attribute itself at the latest.
    for (std::size_t attribute = 0; attribute < 256; ++attribute) {
        std::size_t first = 0;
        while (!(attributes_[first] == attributes_[attribute])) ++first;
        look_of_[attribute] = static_cast<std::uint8_t>(first);
    }
    looks_ = colour_sequences(capabilities_, depth_, attributes_);
}

// Sends nothing itself: the next update() does the clearing and writes the screen afresh.
void ScreenWriter::repaint() {
    clear_pending_ = true;
    lose_cursor();
}

void ScreenWriter::set_size(TerminalSize size) {
    size_ = size;
    rows_ = rows_for(size);
    if (const TerminalPosition origin = screen_origin(size, rows_); !(origin == origin_)) {
        origin_ = origin;
        motions_ = MotionStrings(capabilities_, screen_rows, screen_columns, origin_);
    }
    repaint();
}

void ScreenWriter::set_colour_depth(ColourDepth depth) {
    if (depth == depth_) return;
    depth_ = depth;
    build_looks();
    // The look held is a number in the old table and could name another colour in the new one.
    attribute_ = -1;
    repaint();
}

void ScreenWriter::forget_modes() {
    attribute_ = -1;
    alternate_ = false;
    style_sent_.reset();
    visibility_sent_ = -1;
    cursor_shape_set_ = false;
    repaint();
}

// A top of -1 means that no scroll region is set. Setting the margins moves the cursor on common
// terminals, so its position is given up afterwards.
void ScreenWriter::whole_screen_region() {
    if (region_top_ < 0) return;
    out_ += with_parameters(capabilities_.csr, 0, size_.rows - 1);
    region_top_ = region_bottom_ = -1;
    lose_cursor();
}

void ScreenWriter::show_notice(const std::vector<std::string>& lines) {
    whole_screen_region();
    reset_attributes();
    out_ += capabilities_.clear;
    for (std::size_t line = 0; line < lines.size(); ++line) {
        const int row = static_cast<int>(line);
        std::string_view text = lines[line];
        // A terminal that scrolls when its last cell is written keeps that cell blank.
        if (row == size_.rows - 1 && static_cast<int>(text.size()) >= size_.columns && capabilities_.am &&
            !capabilities_.xenl) {
            text = text.substr(0, static_cast<std::size_t>(std::max(size_.columns - 1, 0)));
        }
        out_ += with_parameters(capabilities_.cup, row, 0);
        out_ += text;
    }
    out_ += capabilities_.civis;
    style_sent_ = CursorStyle::hidden;
    visibility_sent_ = 0;
    repaint();
}

void ScreenWriter::update(std::span<const std::uint8_t, screen_bytes> screen, CursorPosition position,
                          CursorStyle style) {
    screen_ = screen.data();
    if (clear_pending_) clear_screen(screen);
    else if (two_changed_rows_shown_elsewhere(screen.data(), shown_.data(), rows_)) scroll_rows(screen);
    std::array<bool, screen_rows> changed{};
    for (int row = 0; row < rows_; ++row) changed[static_cast<std::size_t>(row)] = shift_if_moved(row, screen);
    send_planned_shifts();
    // The cells are written one colour at a time, the colour already set first: each change
    // of colour costs as much as a few moves of the cursor.
    int look = attribute_;
    while (true) {
        if (look >= 0) {
            for (int row = 0; row < rows_; ++row) {
                if (changed[static_cast<std::size_t>(row)]) write_cells_of_look(row, screen, look);
            }
        }
        look = -1;
        for (int row = 0; row < rows_ && look < 0; ++row) {
            auto& pending = changed[static_cast<std::size_t>(row)];
            if (!pending) continue;
            const std::uint8_t* now = screen.data() + cell_offset(row, 0);
            const std::uint8_t* was = shown_.data() + cell_offset(row, 0);
            for (int column = 0; column < screen_columns; ++column) {
                if (!same_cell(now + column * 2, was + column * 2)) {
                    look = look_of_[now[column * 2 + 1]];
                    break;
                }
            }
            if (look < 0) pending = false;
        }
        if (look < 0) break;
    }
    place_cursor(position, style);
    screen_ = nullptr;
}

// Clearing costs a few bytes; when the terminal fills the cleared cells with the background
// set, the cells of the commonest colour need nothing more. A terminal larger than the
// screen is cleared black, its border, when it fills them; otherwise the border is written.
void ScreenWriter::clear_screen(std::span<const std::uint8_t, screen_bytes> screen) {
    clear_pending_ = false;
    whole_screen_region();
    const bool fill = capabilities_.bce && !capabilities_.clear.empty();
    if (fill) {
        set_attribute(bordered() ? border_attribute : commonest_blank(screen.data(), screen_bytes / 2));
    } else {
        reset_attributes();
    }
    out_ += capabilities_.clear;
    if (!capabilities_.clear.empty() && origin_ == TerminalPosition{}) {
        cursor_row_ = cursor_column_ = 0;
    } else {
        lose_cursor();
    }
    for (int row = 0; row < rows_; ++row) blank_cells(row, 0, screen_columns);
    if (bordered() && !fill) paint_border();
}

// Once for every repaint: the rows above and below the screen, and beside each of its rows.
void ScreenWriter::paint_border() {
    std::optional<TerminalPosition> next;
    for (int row = 0; row < size_.rows; ++row) {
        const int screen_row = row - origin_.row;
        if (screen_row >= 0 && screen_row < rows_) {
            paint_border_cells(row, 0, origin_.column, next);
            paint_border_cells(row, origin_.column + screen_columns, size_.columns, next);
        } else {
            paint_border_cells(row, 0, size_.columns, next);
        }
    }
    lose_cursor();
}

// The right side first: the cursor then ends at the start of the screen's row.
void ScreenWriter::paint_border_beside(int row) {
    std::optional<TerminalPosition> next;
    paint_border_cells(origin_.row + row, origin_.column + screen_columns, size_.columns, next);
    paint_border_cells(origin_.row + row, 0, origin_.column, next);
    lose_cursor();
    if (next == TerminalPosition{origin_.row + row, origin_.column}) cursor_row_ = row, cursor_column_ = 0;
}

void ScreenWriter::paint_border_cells(int row, int first, int end, std::optional<TerminalPosition>& next) {
    // Writing the terminal's last cell would scroll it, without a margin that waits for the
    // next character: that cell is left as it is.
    if (row == size_.rows - 1 && end == size_.columns && capabilities_.am && !capabilities_.xenl) --end;
    if (first >= end) return;
    if (!(next == TerminalPosition{row, first})) {
        if (!capabilities_.msgr && attribute_ >= 0) reset_attributes();
        out_ += with_parameters(capabilities_.cup, row, first);
    }
    set_attribute(border_attribute);
    out_.append(static_cast<std::size_t>(end - first), ' ');
    // With an automatic margin the text goes on at the start of the next row: the border
    // right of one row and left of the next are written in one run.
    next.reset();
    if (end < size_.columns) next = TerminalPosition{row, end};
    else if (capabilities_.am) next = TerminalPosition{row + 1, 0};
}

void ScreenWriter::blank_cells(int row, int first, int end) {
    std::uint8_t* shown = shown_.data() + cell_offset(row, first);
    const std::uint8_t* wanted = screen_ + cell_offset(row, first);
    for (int column = first; column < end; ++column, shown += 2, wanted += 2) {
        if (capabilities_.bce && attribute_ >= 0) {
            // An erased cell shows as any blank of its background would.
            const bool alike = blank(wanted[0]) && same_background(wanted[1]);
            // If the background is the wanted one, a wanted 00h is recorded as 00h and not as a
            // space, and need not be sent. Otherwise the record takes attribute_byte_, since
            // attribute_ holds a look and not the byte last set.
            shown[0] = alike ? wanted[0] : ' ';
            shown[1] = alike ? wanted[1] : static_cast<std::uint8_t>(attribute_byte_);
        } else {
            // Unknown: anything but the cell wanted, so that it is written.
            shown[0] = static_cast<std::uint8_t>(wanted[0] ^ 0xFF);
            shown[1] = wanted[1];
        }
    }
}

void ScreenWriter::write_cells_of_look(int row, std::span<const std::uint8_t, screen_bytes> screen, int look) {
    const std::uint8_t* now = screen.data() + cell_offset(row, 0);
    const std::uint8_t* was = shown_.data() + cell_offset(row, 0);
    auto pending = [&](int column) {
        return !same_cell(now + column * 2, was + column * 2) && look_of_[now[column * 2 + 1]] == look;
    };
    // Cells at both ends of the row (a frame's sides): the right one first is shorter when
    // a carriage return then reaches the left one for less than a move would from left to
    // right.
    constexpr int last = screen_columns - 1;
    if (waits_at_margin() && !capabilities_.cr.empty() && pending(0) && pending(last)) {
        int left_end = 1;  // just after the last cell to write left of the last column
        for (int column = last - 1; column > 0; --column) {
            if (pending(column)) {
                left_end = column + 1;
                break;
            }
        }
        std::size_t left_first = motion(cursor_row_, cursor_column_, row, 0).size();
        if (left_end < last) left_first += motion(row, left_end, row, last).size();
        const std::size_t right_first = motion(cursor_row_, cursor_column_, row, last).size() + capabilities_.cr.size();
        if (right_first < left_first) put(row, last, now[last * 2], now[last * 2 + 1]);
    }
    write_row_in_order(row, look);
}

void ScreenWriter::write_range(int row, int first, int end_column, int look) {
    const std::uint8_t* now = screen_ + cell_offset(row, 0);
    const std::uint8_t* was = shown_.data() + cell_offset(row, 0);
    const bool erase = capabilities_.bce;
    int column = first;
    while (column < end_column) {
        const std::uint8_t* cell = now + column * 2;
        if (same_cell(cell, was + column * 2) || look_of_[cell[1]] != look) {
            ++column;
            continue;
        }
        const std::optional<Repeat> repeat = repeat_run(row, column, look);
        if (erase && blank(cell[0])) {
            // A run of blanks of one colour: erased, when that is shorter than writing them
            // or repeating a blank.
            int end = column + 1, blanks = 1;
            while (end < screen_columns && blank(now[end * 2]) && look_of_[now[end * 2 + 1]] == look) {
                if (!same_cell(now + end * 2, was + end * 2)) ++blanks;
                ++end;
            }
            const std::string& erase_run = motions_.erase_chars(end - column);
            const std::string& el = capabilities_.el;
            bool to_end = end == screen_columns && size_.columns == screen_columns && !el.empty() &&
                          (erase_run.empty() || el.size() <= erase_run.size());
            const std::size_t erase_bytes = to_end ? el.size() : erase_run.size();
            bool run = !to_end && !erase_run.empty();
            // Erasing leaves the cursor at the run's start; writing the blanks, or repeating
            // one, takes it to the end: the way whose bytes and move on to the next cell to
            // write are fewer. Erasing fewer blanks than its own bytes is never shorter.
            if ((to_end || run) && static_cast<std::size_t>(blanks) >= erase_bytes) {
                const std::size_t written =
                    repeat ? repeat->bytes + onward_bytes(row, repeat->end, column, repeat->end, look)
                           : static_cast<std::size_t>(end - column) + onward_bytes(row, end, column, end, look);
                if (erase_bytes + onward_bytes(row, column, column, end, look) > written) run = to_end = false;
            } else {
                run = to_end = false;
            }
            if (to_end || run) {
                move_to(row, column);
                erase_in(cell[1]);
                out_ += to_end ? capabilities_.el : erase_run;
                blank_cells(row, column, end);
                column = end;
                continue;
            }
        }
        if (repeat) {
            write_repeat(row, column, repeat->end);
            column = repeat->end;
            continue;
        }
        put(row, column, cell[0], cell[1]);
        ++column;
    }
}

void ScreenWriter::put(int row, int column, std::uint8_t character, std::uint8_t attribute) {
    std::uint8_t* shown = shown_.data() + cell_offset(row, column);
    shown[0] = character;
    shown[1] = attribute;
    // Without a margin that waits for the next character, writing the terminal's last cell
    // would scroll it: that cell is left as it is.
    if (origin_.row + row == size_.rows - 1 && origin_.column + column == size_.columns - 1 && capabilities_.am &&
        !capabilities_.xenl) {
        return;
    }
    move_to(row, column);
    set_attribute(attribute);
    const GlyphBytes& glyph = glyphs_[character];
    set_alternate(glyph.alternate);
    out_.append(glyph.bytes.data(), glyph.length);
    // The margin: where the cursor is then depends on the terminal. One whose margin waits
    // for the next character (xenl, as a VT100's does) keeps the cursor on the last column
    // until then; a carriage return or an address takes it from there. Otherwise it is lost.
    if (origin_.column + ++cursor_column_ >= size_.columns) {
        if (!waits_at_margin()) lose_cursor();
    }
}

bool ScreenWriter::waits_at_margin() const {
    return capabilities_.am && capabilities_.xenl && origin_.column == 0 && size_.columns == screen_columns;
}

void ScreenWriter::set_attribute(std::uint8_t attribute) {
    // Kept even when the look stays the same, because blank_cells records this byte for erased
    // cells.
    attribute_byte_ = attribute;
    const int look = look_of_[attribute];
    if (look == attribute_) return;
    const TerminalAttribute& want = attributes_[attribute];
    const ColourSequences& text = looks_[attribute];
    // There is a string to turn bold or blink on but none here to turn just one off, so losing
    // either takes the full sequence, as does an unknown colour. In the other branch only the
    // differences are sent.
    if (attribute_ < 0 || (attributes_[static_cast<std::size_t>(attribute_)].bold && !want.bold) ||
        (attributes_[static_cast<std::size_t>(attribute_)].blink && !want.blink)) {
        out_ += text.full;
        // If sgr0 contains rmacs, the full sequence is taken to have ended the alternate character
        // set as well.
        if (alternate_ && !capabilities_.rmacs.empty() &&
            capabilities_.sgr0.find(capabilities_.rmacs) != std::string::npos) {
            alternate_ = false;
        }
    } else {
        const TerminalAttribute& had = attributes_[static_cast<std::size_t>(attribute_)];
        if (want.bold && !had.bold) out_ += capabilities_.bold;
        if (want.blink && !had.blink) out_ += capabilities_.blink;
        const bool foreground = want.foreground != had.foreground, background = want.background != had.background;
        if (foreground && background) out_ += text.colours;
        else if (foreground) out_ += text.foreground;
        else if (background) out_ += text.background;
    }
    attribute_ = look;
}

// Compares the backgrounds at the current colour depth, not the attribute bytes; an unknown colour
// matches nothing.
bool ScreenWriter::same_background(std::uint8_t attribute) const {
    return attribute_ >= 0 && attributes_[attribute].background == attributes_[static_cast<std::size_t>(attribute_)].background;
}

// A blank shows no foreground, so a colour that differs only there is left as it is.
void ScreenWriter::erase_in(std::uint8_t attribute) {
    if (!same_background(attribute)) set_attribute(attribute);
}

void ScreenWriter::reset_attributes() {
    out_ += capabilities_.sgr0;
    attribute_ = -1;
    // Where rmacs exists but is not part of sgr0, the alternate set may still be on, and
    // set_alternate must send rmacs later.
    if (capabilities_.rmacs.empty() ||
        capabilities_.sgr0.find(capabilities_.rmacs) != std::string::npos) {
        alternate_ = false;
    }
}

void ScreenWriter::set_alternate(bool on) {
    if (on == alternate_) return;
    out_ += on ? capabilities_.smacs : capabilities_.rmacs;
    alternate_ = on;
}

void ScreenWriter::move_to(int row, int column) {
    if (row == cursor_row_ && column == cursor_column_) return;
    // Some terminals must not move the cursor with attributes set.
    if (!capabilities_.msgr && attribute_ >= 0) reset_attributes();
    out_ += motion(cursor_row_, cursor_column_, row, column);
    cursor_row_ = row;
    cursor_column_ = column;
}

const std::string& ScreenWriter::motion(int from_row, int from_column, int row, int column) {
    best_ = motions_.cursor_address(row, column);
    if (row == 0 && column == 0 && origin_ == TerminalPosition{} && !capabilities_.home.empty() &&
        (best_.empty() || capabilities_.home.size() < best_.size())) {
        best_ = capabilities_.home;
    }
    std::string_view prefix;
    if (from_column == screen_columns && waits_at_margin()) {
        // Waiting at the margin: only a carriage return is sure to leave that state and
        // leave the cursor on its row.
        if (capabilities_.cr.empty()) return best_;
        prefix = capabilities_.cr;
        from_column = 0;
    }
    if (from_row >= 0 && from_column >= 0) {
        part_ = prefix;
        vertical_motion(from_row, row, motion_);
        const bool vertical_done = row == from_row || !motion_.empty();
        part_ += motion_;
        if (vertical_done) {
            horizontal_motion(row, row == from_row, from_column, column, motion_);
            const bool horizontal_done = column == from_column || !motion_.empty();
            if (horizontal_done && (best_.empty() || part_.size() + motion_.size() < best_.size())) {
                best_ = part_;
                best_ += motion_;
            }
        }
    }
    return best_;
}

void ScreenWriter::vertical_motion(int from, int to, std::string& motion) const {
    motion.clear();
    if (from == to) return;
    const TerminalCapabilities& c = capabilities_;
    const int count = std::abs(to - from);
    // An empty result here makes move_to fall back on the absolute address.
    if (region_top_ >= 0 && !(from >= region_top_ && from <= region_bottom_ && to >= region_top_ && to <= region_bottom_)) {
        // Relative moves stop at the margins of the scroll region.
        if (!motions_.row_address(to).empty()) motion = motions_.row_address(to);
        return;
    }
    const std::string& single = to < from ? c.cuu1 : c.cud1;
    const std::string& parameterised = to < from ? motions_.up(count) : motions_.down(count);
    auto offer = [&motion](const std::string& text) {
        if (!text.empty() && (motion.empty() || text.size() < motion.size())) motion = text;
    };
    offer(parameterised);
    offer(motions_.row_address(to));
    // A line feed might come out as a carriage return too.
    const bool moves_down_only = single != "\n" || line_feed_keeps_column_;
    // The limit bounds the repeats: a 3-byte string is tried for up to 5 rows.
    if (!single.empty() && moves_down_only && single.size() * static_cast<std::size_t>(count) < 16) {
        offer(repeated(single, count));
    }
}

void ScreenWriter::horizontal_motion(int row, bool same_row, int from, int to, std::string& motion) {
    motion.clear();
    if (from == to) return;
    const TerminalCapabilities& c = capabilities_;
    auto offer = [&motion](const std::string& text) {
        if (!text.empty() && (motion.empty() || text.size() < motion.size())) motion = text;
    };
    // Writing the cells in between again, when they are shown as they should be and need
    // no change of colour or character set.
    auto rewrite = [&](int start) {
        if (!same_row || screen_ == nullptr || to - start > 8) return std::string();
        std::string text;
        for (int column = start; column < to; ++column) {
            const std::uint8_t* shown = shown_.data() + cell_offset(row, column);
            if (!same_cell(shown, screen_ + cell_offset(row, column)) || look_of_[shown[1]] != attribute_ ||
                glyphs_[shown[0]].alternate != alternate_) {
                return std::string();
            }
            const GlyphBytes& glyph = glyphs_[shown[0]];
            text.append(glyph.bytes.data(), glyph.length);
        }
        return text;
    };
    auto rightwards = [&](int start, const std::string& prefix) {
        const int count = to - start;
        if (count == 0) {
            offer(prefix);
            return;
        }
        if (!motions_.right(count).empty()) offer(prefix + motions_.right(count));
        if (!c.cuf1.empty() && count <= 8) offer(prefix + repeated(c.cuf1, count));
        if (const std::string text = rewrite(start); !text.empty()) offer(prefix + text);
    };
    if (to > from) {
        rightwards(from, std::string());
    } else {
        const int count = from - to;
        offer(motions_.left(count));
        if (!c.cub1.empty() && count <= 8) offer(repeated(c.cub1, count));
        // A carriage return goes to the terminal's first column, which is the screen's only
        // when the screen is not centred.
        if (!c.cr.empty() && origin_.column == 0) rightwards(0, c.cr);
    }
    offer(motions_.column_address(to));
}

void ScreenWriter::place_cursor(CursorPosition position, CursorStyle style) {
    if (style != CursorStyle::hidden) move_to(position.row, position.column);
    if (style_sent_ == style) return;
    const CursorOutput output = cursor_output(style, !capabilities_.Ss.empty());
    // The visibility is sent only when it changes: between the insert and the overwrite
    // cursor only the shape does, where the terminal sets shapes. Without cvvis the very
    // visible cursor is the normal one.
    const int visibility = output.visibility == 2 && capabilities_.cvvis.empty() ? 1 : output.visibility;
    if (visibility_sent_ != visibility) {
        out_ += visibility == 0 ? capabilities_.civis : visibility == 2 ? capabilities_.cvvis : capabilities_.cnorm;
        visibility_sent_ = visibility;
    }
    if (output.shape_parameter) {
        out_ += with_parameters(capabilities_.Ss, *output.shape_parameter);
        cursor_shape_set_ = true;
    }
    style_sent_ = style;
}

}  // namespace wup::platform
