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
    if (repeats_.empty()) return std::nullopt;
    const std::uint8_t* now = screen_ + cell_offset(row, 0);
    const std::uint8_t* was = shown_.data() + cell_offset(row, 0);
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

std::size_t ScreenWriter::onward_bytes(int row, int column, int from, int look) {
    for (int next_row = row; next_row < rows_; ++next_row) {
        const std::uint8_t* now = screen_ + cell_offset(next_row, 0);
        const std::uint8_t* was = shown_.data() + cell_offset(next_row, 0);
        for (int at = next_row == row ? from : 0; at < screen_columns; ++at) {
            if (!same_cell(now + at * 2, was + at * 2) && look_of_[now[at * 2 + 1]] == look) {
                return motion(row, column, next_row, at).size();
            }
        }
    }
    return 0;
}

}  // namespace wup::platform
