// The US keyboard: which BIOS keystroke a character or a key combination gives.
#pragma once

#include <cstdint>

#include "platform/dos_types.h"

namespace wup::platform {

// Named keystrokes (scan code high, character low).
namespace keys {
constexpr Keystroke enter = 0x1C0D;
constexpr Keystroke escape = 0x011B;
constexpr Keystroke backspace = 0x0E08;
constexpr Keystroke tab = 0x0F09;
constexpr Keystroke shift_tab = 0x0F00;
constexpr Keystroke up = 0x4800;
constexpr Keystroke down = 0x5000;
constexpr Keystroke left = 0x4B00;
constexpr Keystroke right = 0x4D00;
constexpr Keystroke home = 0x4700;
constexpr Keystroke end = 0x4F00;
constexpr Keystroke page_up = 0x4900;
constexpr Keystroke page_down = 0x5100;
constexpr Keystroke insert = 0x5200;
constexpr Keystroke del = 0x5300;
constexpr Keystroke ctrl_home = 0x7700;
constexpr Keystroke ctrl_end = 0x7500;
constexpr Keystroke ctrl_left = 0x7300;
constexpr Keystroke ctrl_right = 0x7400;
constexpr Keystroke ctrl_page_up = 0x8400;
constexpr Keystroke ctrl_page_down = 0x7600;
constexpr Keystroke f11 = 0x8500;
constexpr Keystroke f12 = 0x8600;
// F1 to F10 and their Shift, Ctrl and Alt forms: n from 1 to 10.
constexpr Keystroke f(int n) { return static_cast<Keystroke>((0x3A + n) << 8); }
constexpr Keystroke shift_f(int n) { return static_cast<Keystroke>((0x53 + n) << 8); }
constexpr Keystroke ctrl_f(int n) { return static_cast<Keystroke>((0x5D + n) << 8); }
constexpr Keystroke alt_f(int n) { return static_cast<Keystroke>((0x67 + n) << 8); }
}  // namespace keys

// The scan code of the key that types printable ASCII `character` (20h to 7Eh), 0 otherwise.
std::uint8_t scan_code_for(std::uint8_t character);
// The keystroke of printable ASCII `character` with its scan code; 0 otherwise.
Keystroke keystroke_for(std::uint8_t character);
// Ctrl plus a letter (either case): the letter's scan code with character 01h to 1Ah.
Keystroke ctrl_keystroke(std::uint8_t letter);
// Alt plus the key that types `character` (letters of either case, digits, punctuation,
// the space): scan code with character 0; 0 when there is none.
Keystroke alt_keystroke(std::uint8_t character);

}  // namespace wup::platform
