// The screen writer's use of what the terminal already shows: rows scrolled into place in a
// region, and rows whose text moved sideways shifted by deleting or inserting characters.
#include "platform/terminal/screen_writer.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/terminal/screen_cells.h"

namespace wup::platform {

using namespace screen_cells;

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
    // The blanks that come in reach across the terminal: around the screen they must be the
    // border's black.
    auto fill = [&] {
        if (!c.bce) return;
        if (bordered()) erase_in(border_attribute);
        else erase_in(commonest_blank(screen.data() + cell_offset(exposed, 0), screen_columns));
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
            out_ += with_parameters(c.csr, origin_.row + top, origin_.row + bottom);
            region_top_ = top;
            region_bottom_ = bottom;
            lose_cursor();
        }
        const int edge = lines > 0 ? bottom : top;
        // Scrolling leaves the cursor where it is, unless it is a line feed that comes out as
        // CR LF: then it starts in the first column.
        const std::string scroll = lines > 0 ? lines_text(c.indn, c.ind) : lines_text(c.rin, c.ri);
        const bool returns = scroll.find('\n') != std::string::npos && !line_feed_keeps_column_;
        const int column = returns || cursor_column_ < 0 || cursor_column_ >= screen_columns ? 0 : cursor_column_;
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
        const bool below = origin_.row + bottom < size_.rows - 1;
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
    // Without back-colour erase the terminal blanked them in its own background.
    if (bordered() && !c.bce && origin_.column > 0) {
        for (int row = exposed; row < exposed + k; ++row) paint_border_beside(row);
    }
}

// The bytes that set the colour of `attribute` where the look `from` is set (-1 unknown), as
// set_attribute() sends them.
int ScreenWriter::colour_bytes(int from, std::uint8_t attribute) const {
    const TerminalAttribute& want = attributes_[attribute];
    const ColourSequences& text = looks_[attribute];
    if (from < 0) return static_cast<int>(text.full.size());
    const TerminalAttribute& had = attributes_[static_cast<std::size_t>(from)];
    if ((had.bold && !want.bold) || (had.blink && !want.blink)) return static_cast<int>(text.full.size());
    std::size_t bytes = 0;
    if (want.bold && !had.bold) bytes += capabilities_.bold.size();
    if (want.blink && !had.blink) bytes += capabilities_.blink.size();
    const bool foreground = want.foreground != had.foreground, background = want.background != had.background;
    if (foreground && background) bytes += text.colours.size();
    else if (foreground) bytes += text.foreground.size();
    else if (background) bytes += text.background.size();
    return static_cast<int>(bytes);
}

