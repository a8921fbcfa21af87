// What find and replace keeps: the find text from one Alt+F to the next for the whole run of
// the program, the replacement and the answers for one run.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/codepage437.h"

namespace wup {

// Each text has 30 bytes of room; its characters come from a field of 23 cells, and zero
// bytes follow them.
constexpr std::size_t find_text_bytes = 30;
constexpr std::uint8_t find_field_width = 23;

struct FindState {
    // After a search that ignores case it holds the upper-cased text, and the FIND field
    // shows that at the next Alt+F.
    std::array<std::uint8_t, find_text_bytes> find_text{};
    std::uint16_t find_length = 0;  // 1 to 23 once a search has run
    // Cleared at every Alt+F; trailing spaces belong to it.
    std::array<std::uint8_t, find_text_bytes> replacement{};
    std::uint16_t replacement_length = 0;  // 0: find only
    bool case_sensitive = false;
    bool prompt = true;  // ask before each replacement
    std::uint16_t match_count = 0;  // matches found by this replace run
};

// A search that ignores case compares both sides with a to z folded onto A to Z; no other
// byte changes, accented letters included.
constexpr std::uint8_t fold_case(std::uint8_t byte) { return platform::capital_letter(byte); }

}  // namespace wup
