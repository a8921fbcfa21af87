// The cursor motions and counted operations of a terminal, each worked out from its
// description the first time the screen writer asks for it and kept for the rest of the run:
// a terminal that never needs most of them never pays for them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/terminal/terminal_capabilities.h"
#include "platform/terminal/terminal_size.h"

namespace wup::platform {

// `text` `times` times over.
std::string repeated(const std::string& text, int times);

class MotionStrings {
public:
    // Positions are those of a screen of `rows` x `columns` cells whose top left cell the
    // terminal shows at `origin` (a screen centred in a larger terminal).
    MotionStrings(const TerminalCapabilities& capabilities, int rows, int columns, TerminalPosition origin = {});

    // Empty when the terminal has no such operation.
    const std::string& cursor_address(int row, int column) const;
    const std::string& column_address(int column) const;
    const std::string& row_address(int row) const;
    const std::string& right(int count) const;  // count 1 to columns
    const std::string& left(int count) const;
    const std::string& up(int count) const;  // count 1 to rows
    const std::string& down(int count) const;
    // Delete or insert `count` characters: the counted form, or the single one repeated
    // when that is shorter or the only one.
    const std::string& delete_chars(int count) const;
    const std::string& insert_chars(int count) const;
    const std::string& erase_chars(int count) const;

private:
    enum Kind { cursor, column, row, rightward, leftward, upward, downward, deleting, inserting, erasing, kinds };
    // Asked for many times at each update: the string is found without a call once known.
    const std::string& text(Kind kind, int first, int second = 0) const {
        const int index = kind == cursor ? first * columns_ + second : first;
        const auto slot = static_cast<std::size_t>(first_slot_[static_cast<std::size_t>(kind)] + index);
        if (known_[slot] == 0) work_out(slot, kind, first, second);
        return texts_[slot];
    }
    void work_out(std::size_t slot, Kind kind, int first, int second) const;
    std::string worked_out(Kind kind, int first, int second) const;

    std::string cup_, hpa_, vpa_, cuf_, cub_, cuu_, cud_, dch_, dch1_, ich_, ich1_, ech_;
    int columns_;
    TerminalPosition origin_;
    std::vector<int> first_slot_;  // by kind: where its strings start in `texts_`
    mutable std::vector<std::string> texts_;
    mutable std::vector<std::uint8_t> known_;  // bytes, not bits: read at every ask
};

}  // namespace wup::platform
