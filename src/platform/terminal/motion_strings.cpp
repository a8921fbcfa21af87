/*
 * Builds terminal control strings on demand and caches them in one flat table, with a stretch of
 * slots for each kind of operation. The constructor lays out the table. The public methods go
 * through text(), which picks the slot and calls work_out() on the first request; worked_out()
 * then makes the string.
 */
#include "platform/terminal/motion_strings.h"

#include <cstddef>

namespace wup::platform {

std::string repeated(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

namespace {

// The counted form, or the single one repeated when that is not longer or the only one.
// Inserting and deleting one character need no count: `CSI @` and `CSI P` take 1 when
// it is left out.
std::string counted(const std::string& parameterised, const std::string& single, int count) {
    if (count == 1 && !single.empty()) return single;
    std::string text = with_parameters(parameterised, count);
    // The digit is at index 2, after the escape and the bracket; without it three bytes are sent,
    // not four.
    if (count == 1 && (text == "\x1b[1@" || text == "\x1b[1P")) text.erase(2, 1);
    // A tie goes to the repeated form. With a 3-byte single and a 4-byte counted form, a count of
    // 2 compares 6 with 4 and keeps the counted one.
    if (text.empty() || (!single.empty() && single.size() * static_cast<std::size_t>(count) <= text.size())) {
        text = repeated(single, count);
    }
    return text;
}

}  // namespace

MotionStrings::MotionStrings(const TerminalCapabilities& c, int rows, int columns, TerminalPosition origin)
    : cup_(c.cup), hpa_(c.hpa), vpa_(c.vpa), cuf_(c.cuf), cub_(c.cub), cuu_(c.cuu), cud_(c.cud), dch_(c.dch),
      dch1_(c.dch1), ich_(c.ich), ich1_(c.ich1), ech_(c.ech), columns_(columns), origin_(origin) {
    // Slots by kind; counts run from 1 to the size, so each kind has one slot more than it needs.
    const int sizes[kinds] = {rows * columns, columns, rows, columns + 1, columns + 1, rows + 1, rows + 1,
                              columns + 1, columns + 1, columns + 1};
    // The sizes must stand in the order of Kind. For 25 x 80, cursor starts at slot 0, column at
    // 2000, row at 2080 and rightward at 2105. Counts must stay in range: right(81) would land on
    // leftward's first slot, 2186.
    int slot = 0;
    for (const int size : sizes) {
        first_slot_.push_back(slot);
        slot += size;
    }
    texts_.resize(static_cast<std::size_t>(slot));
    known_.resize(static_cast<std::size_t>(slot), 0);
}

// The table keeps its size after construction, so a returned reference holds until the object is
// assigned to or destroyed.
void MotionStrings::work_out(std::size_t slot, Kind kind, int first, int second) const {
    texts_[slot] = worked_out(kind, first, second);
    // A separate mark is needed because an empty string is a valid result too.
    known_[slot] = 1;
}

std::string MotionStrings::worked_out(Kind kind, int first, int second) const {
    switch (kind) {
    case cursor: return with_parameters(cup_, origin_.row + first, origin_.column + second);
    case column: return with_parameters(hpa_, origin_.column + first);
    case row: return with_parameters(vpa_, origin_.row + first);
    case rightward: return with_parameters(cuf_, first);
    case leftward: return with_parameters(cub_, first);
    case upward: return with_parameters(cuu_, first);
    case downward: return with_parameters(cud_, first);
    case deleting: return counted(dch_, dch1_, first);
    case inserting: return counted(ich_, ich1_, first);
    case erasing: return with_parameters(ech_, first);
    case kinds: break;
    }
    return {};
}

const std::string& MotionStrings::cursor_address(int row, int column) const { return text(cursor, row, column); }
const std::string& MotionStrings::column_address(int column) const { return text(MotionStrings::column, column); }
const std::string& MotionStrings::row_address(int row) const { return text(MotionStrings::row, row); }
const std::string& MotionStrings::right(int count) const { return text(rightward, count); }
const std::string& MotionStrings::left(int count) const { return text(leftward, count); }
const std::string& MotionStrings::up(int count) const { return text(upward, count); }
const std::string& MotionStrings::down(int count) const { return text(downward, count); }
const std::string& MotionStrings::delete_chars(int count) const { return text(deleting, count); }
const std::string& MotionStrings::insert_chars(int count) const { return text(inserting, count); }
const std::string& MotionStrings::erase_chars(int count) const { return text(erasing, count); }

}  // namespace wup::platform
