// Lists of keys as a test presses them: text typed a character at a time, single keys, and a
// key held for a number of presses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/keyboard_layout.h"

namespace wup::test_support {

// The keys that type `text`, one for each character.
inline std::vector<platform::Keystroke> keys_typing(std::string_view text) {
    std::vector<platform::Keystroke> keys;
    for (const char c : text) keys.push_back(platform::keystroke_for(static_cast<std::uint8_t>(c)));
    return keys;
}

struct Repeat {
    platform::Keystroke key;
    int times;
};

namespace detail {

inline void append(std::vector<platform::Keystroke>& out, std::string_view text) {
    const std::vector<platform::Keystroke> typed = keys_typing(text);
    out.insert(out.end(), typed.begin(), typed.end());
}
inline void append(std::vector<platform::Keystroke>& out, platform::Keystroke key) { out.push_back(key); }
inline void append(std::vector<platform::Keystroke>& out, Repeat repeat) {
    out.insert(out.end(), static_cast<std::size_t>(repeat.times), repeat.key);
}
inline void append(std::vector<platform::Keystroke>& out, const std::vector<platform::Keystroke>& keys) {
    out.insert(out.end(), keys.begin(), keys.end());
}

}  // namespace detail

// The keys of every part in order: text typed, a key, a Repeat, or a list of keys.
template <class... Parts>
std::vector<platform::Keystroke> key_list(const Parts&... parts) {
    std::vector<platform::Keystroke> out;
    (detail::append(out, parts), ...);
    return out;
}

}  // namespace wup::test_support
