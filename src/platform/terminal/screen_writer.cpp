#include "platform/terminal/screen_writer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace wup::platform {

namespace {

constexpr int row_bytes = screen_columns * 2;

std::uint64_t row_hash(const std::uint8_t* row) {
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (int at = 0; at < row_bytes; at += 8) {
        std::uint64_t word;
        std::memcpy(&word, row + at, sizeof word);
        hash = (hash ^ word) * 0x100000001b3u;
        hash ^= hash >> 29;
    }
    return hash;
}

// The terminal's rows that show the screen's: all 25 of them, or as many as it has.
int rows_for(TerminalSize size) { return std::clamp(size.rows, 1, screen_rows); }

bool same_cell(const std::uint8_t* a, const std::uint8_t* b) { return a[0] == b[0] && a[1] == b[1]; }

// Characters that show as nothing but their background: what erasing leaves.
bool blank(std::uint8_t character) { return character == ' ' || character == 0x00; }

// The attribute most blanks of some cells have: the colour to erase them in.
std::uint8_t commonest_blank(const std::uint8_t* cells, std::size_t count) {
    std::array<int, 256> counts{};
    std::uint8_t best = cells[1];
    for (std::size_t at = 0; at < count * 2; at += 2) {
        if (!blank(cells[at])) continue;
        const std::uint8_t attribute = cells[at + 1];
        if (++counts[attribute] > counts[best]) best = attribute;
    }
    return best;
}

}  // namespace

ScreenWriter::ScreenWriter(const TerminalCapabilities& capabilities, ColourDepth depth, bool utf8, TerminalSize size)
    : capabilities_(capabilities), depth_(depth), utf8_(utf8), size_(size), rows_(rows_for(size)),
      motions_(capabilities, screen_rows, screen_columns) {
    glyphs_ = glyph_table(capabilities_, utf8_);
    build_looks();
    out_.reserve(16384);
    motion_.reserve(64);
    best_.reserve(64);
    part_.reserve(64);
}

void ScreenWriter::build_looks() {
    attributes_ = attribute_table(depth_);
    for (std::size_t attribute = 0; attribute < 256; ++attribute) {
        std::size_t first = 0;
        while (!(attributes_[first] == attributes_[attribute])) ++first;
        look_of_[attribute] = static_cast<std::uint8_t>(first);
    }
    looks_ = colour_sequences(capabilities_, depth_, attributes_);
}

void ScreenWriter::repaint() {
    clear_pending_ = true;
    lose_cursor();
}

void ScreenWriter::set_size(TerminalSize size) {
    size_ = size;
    rows_ = rows_for(size);
    repaint();
}

void ScreenWriter::set_colour_depth(ColourDepth depth) {
    if (depth == depth_) return;
    depth_ = depth;
    build_looks();
    attribute_ = -1;
    repaint();
}

void ScreenWriter::forget_modes() {
    attribute_ = -1;
    alternate_ = false;
    style_sent_.reset();
    cursor_shape_set_ = false;
    repaint();
}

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
    repaint();
}

