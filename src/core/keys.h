// The keys the program knows by name, and the one way every loop reads a key.
#pragma once

#include <cstdint>

#include "platform/dos_types.h"
#include "platform/keyboard_layout.h"

namespace wup {

namespace platform {
class Machine;
}

namespace keys {
using namespace platform::keys;

// Character bytes that the loops tell apart.
constexpr std::uint8_t backspace_character = 0x08;
constexpr std::uint8_t tab_character = 0x09;
constexpr std::uint8_t enter_character = 0x0D;
constexpr std::uint8_t escape_character = 0x1B;
// Ctrl+Z and Ctrl+Y from the keyboard: undo and redo.
constexpr std::uint8_t undo_character = 0x1A;
constexpr std::uint8_t redo_character = 0x19;
// The grey cursor keys of the enhanced keyboard send this character byte; they act as their
// keypad twins.
constexpr std::uint8_t grey_key_character = 0xE0;
}  // namespace keys

// A keystroke split into its two bytes. An extended key (character 00h or the grey keys'
// E0h) has character 0 and is known by its scan code.
struct Key {
    std::uint8_t character = 0;
    std::uint8_t scan = 0;

    constexpr bool extended() const { return character == 0; }
    // The 16-bit value with the character byte 0, as the extended keys are named.
    constexpr platform::Keystroke extended_value() const { return platform::make_keystroke(scan, 0); }
    // True for the named extended key `key` (its scan code), or for a character key with the
    // same character byte.
    constexpr bool is(platform::Keystroke key) const {
        const std::uint8_t named = platform::key_character(key);
        return named == 0 ? extended() && scan == platform::key_scan_code(key) : character == named;
    }
};

constexpr Key as_key(platform::Keystroke keystroke) {
    std::uint8_t character = platform::key_character(keystroke);
    if (character == keys::grey_key_character) character = 0;
    return Key{character, platform::key_scan_code(keystroke)};
}

// Waits for the next key of the keyboard.
Key read_key(platform::Machine& machine);

}  // namespace wup
