// Runs of one character (a frame's line, a shadow, a row of blanks): the character is written
// once and the terminal repeats it (rep), as often as the run is long.
#include <algorithm>

#include "platform/terminal/screen_cells.h"
#include "platform/terminal/screen_writer.h"

namespace wup::platform {

using namespace screen_cells;

namespace {

bool same_glyph(const GlyphBytes& a, const GlyphBytes& b) {
    return a.length == b.length && a.alternate == b.alternate &&
           std::equal(a.bytes.begin(), a.bytes.begin() + a.length, b.bytes.begin());
}

}  // namespace

std::optional<ScreenWriter::Repeat> ScreenWriter::repeat_run(int row, int column, int look) const {
    if (repeats_.empty() || column + 1 >= screen_columns) return std::nullopt;
    const std::uint8_t* now = screen_ + cell_offset(row, 0);
    const std::uint8_t* was = shown_.data() + cell_offset(row, 0);
    // Most often the next cell is another character of the same colour, as in text: no run.
    const std::uint8_t* next = now + column * 2 + 2;
    if (next[0] != now[column * 2] && look_of_[next[1]] == look && !(blank(next[0]) && blank(now[column * 2]))) {
        return std::nullopt;
    }
    const GlyphBytes& glyph = glyphs_[now[column * 2]];
    // A piece of the line-drawing set is a character of another set: which one a terminal
    // repeats is not sure.
    if (glyph.alternate || (glyph.length > 1 && capabilities_.rep_ascii_only)) return std::nullopt;
    // A run stops short of the terminal's last column, and leaves the cursor short of it:
    // terminals differ in what a repeat does at the margin, and some (libvterm) take the
    // cursor left on the last column by a repeat for one that waits there to wrap.
    const int limit = std::min(screen_columns, size_.columns - 2 - origin_.column);
    int end = column + 1;
    // What writing the cells one by one costs: the run's cells that are to be written, and a
    // move over each gap of cells that are not.
    std::size_t cell_bytes = glyph.length, gap_bytes = 0;
    int gap = 0;
    for (int at = column + 1; at < limit; ++at) {
        const std::uint8_t* cell = now + at * 2;
        const bool pending = !same_cell(cell, was + at * 2);
        if (look_of_[cell[1]] == look && same_glyph(glyphs_[cell[0]], glyph)) {
            if (!pending) {
                ++gap;
                continue;
            }
            if (gap > 0) {
                const std::string& over = motions_.right(gap);
                gap_bytes += over.empty() ? 3 : std::min<std::size_t>(over.size(), glyph.length * gap);
                gap = 0;
            }
            cell_bytes += glyph.length + gap_bytes;
            gap_bytes = 0;
            end = at + 1;
            continue;
        }
        // A cell of another colour that is still to be written is written over later: the
        // run may pass over it. Anything else ends the run.
        if (!pending || look_of_[cell[1]] == look) break;
        if (gap > 0) {
            gap_bytes += glyph.length * static_cast<std::size_t>(gap);
            gap = 0;
        }
        gap_bytes += 3;
    }
    if (end - column < 2) return std::nullopt;
    const std::size_t bytes = glyph.length + repeats_[static_cast<std::size_t>(end - column)].size();
    if (bytes >= cell_bytes) return std::nullopt;
    return Repeat{end, bytes};
}

void ScreenWriter::write_repeat(int row, int column, int end) {
    const std::uint8_t* now = screen_ + cell_offset(row, 0);
    const std::uint8_t character = now[column * 2], attribute = now[column * 2 + 1];
    const GlyphBytes& glyph = glyphs_[character];
    move_to(row, column);
    // Blanks show only their background.
    if (blank(character)) erase_in(attribute);
    else set_attribute(attribute);
    set_alternate(false);
    out_.append(glyph.bytes.data(), glyph.length);
    out_ += repeats_[static_cast<std::size_t>(end - column)];
    const auto written = static_cast<std::uint8_t>(attribute_byte_);
    std::uint8_t* shown = shown_.data() + cell_offset(row, 0);
    for (int at = column; at < end; ++at) {
        const std::uint8_t* cell = now + at * 2;
        // The cells of the run show as they should; those of other colours it passed over
        // show its character until they are written.
        const bool alike = look_of_[cell[1]] == look_of_[attribute] && same_glyph(glyphs_[cell[0]], glyph);
        shown[at * 2] = alike ? cell[0] : character;
        shown[at * 2 + 1] = alike ? cell[1] : written;
    }
    cursor_column_ = end;
}

int ScreenWriter::last_group(int row, int look) const {
    const std::uint8_t* now = screen_ + cell_offset(row, 0);
    const std::uint8_t* was = shown_.data() + cell_offset(row, 0);
    auto pending = [&](int column) {
        return !same_cell(now + column * 2, was + column * 2) && look_of_[now[column * 2 + 1]] == look;
    };
    // Groups are parted by more cells than a move over them costs to rewrite.
    constexpr int parting = 8;
    int last = screen_columns - 1;
    while (last >= 0 && !pending(last)) --last;
    // Past the last column the cursor is lost, unless the margin waits.
    if (last < 0 || (last == screen_columns - 1 && !waits_at_margin())) return 0;
    int split = last;
    for (int column = last - 1, gap = 0; column >= 0; --column) {
        if (!pending(column)) {
            ++gap;
            continue;
        }
        if (gap >= parting) return split;
        split = column;
        gap = 0;
    }
    return 0;
}

void ScreenWriter::write_row_in_order(int row, int look) {
    // Only the cursor on the row or just above can be nearer to the row's last group.
    const bool near = cursor_row_ == row || cursor_row_ + 1 == row;
    const int split = near ? last_group(row, look) : 0;
    if (split == 0) {
        write_range(row, 0, screen_columns, look);
        return;
    }
    // Both orders are written, and the shorter kept.
    const RowState start = row_state(row);
    write_range(row, 0, screen_columns, look);
    const RowState left_first = row_state(row);
    const std::string left_bytes = out_.substr(start.output);
    restore(row, start);
    write_range(row, split, screen_columns, look);
    write_range(row, 0, split, look);
    if (out_.size() - start.output < left_bytes.size()) return;
    restore(row, left_first);
    out_.resize(start.output);
    out_ += left_bytes;
}

ScreenWriter::RowState ScreenWriter::row_state(int row) const {
    RowState state{out_.size(), {}, attribute_, attribute_byte_, cursor_row_, cursor_column_, alternate_};
    std::copy_n(shown_.data() + cell_offset(row, 0), state.shown.size(), state.shown.begin());
    return state;
}

void ScreenWriter::restore(int row, const RowState& state) {
    out_.resize(std::min(out_.size(), state.output));
    std::copy(state.shown.begin(), state.shown.end(), shown_.data() + cell_offset(row, 0));
    attribute_ = state.attribute;
    attribute_byte_ = state.attribute_byte;
    cursor_row_ = state.cursor_row;
    cursor_column_ = state.cursor_column;
    alternate_ = state.alternate;
}

std::size_t ScreenWriter::onward_bytes(int row, int column, int first, int from, int look) {
    auto pending = [&](int at_row, int at) {
        const std::uint8_t* now = screen_ + cell_offset(at_row, at);
        return !same_cell(now, shown_.data() + cell_offset(at_row, at)) && look_of_[now[1]] == look;
    };
    // The rest of the row; then its start, still to write when its last group went first;
    // then the rows below.
    for (int at = from; at < screen_columns; ++at) {
        if (pending(row, at)) return motion(row, column, row, at).size();
    }
    for (int at = 0; at < first; ++at) {
        if (pending(row, at)) return motion(row, column, row, at).size();
    }
    for (int next_row = row + 1; next_row < rows_; ++next_row) {
        for (int at = 0; at < screen_columns; ++at) {
            if (pending(next_row, at)) return motion(row, column, next_row, at).size();
        }
    }
    return 0;
}

}  // namespace wup::platform