// About what writing the cells of a row that differ from `shown` costs, in bytes: the
// character, a change of colour where the colour changes, and between two runs of such
// cells a move, or the cells in between written again when that is shorter.
int ScreenWriter::write_cost(const std::uint8_t* now, const std::uint8_t* shown) const {
    constexpr int move_bytes = 5;
    int cost = 0, look = attribute_, previous = -1;
    for (int column = 0; column < screen_columns; ++column) {
        const std::uint8_t* cell = now + column * 2;
        if (same_cell(cell, shown + column * 2)) continue;
        const int gap = column - previous - 1;
        if (previous < 0) cost += move_bytes;
        else if (gap > 0) cost += std::min(move_bytes, gap);
        previous = column;
        if (look_of_[cell[1]] != look) cost += colour_bytes(look, cell[1]), look = look_of_[cell[1]];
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
    // For deleting and for inserting, the shift of the whole row and the one with its end
    // kept that leave the fewest cells to write; then what each costs in bytes decides.
    struct Shift {
        int cells = screen_columns + 1;
        int by = 0;  // < 0: to the left
        int end = screen_columns;
    };
    Shift whole[2], kept[2];  // [0] deleting, [1] inserting
    // Of the ends that leave as few cells, the last: the one nearest the frame, which the rows
    // around share more often.
    auto consider = [](Shift& best, int cells, int by, int end) {
        if (cells < best.cells || (cells == best.cells && by == best.by && end > best.end)) best = {cells, by, end};
    };
    // A count of cells past the fewest any shift found so far (and one more, for the ties
    // that prefer an end nearer the frame) needs no counting on.
    auto fewest = [&] { return std::min({whole[0].cells, whole[1].cells, kept[0].cells, kept[1].cells}); };
    for (int d = 1; d <= 8 && first + d <= last; ++d) {
        const bool deletes = !motions_.delete_chars(d).empty(), inserts = !motions_.insert_chars(d).empty();
        if (deletes) {
            // Cells first.. show what was d cells further right; d blanks come in before `end`,
            // and the cells from `end` on stay (the whole row: d blanks at its end).
            int moved = 0;
            const int cap = std::min(whole[0].cells, fewest() + 1);
            for (int column = first; column < screen_columns - d && moved < cap; ++column) {
                if (!same_cell(now + column * 2, was + (column + d) * 2)) ++moved;
                const int end = column + 1 + d;
                if (inserts && end < screen_columns) {
                    consider(kept[0], moved + d + differing_from[static_cast<std::size_t>(end)], -d, end);
                }
            }
            consider(whole[0], moved + d, -d, screen_columns);
        }
        if (inserts) {
            // d blanks go in at `first`; the cells after them show what was d cells further left,
            // up to `end`.
            int moved = d;
            const int cap = std::min(whole[1].cells, fewest() + 1);
            for (int column = first + d; column < screen_columns && moved < cap; ++column) {
                if (!same_cell(now + column * 2, was + (column - d) * 2)) ++moved;
                const int end = column + 1;
                if (deletes && end < screen_columns) {
                    consider(kept[1], moved + differing_from[static_cast<std::size_t>(end)], d, end);
                }
            }
            consider(whole[1], moved, d, screen_columns);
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
    // The delete or insert, and a move to it, except to an insert at `first`: the cells it
    // brings in are written from there.
    constexpr int move_bytes = 5;
    auto operations_cost = [&](const Shift& shift) {
        const int d = std::abs(shift.by);
        const int deleting = static_cast<int>(motions_.delete_chars(d).size());
        const int inserting = static_cast<int>(motions_.insert_chars(d).size());
        if (shift.end == screen_columns) return shift.by < 0 ? move_bytes + deleting : inserting;
        return move_bytes + deleting + inserting + (shift.by < 0 ? move_bytes : 0);
    };
    int best_cost = write_cost(now, was);
    const Shift* best = nullptr;
    std::array<std::uint8_t, row_bytes> after{};
    for (const Shift* shift : {&whole[0], &kept[0], &whole[1], &kept[1]}) {
        if (shift->by == 0) continue;
        shifted(*shift, after);
        const int cost = write_cost(now, after.data()) + operations_cost(*shift);
        if (cost < best_cost) best_cost = cost, best = shift;
    }
    if (best == nullptr) return false;

    // A delete at `first` does the same from any column of a run of cells before it that
    // each show what is `d` cells further on: the rows' deletes can then line up.
    int lowest = first;
    if (best->by < 0) {
        const int d = -best->by;
        while (lowest > 0 && same_cell(was + (lowest - 1) * 2, was + (lowest - 1 + d) * 2)) --lowest;
    }
    planned_[static_cast<std::size_t>(row)] = {best->by, first, best->end, lowest};
    return true;
}

// The row's cells moved as its planned shift moves them; the blanks that came in are what the
// terminal blanks.
void ScreenWriter::shift_shown(int row) {
    const PlannedShift& shift = planned_[static_cast<std::size_t>(row)];
    const int d = std::abs(shift.by);
    std::uint8_t* cells = shown_.data() + cell_offset(row, 0);
    const auto moved = static_cast<std::size_t>(shift.end - shift.first - d) * 2;
    int blanks = shift.first;
    if (shift.by < 0) {
        std::memmove(cells + shift.first * 2, cells + (shift.first + d) * 2, moved);
        blanks = shift.end - d;
    } else {
        std::memmove(cells + (shift.first + d) * 2, cells + shift.first * 2, moved);
    }
    blank_cells(row, blanks, blanks + d);
}

// The planned shifts go out in two passes over the rows: the first operation of every row,
// then the second of those that keep their end in place (the frame), each pass down or up the
// rows, whichever its moves make shorter. The moves of a pass then mostly go straight down or
// up a column. Each operation acts on its own row alone, so the rows' order does not matter.
void ScreenWriter::send_planned_shifts() {
    struct Operation {
        int row = 0, column = 0, count = 0;
        bool deletes = false;
        bool last = false;  // the row's last operation
        int lowest = -1;    // a delete may go as far left as this, -1: only at `column`
        // Where it goes, coming from `from`: as near it as it may.
        int placed(int from) const { return lowest < 0 ? column : std::clamp(from, lowest, column); }
    };
    std::array<Operation, screen_rows> pass[2];
    int operations[2] = {0, 0};
    for (int row = 0; row < rows_; ++row) {
        const PlannedShift& shift = planned_[static_cast<std::size_t>(row)];
        if (shift.by == 0) continue;
        const int d = std::abs(shift.by);
        const bool kept = shift.end < screen_columns;
        // Deleting at `first` pulls the end in too; inserting before it pushes it back. An
        // insert at `first` is preceded by a delete of the cells it would push out of place.
        const Operation one = shift.by < 0  ? Operation{row, shift.first, d, true, !kept, shift.lowest}
                              : kept        ? Operation{row, shift.end - d, d, true, false}
                                            : Operation{row, shift.first, d, false, true};
        pass[0][static_cast<std::size_t>(operations[0]++)] = one;
        if (kept) {
            const int column = shift.by < 0 ? shift.end - d : shift.first;
            pass[1][static_cast<std::size_t>(operations[1]++)] = Operation{row, column, d, false, true};
        }
    }
    if (operations[0] == 0) return;
    // Some terminals shift no characters outside the scroll region.
    for (int at = 0; at < operations[0]; ++at) {
        const int row = pass[0][static_cast<std::size_t>(at)].row;
        if (region_top_ >= 0 && (row < region_top_ || row > region_bottom_)) whole_screen_region();
    }
    // The colour most inserted cells are written in is set first, where moves keep it: those
    // cells are then written as they come in, and blanks among them come in right. That pays
    // where inserts in several rows need it; a single row's cells are written as the colours
    // come, which the shift's weighing took for granted.
    if (capabilities_.msgr) {
        std::array<int, 256> counts{};
        std::array<int, 256> rows{};  // inserts of each look
        int best = -1;
        for (int p = 0; p < 2; ++p) {
            for (int at = 0; at < operations[p]; ++at) {
                const Operation& operation = pass[p][static_cast<std::size_t>(at)];
                if (operation.deletes) continue;
                const std::uint8_t* cell = screen_ + cell_offset(operation.row, operation.column);
                int counted_look = -1;
                for (int column = 0; column < operation.count; ++column, cell += 2) {
                    // A blank comes in right in the background set already.
                    if (capabilities_.bce && blank(cell[0]) && same_background(cell[1])) continue;
                    const int look = look_of_[cell[1]];
                    if (look != counted_look) ++rows[static_cast<std::size_t>(look)], counted_look = look;
                    if (++counts[static_cast<std::size_t>(look)] > (best < 0 ? 0 : counts[static_cast<std::size_t>(best)])) {
                        best = look;
                    }
                }
            }
        }
        if (best >= 0 && best != attribute_ && rows[static_cast<std::size_t>(best)] > 1) {
            set_attribute(static_cast<std::uint8_t>(best));
        }
    }
    // Cells written in insert mode go in as a delete or insert would put them: an insert
    // whose cells are all of the colour set is sent so, when that saves more than entering
    // and leaving the mode cost.
    auto written_inserting = [&](const Operation& operation) {
        if (operation.deletes || operation.column + operation.count >= screen_columns) return false;
        const std::uint8_t* cell = screen_ + cell_offset(operation.row, operation.column);
        for (int column = 0; column < operation.count; ++column, cell += 2) {
            if (look_of_[cell[1]] != attribute_) return false;
        }
        return true;
    };
    bool insert_mode = false;
    if (!capabilities_.smir.empty() && !capabilities_.rmir.empty()) {
        std::size_t saved = 0;
        for (int p = 0; p < 2; ++p) {
            for (int at = 0; at < operations[p]; ++at) {
                const Operation& operation = pass[p][static_cast<std::size_t>(at)];
                if (written_inserting(operation)) saved += motions_.insert_chars(operation.count).size();
            }
        }
        insert_mode = saved > capabilities_.smir.size() + capabilities_.rmir.size();
    }
    bool inserting = false;  // the terminal is in insert mode
    auto leave_insert_mode = [&] {
        if (inserting) out_ += capabilities_.rmir;
        inserting = false;
    };
    // The cells in between are not written again on the way: the rows are being moved.
    const std::uint8_t* screen = screen_;
    screen_ = nullptr;
    for (int p = 0; p < 2; ++p) {
        const int count = operations[p];
        auto at = [&](int index, bool upwards) -> const Operation& {
            return pass[p][static_cast<std::size_t>(upwards ? count - 1 - index : index)];
        };
        auto moves = [&](bool upwards) {
            std::size_t bytes = 0;
            int row = cursor_row_, column = cursor_column_;
            for (int index = 0; index < count; ++index) {
                const Operation& operation = at(index, upwards);
                const int placed = operation.placed(column);
                if (operation.row != row || placed != column) bytes += motion(row, column, operation.row, placed).size();
                row = operation.row, column = placed;
            }
            return bytes;
        };
        const bool upwards = count > 1 && moves(true) < moves(false);
        for (int index = 0; index < count; ++index) {
            const Operation& operation = at(index, upwards);
            screen_ = screen;
            const bool in_insert_mode = insert_mode && written_inserting(operation);
            screen_ = nullptr;
            if (!capabilities_.mir || !in_insert_mode) leave_insert_mode();
            move_to(operation.row, operation.placed(cursor_column_));
            if (in_insert_mode) {
                if (!inserting) out_ += capabilities_.smir;
                inserting = true;
            } else {
                out_ += operation.deletes ? motions_.delete_chars(operation.count) : motions_.insert_chars(operation.count);
            }
            if (!operation.last) continue;
            screen_ = screen;
            shift_shown(operation.row);
            screen_ = nullptr;
            planned_[static_cast<std::size_t>(operation.row)] = {};
            if (operation.deletes) continue;
            // The cells inserted under the cursor are written at once where they need no other
            // colour: the cursor is there already. In insert mode every one of them is written.
            const std::uint8_t* now = screen + cell_offset(operation.row, 0);
            std::uint8_t* shown = shown_.data() + cell_offset(operation.row, 0);
            for (int column = operation.column; column < operation.column + operation.count; ++column) {
                const std::uint8_t* cell = now + column * 2;
                if (in_insert_mode) {
                    // Unknown, so that put() writes it.
                    shown[column * 2] = static_cast<std::uint8_t>(cell[0] ^ 0xFF);
                } else if (same_cell(cell, shown + column * 2)) {
                    continue;
                }
                // In insert mode each must be written: put() sets the character set it needs.
                if (!in_insert_mode && (look_of_[cell[1]] != attribute_ || glyphs_[cell[0]].alternate != alternate_)) {
                    break;
                }
                put(operation.row, column, cell[0], cell[1]);
            }
        }
    }
    leave_insert_mode();
    screen_ = screen;
}

namespace {

// Whether `length` cells of `now` in a row, from `first` to `last`, show in `was` `by` cells
// further right (by > 0) or left: what a shift of the row by that many cells puts in place in
// one piece.
bool run_in_place_after(const std::uint8_t* now, const std::uint8_t* was, int first, int last, int by, int length) {
    const int from = by > 0 ? first : std::max(first, -by);
    const int to = by > 0 ? std::min(last, screen_columns - 1 - by) : last;
    int run = 0;
    // Past `to - length`, a run that has not begun can no longer grow long enough.
    for (int column = from; column <= to && run + (to - column) >= length - 1; ++column) {
        std::uint16_t wanted, shown;
        std::memcpy(&wanted, now + column * 2, sizeof wanted);
        std::memcpy(&shown, was + (column + by) * 2, sizeof shown);
        run = wanted == shown ? run + 1 : 0;
        if (run >= length) return true;
    }
    return false;
}

// Whether some shift of up to eight cells would put a run of cells in place long enough to
// pay for itself: cells put in place here and there save nothing, as the writer passes over a
// cell or two by writing them again. A row that shows other text altogether (a page turned)
// is not weighed.
bool some_shift_may_pay(const std::uint8_t* now, const std::uint8_t* was, int first, int last) {
    // Fewer cells save hardly more than the shift costs: a move and the delete or insert, and
    // often a second pair to keep the row's end in place.
    constexpr int enough = 12;
    for (int d = 1; d <= 8 && first + d <= last; ++d) {
        if (run_in_place_after(now, was, first, last, d, enough)) return true;
        if (run_in_place_after(now, was, first, last, -d, enough)) return true;
    }
    return false;
}

// Whether some shift of up to eight cells at `first` puts every cell from `first` to `last`
// in place, but for the blanks an insert brings in: a row with only a few changed cells
// gains from a shift only then.
bool a_shift_puts_them_in_place(const std::uint8_t* now, const std::uint8_t* was, int first, int last) {
    auto in_place = [&](int by) {
        for (int column = by > 0 ? first + by : first; column <= last; ++column) {
            const int from = column - by;
            if (from >= screen_columns || !same_cell(now + column * 2, was + from * 2)) return false;
        }
        return true;
    };
    for (int d = 1; d <= 8 && first + d <= last; ++d) {
        if (in_place(-d) || in_place(d)) return true;
    }
    return false;
}

}  // namespace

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
    if (changed > 4 && !blanks_only && some_shift_may_pay(now, was, first, last)) {
        shift_row(row, screen, first, last);
    } else if (changed >= 2 && changed <= 4 && a_shift_puts_them_in_place(now, was, first, last)) {
        // A marker that moved a few cells (the margin row's, as the window moves sideways):
        // deleting or inserting cells at the marker may leave less to write than the marker
        // and the cell it left, each in its own colour.
        shift_row(row, screen, first, last);
    }
    return true;
}

}  // namespace wup::platform
