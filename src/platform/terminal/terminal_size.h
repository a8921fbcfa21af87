// The size of the terminal, and places in it, in character cells.
#pragma once

namespace wup::platform {

struct TerminalSize {
    int rows = 0;
    int columns = 0;
    friend bool operator==(const TerminalSize&, const TerminalSize&) = default;
};

// A cell of the terminal, from its top left one.
struct TerminalPosition {
    int row = 0;
    int column = 0;
    friend bool operator==(const TerminalPosition&, const TerminalPosition&) = default;
};

}  // namespace wup::platform