void ScreenWriter::update(std::span<const std::uint8_t, screen_bytes> screen, CursorPosition position,
                          CursorStyle style) {
    screen_ = screen.data();
    if (clear_pending_) clear_screen(screen);
    else scroll_rows(screen);
    std::array<bool, screen_rows> changed{};
    for (int row = 0; row < rows_; ++row) changed[static_cast<std::size_t>(row)] = shift_if_moved(row, screen);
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
// set (and the screen is all of it), the cells of the commonest colour need nothing more.
void ScreenWriter::clear_screen(std::span<const std::uint8_t, screen_bytes> screen) {
    clear_pending_ = false;
    whole_screen_region();
    const bool fill = capabilities_.bce &&
                      size_ == TerminalSize{rows_, screen_columns} && !capabilities_.clear.empty();
    if (fill) {
        set_attribute(commonest_blank(screen.data(), screen_bytes / 2));
    } else {
        reset_attributes();
    }
    out_ += capabilities_.clear;
    if (!capabilities_.clear.empty()) {
        cursor_row_ = cursor_column_ = 0;
    } else {
        lose_cursor();
    }
    for (int row = 0; row < rows_; ++row) blank_cells(row, 0, screen_columns);
}

void ScreenWriter::blank_cells(int row, int first, int end) {
    std::uint8_t* shown = shown_.data() + cell_offset(row, first);
    const std::uint8_t* wanted = screen_ + cell_offset(row, first);
    for (int column = first; column < end; ++column, shown += 2, wanted += 2) {
        if (capabilities_.bce && attribute_ >= 0) {
            // An erased cell shows as any blank of its background would.
            const bool alike = blank(wanted[0]) && same_background(wanted[1]);
            shown[0] = alike ? wanted[0] : ' ';
            shown[1] = alike ? wanted[1] : static_cast<std::uint8_t>(attribute_byte_);
        } else {
            // Unknown: anything but the cell wanted, so that it is written.
            shown[0] = static_cast<std::uint8_t>(wanted[0] ^ 0xFF);
            shown[1] = wanted[1];
        }
    }
}

// Rows of the new screen that the terminal shows elsewhere already: the longest band that
// one scroll of a region puts in place, when it puts at least two changed rows there.
void ScreenWriter::scroll_rows(std::span<const std::uint8_t, screen_bytes> screen) {
    const TerminalCapabilities& c = capabilities_;
    const bool region = !c.csr.empty();
    const bool lines = (!c.dl1.empty() || !c.dl.empty()) &&
                       (!c.il1.empty() || !c.il.empty());
    const bool up = (region && (!c.ind.empty() || !c.indn.empty())) || lines;
    const bool down = (region && (!c.ri.empty() || !c.rin.empty())) || lines;
    if (!up && !down) return;

    std::array<std::uint64_t, screen_rows> wanted{}, shown{};
    for (int row = 0; row < rows_; ++row) {
        wanted[static_cast<std::size_t>(row)] = row_hash(screen.data() + cell_offset(row, 0));
        shown[static_cast<std::size_t>(row)] = row_hash(shown_.data() + cell_offset(row, 0));
    }
    const auto shown_end = shown.begin() + rows_;
    auto w = [&](int row) { return wanted[static_cast<std::size_t>(row)]; };
    auto s = [&](int row) { return shown[static_cast<std::size_t>(row)]; };
    // A scroll is worth it only when two changed rows or more are shown elsewhere already:
    // when fewer are, the search below cannot find one.
    int shown_elsewhere = 0;
    for (int row = 0; row < rows_ && shown_elsewhere < 2; ++row) {
        if (w(row) == s(row)) continue;
        if (std::find(shown.begin(), shown_end, w(row)) != shown_end) ++shown_elsewhere;
    }
    if (shown_elsewhere < 2) return;

    int best_fixed = 1, best_top = 0, best_bottom = 0, best_lines = 0;
    for (int k = 1; k < rows_; ++k) {
        for (int direction : {1, -1}) {
            if ((direction > 0 && !up) || (direction < 0 && !down)) continue;
            // Row `row` of the new screen is row `row + k * direction` of the shown one.
            int row = direction > 0 ? 0 : k;
            const int end = direction > 0 ? rows_ - k : rows_;
            while (row < end) {
                if (w(row) != s(row + k * direction)) {
                    ++row;
                    continue;
                }
                const int start = row;
                int fixed = 0;
                while (row < end && w(row) == s(row + k * direction)) {
                    if (w(row) != s(row)) ++fixed;
                    ++row;
                }
                if (fixed > best_fixed) {
                    best_fixed = fixed;
                    best_top = direction > 0 ? start : start - k;
                    best_bottom = direction > 0 ? row - 1 + k : row - 1;
                    best_lines = k * direction;
                }
            }
        }
    }
    if (best_lines == 0) return;
    const int k = std::abs(best_lines);
    for (int row = best_top; row <= best_bottom - k; ++row) {
        const int to = best_lines > 0 ? row : row + k;
        const int from = best_lines > 0 ? row + k : row;
        if (std::memcmp(screen.data() + cell_offset(to, 0), shown_.data() + cell_offset(from, 0), row_bytes) != 0) {
            return;  // two rows that only hash alike
        }
    }
    scroll_region(best_top, best_bottom, best_lines, screen);
}

void ScreenWriter::scroll_region(int top, int bottom, int lines, std::span<const std::uint8_t, screen_bytes> screen) {
    const TerminalCapabilities& c = capabilities_;
    const int k = std::abs(lines);
    const int exposed = lines > 0 ? bottom - k + 1 : top;
    // Blanks beyond the 80 columns must keep the terminal's own background.
    const bool wide = size_.columns != screen_columns;
    auto fill = [&] {
        if (wide) reset_attributes();
        else if (c.bce) erase_in(commonest_blank(screen.data() + cell_offset(exposed, 0), screen_columns));
    };
    auto lines_text = [&](const std::string& parameterised, const std::string& single) {
        if ((k > 1 || single.empty()) && !parameterised.empty()) return with_parameters(parameterised, k);
        return repeated(single, k);
    };
    const bool region = !c.csr.empty() &&
                        (lines > 0 ? !c.ind.empty() || !c.indn.empty()
                                   : !c.ri.empty() || !c.rin.empty());
    if (region) {
        // The region stays set for the next scroll of the same rows.
        if (region_top_ != top || region_bottom_ != bottom) {
            out_ += with_parameters(c.csr, top, bottom);
            region_top_ = top;
            region_bottom_ = bottom;
            lose_cursor();
        }
        const int edge = lines > 0 ? bottom : top;
        // Scrolling leaves the cursor where it is, unless it is a line feed that comes out as
        // CR LF: then it starts in the first column.
        const std::string scroll = lines > 0 ? lines_text(c.indn, c.ind) : lines_text(c.rin, c.ri);
        const bool returns = scroll.find('\n') != std::string::npos && !line_feed_keeps_column_;
        const int column = returns || cursor_column_ < 0 ? 0 : cursor_column_;
        move_to(edge, column);
        fill();
        out_ += scroll;
        cursor_row_ = edge;
        cursor_column_ = column;
    } else {
        const std::string remove = lines_text(c.dl, c.dl1);
        const std::string insert = lines_text(c.il, c.il1);
        // Deleting and inserting lines moves everything below too; the second step puts
        // the rows below the region back.
        const bool below = bottom < size_.rows - 1;
        if (lines > 0) {
            move_to(top, 0);
            fill();
            out_ += remove;
            lose_cursor();
            if (below) {
                move_to(bottom - k + 1, 0);
                fill();
                out_ += insert;
                lose_cursor();
            }
        } else {
            if (below) {
                move_to(bottom - k + 1, 0);
                fill();
                out_ += remove;
                lose_cursor();
            }
            move_to(top, 0);
            fill();
            out_ += insert;
            lose_cursor();
        }
    }
    std::uint8_t* shown = shown_.data();
    const std::size_t moved = static_cast<std::size_t>(bottom - top + 1 - k) * row_bytes;
    if (lines > 0) std::memmove(shown + cell_offset(top, 0), shown + cell_offset(top + k, 0), moved);
    else std::memmove(shown + cell_offset(top + k, 0), shown + cell_offset(top, 0), moved);
    for (int row = exposed; row < exposed + k; ++row) blank_cells(row, 0, screen_columns);
}

// About what writing the cells of a row that differ from `shown` costs, in bytes: the
// character, a change of colour where the colour changes, and between two runs of such
// cells a move, or the cells in between written again when that is shorter.
int ScreenWriter::write_cost(const std::uint8_t* now, const std::uint8_t* shown) const {
    constexpr int move_bytes = 5, colour_bytes = 10;
    int cost = 0, look = attribute_, previous = -1;
    for (int column = 0; column < screen_columns; ++column) {
        const std::uint8_t* cell = now + column * 2;
        if (same_cell(cell, shown + column * 2)) continue;
        const int gap = column - previous - 1;
        if (previous < 0) cost += move_bytes;
        else if (gap > 0) cost += std::min(move_bytes, gap);
        previous = column;
        if (look_of_[cell[1]] != look) cost += colour_bytes, look = look_of_[cell[1]];
        cost += glyphs_[cell[0]].length;
    }
    return cost;
}

// A row whose text moved sideways by a few columns (a cell or two may have changed as
// well): delete or insert characters at the first changed cell when that leaves less to
// write. When the row ends in cells that stay where they are (the frame of a window), the
// part before them may be shifted alone: a second operation puts the end back in place.
bool ScreenWriter::shift_row(int row, std::span<const std::uint8_t, screen_bytes> screen, int first, int last) {
    if (size_.columns != screen_columns) return false;  // the row's end is not the terminal's
    const std::uint8_t* now = screen.data() + cell_offset(row, 0);
    std::uint8_t* was = shown_.data() + cell_offset(row, 0);
    // Cells from `column` on that differ from what is shown there.
    std::array<int, screen_columns + 1> differing_from{};
    for (int column = screen_columns - 1; column >= 0; --column) {
        differing_from[static_cast<std::size_t>(column)] =
            differing_from[static_cast<std::size_t>(column) + 1] + (same_cell(now + column * 2, was + column * 2) ? 0 : 1);
    }
    // The shift of the whole row and the one with its end kept that leave the fewest cells
    // to write; then what each costs in bytes decides.
    struct Shift {
        int cells = screen_columns + 1;
        int by = 0;  // < 0: to the left
        int end = screen_columns;
    };
    Shift whole, kept;
    auto consider = [](Shift& best, int cells, int by, int end) {
        if (cells < best.cells) best = {cells, by, end};
    };
    for (int d = 1; d <= 8 && first + d <= last; ++d) {
        const bool deletes = !motions_.delete_chars(d).empty(), inserts = !motions_.insert_chars(d).empty();
        if (deletes) {
            // Cells first.. show what was d cells further right; d blanks come in before `end`,
            // and the cells from `end` on stay (the whole row: d blanks at its end).
            int moved = 0;
            for (int column = first; column < screen_columns - d && moved < whole.cells; ++column) {
                if (!same_cell(now + column * 2, was + (column + d) * 2)) ++moved;
                const int end = column + 1 + d;
                if (inserts && end < screen_columns) {
                    consider(kept, moved + d + differing_from[static_cast<std::size_t>(end)], -d, end);
                }
            }
            consider(whole, moved + d, -d, screen_columns);
        }
        if (inserts) {
            // d blanks go in at `first`; the cells after them show what was d cells further left,
            // up to `end`.
            int moved = d;
            for (int column = first + d; column < screen_columns && moved < whole.cells; ++column) {
                if (!same_cell(now + column * 2, was + (column - d) * 2)) ++moved;
                const int end = column + 1;
                if (deletes && end < screen_columns) {
                    consider(kept, moved + differing_from[static_cast<std::size_t>(end)], d, end);
                }
            }
            consider(whole, moved, d, screen_columns);
        }
    }

    // What the row would show after a shift; the blanks that come in are taken as unknown.
    // The cells of a row (what it shows) moved as a shift moves them; the first of the cells
    // that come in blank.
    auto move_cells = [first](std::uint8_t* cells, const Shift& shift) {
        const int d = std::abs(shift.by);
        const auto moved = static_cast<std::size_t>(shift.end - first - d) * 2;
        if (shift.by < 0) {
            std::memmove(cells + first * 2, cells + (first + d) * 2, moved);
            return shift.end - d;
        }
        std::memmove(cells + (first + d) * 2, cells + first * 2, moved);
        return first;
    };
    // What the row would show after a shift; the blanks that come in are taken as unknown.
    auto shifted = [&](const Shift& shift, std::array<std::uint8_t, row_bytes>& out) {
        std::memcpy(out.data(), was, row_bytes);
        const int blanks = move_cells(out.data(), shift);
        for (int column = blanks; column < blanks + std::abs(shift.by); ++column) {
            out[static_cast<std::size_t>(column) * 2] = now[column * 2] ^ 0xFF;
        }
    };
    constexpr int operation_bytes = 8;  // a move and the delete or insert
    int best_cost = write_cost(now, was);
    const Shift* best = nullptr;
    std::array<std::uint8_t, row_bytes> after{};
    for (const Shift* shift : {&whole, &kept}) {
        if (shift->by == 0) continue;
        shifted(*shift, after);
        const int cost = write_cost(now, after.data()) + operation_bytes * (shift->end < screen_columns ? 2 : 1);
        if (cost < best_cost) best_cost = cost, best = shift;
    }
    if (best == nullptr) return false;

    const int d = std::abs(best->by);
    const int best_end = best->end;
    // Some terminals shift no characters outside the scroll region.
    if (region_top_ >= 0 && (row < region_top_ || row > region_bottom_)) whole_screen_region();
    if (best->by < 0) {
        // Deleting at `first` pulls the end in too; inserting before it pushes it back.
        move_to(row, first);
        out_ += motions_.delete_chars(d);
        if (best_end < screen_columns) {
            move_to(row, best_end - d);
            out_ += motions_.insert_chars(d);
        }
    } else {
        // The cells that would be pushed out of place are deleted first.
        if (best_end < screen_columns) {
            move_to(row, best_end - d);
            out_ += motions_.delete_chars(d);
        }
        move_to(row, first);
        out_ += motions_.insert_chars(d);
    }
    const int blanks = move_cells(was, *best);
    blank_cells(row, blanks, blanks + d);
    return true;
}

bool ScreenWriter::shift_if_moved(int row, std::span<const std::uint8_t, screen_bytes> screen) {
    const std::uint8_t* now = screen.data() + cell_offset(row, 0);
    const std::uint8_t* was = shown_.data() + cell_offset(row, 0);
    if (std::memcmp(now, was, row_bytes) == 0) return false;
    int first = -1, last = -1, changed = 0;
    for (int column = 0; column < screen_columns; ++column) {
        if (same_cell(now + column * 2, was + column * 2)) continue;
        if (first < 0) first = column;
        last = column;
        ++changed;
    }
    // A row that shows only blanks (one a scroll just brought in) gains nothing from a
    // shift: it is not even weighed.
    bool blanks_only = true;
    for (int column = first; column <= last && blanks_only; ++column) blanks_only = blank(was[column * 2]);
    if (changed > 4 && !blanks_only) shift_row(row, screen, first, last);
    return true;
}

void ScreenWriter::write_cells_of_look(int row, std::span<const std::uint8_t, screen_bytes> screen, int look) {
    const std::uint8_t* now = screen.data() + cell_offset(row, 0);
    const std::uint8_t* was = shown_.data() + cell_offset(row, 0);
    const bool erase = capabilities_.bce;
    int column = 0;
    while (column < screen_columns) {
        const std::uint8_t* cell = now + column * 2;
        if (same_cell(cell, was + column * 2) || look_of_[cell[1]] != look) {
            ++column;
            continue;
        }
        if (erase && blank(cell[0])) {
            // A run of blanks of one colour: erased, when that is shorter than writing them.
            int end = column + 1, blanks = 1;
            while (end < screen_columns && blank(now[end * 2]) && look_of_[now[end * 2 + 1]] == look) {
                if (!same_cell(now + end * 2, was + end * 2)) ++blanks;
                ++end;
            }
            const std::string& erase_run = motions_.erase_chars(end - column);
            const bool to_end = end == screen_columns && size_.columns == screen_columns && !capabilities_.el.empty() &&
                                static_cast<std::size_t>(blanks) > capabilities_.el.size();
            const bool run = !erase_run.empty() && static_cast<std::size_t>(blanks) > erase_run.size() + 4;
            if (to_end || run) {
                move_to(row, column);
                erase_in(cell[1]);
                out_ += to_end ? capabilities_.el : erase_run;
                blank_cells(row, column, end);
                column = end;
                continue;
            }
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
    if (row == size_.rows - 1 && column == size_.columns - 1 && capabilities_.am &&
        !capabilities_.xenl) {
        return;
    }
    move_to(row, column);
    set_attribute(attribute);
    const GlyphBytes& glyph = glyphs_[character];
    set_alternate(glyph.alternate);
    out_.append(glyph.bytes.data(), glyph.length);
    if (++cursor_column_ >= size_.columns) lose_cursor();  // the margin: where it is depends on the terminal
}

void ScreenWriter::set_attribute(std::uint8_t attribute) {
    attribute_byte_ = attribute;
    const int look = look_of_[attribute];
    if (look == attribute_) return;
    const TerminalAttribute& want = attributes_[attribute];
    const ColourSequences& text = looks_[attribute];
    if (attribute_ < 0 || (attributes_[static_cast<std::size_t>(attribute_)].bold && !want.bold) ||
        (attributes_[static_cast<std::size_t>(attribute_)].blink && !want.blink)) {
        out_ += text.full;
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

bool ScreenWriter::same_background(std::uint8_t attribute) const {
    return attribute_ >= 0 && attributes_[attribute].background == attributes_[static_cast<std::size_t>(attribute_)].background;
}

void ScreenWriter::erase_in(std::uint8_t attribute) {
    if (!same_background(attribute)) set_attribute(attribute);
}

void ScreenWriter::reset_attributes() {
    out_ += capabilities_.sgr0;
    attribute_ = -1;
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
    best_ = motions_.cursor_address(row, column);
    if (row == 0 && column == 0 && !capabilities_.home.empty() &&
        (best_.empty() || capabilities_.home.size() < best_.size())) {
        best_ = capabilities_.home;
    }
    if (cursor_row_ >= 0 && cursor_column_ >= 0) {
        part_.clear();
        vertical_motion(cursor_row_, row, part_);
        const bool vertical_done = row == cursor_row_ || !part_.empty();
        if (vertical_done) {
            horizontal_motion(row, cursor_column_, column, motion_);
            const bool horizontal_done = column == cursor_column_ || !motion_.empty();
            if (horizontal_done && (best_.empty() || part_.size() + motion_.size() < best_.size())) {
                best_ = part_;
                best_ += motion_;
            }
        }
    }
    out_ += best_;
    cursor_row_ = row;
    cursor_column_ = column;
}

void ScreenWriter::vertical_motion(int from, int to, std::string& motion) const {
    motion.clear();
    if (from == to) return;
    const TerminalCapabilities& c = capabilities_;
    const int count = std::abs(to - from);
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
    if (!single.empty() && moves_down_only && single.size() * static_cast<std::size_t>(count) < 16) {
        offer(repeated(single, count));
    }
}

void ScreenWriter::horizontal_motion(int row, int from, int to, std::string& motion) {
    motion.clear();
    if (from == to) return;
    const TerminalCapabilities& c = capabilities_;
    auto offer = [&motion](const std::string& text) {
        if (!text.empty() && (motion.empty() || text.size() < motion.size())) motion = text;
    };
    // Writing the cells in between again, when they are shown as they should be and need
    // no change of colour or character set.
    auto rewrite = [&](int start) {
        if (row != cursor_row_ || screen_ == nullptr || to - start > 8) return std::string();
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
        if (!c.cr.empty()) rightwards(0, c.cr);
    }
    offer(motions_.column_address(to));
}

void ScreenWriter::place_cursor(CursorPosition position, CursorStyle style) {
    if (style != CursorStyle::hidden) move_to(position.row, position.column);
    if (style_sent_ == style) return;
    const CursorOutput output = cursor_output(style, !capabilities_.Ss.empty());
    switch (output.visibility) {
    case 0: out_ += capabilities_.civis; break;
    case 2:
        out_ += capabilities_.cvvis.empty() ? capabilities_.cnorm : capabilities_.cvvis;
        break;
    default: out_ += capabilities_.cnorm; break;
    }
    if (output.shape_parameter) {
        out_ += with_parameters(capabilities_.Ss, *output.shape_parameter);
        cursor_shape_set_ = true;
    }
    style_sent_ = style;
}

}  // namespace wup::platform
