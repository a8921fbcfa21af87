// The size of the terminal, in character cells.
#pragma once

namespace wup::platform {

struct TerminalSize {
    int rows = 0;
    int columns = 0;
    friend bool operator==(const TerminalSize&, const TerminalSize&) = default;
};

}  // namespace wup::platform
