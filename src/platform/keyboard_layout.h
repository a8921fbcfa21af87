// The US keyboard: which BIOS keystroke a character or a key combination gives.
#pragma once

#include <array>
#include <cstdint>

#include "platform/dos_types.h"

namespace wup::platform {

// Named keystrokes (scan code high, character low).
namespace keys {
constexpr Keystroke enter = 0x1C0D;
constexpr Keystroke escape = 0x011B;
constexpr Keystroke backspace = 0x0E08;
constexpr Keystroke tab = 0x0F09;
// The tab character itself, without the Tab key's scan code, as Alt and 9 on the keypad give
// it: text that holds a tab (a paste) gives it, and on the edit screen it goes into the text
// as the byte 09h, where the Tab key moves the cursor.
constexpr Keystroke tab_byte = 0x0009;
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
// A character typed at the terminal that code page 437 has no byte for (the euro sign, a
// Korean syllable): no key of the PC keyboard gives it, and it can go into no text.
constexpr Keystroke foreign_character = 0xFF00;
// F1 to F10 and their Shift, Ctrl and Alt forms: n from 1 to 10.
constexpr Keystroke f(int n) { return static_cast<Keystroke>((0x3A + n) << 8); }
constexpr Keystroke shift_f(int n) { return static_cast<Keystroke>((0x53 + n) << 8); }
constexpr Keystroke ctrl_f(int n) { return static_cast<Keystroke>((0x5D + n) << 8); }
constexpr Keystroke alt_f(int n) { return static_cast<Keystroke>((0x67 + n) << 8); }
}  // namespace keys

namespace layout {
// Scan codes of printable ASCII 20h to 7Eh on the US keyboard.
constexpr std::array<std::uint8_t, 95> ascii_scan_codes = {
    0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28,  //   ! " # $ % & '
    0x0A, 0x0B, 0x09, 0x0D, 0x33, 0x0C, 0x34, 0x35,  // ( ) * + , - . /
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08,  // 0 1 2 3 4 5 6 7
    0x09, 0x0A, 0x27, 0x27, 0x33, 0x0D, 0x34, 0x35,  // 8 9 : ; < = > ?
    0x03, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22,  // @ A B C D E F G
    0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,  // H I J K L M N O
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11,  // P Q R S T U V W
    0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x07, 0x0C,  // X Y Z [ \ ] ^ _
    0x29, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22,  // ` a b c d e f g
    0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,  // h i j k l m n o
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11,  // p q r s t u v w
    0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x29,        // x y z { | } ~
};

constexpr bool is_letter(std::uint8_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
}  // namespace layout

// The scan code of the key that types printable ASCII `character` (20h to 7Eh), 0 otherwise.
constexpr std::uint8_t scan_code_for(std::uint8_t character) {
    if (character < 0x20 || character > 0x7E) return 0;
    return layout::ascii_scan_codes[character - 0x20];
}

// The keystroke of printable ASCII `character` with its scan code; 0 otherwise.
constexpr Keystroke keystroke_for(std::uint8_t character) {
    const std::uint8_t scan = scan_code_for(character);
    return scan == 0 ? 0 : make_keystroke(scan, character);
}

// Ctrl plus a letter (either case): the letter's scan code with character 01h to 1Ah.
constexpr Keystroke ctrl_keystroke(std::uint8_t letter) {
    if (!layout::is_letter(letter)) return 0;
    const auto upper = static_cast<std::uint8_t>(letter & ~0x20);
    return make_keystroke(scan_code_for(upper), static_cast<std::uint8_t>(upper - 'A' + 1));
}

// Alt plus the key that types `character` (letters of either case, digits, punctuation,
// the space): scan code with character 0; 0 when there is none.
constexpr Keystroke alt_keystroke(std::uint8_t character) {
    // Alt with the top-row digits and - = has scan codes of its own.
    if (character >= '1' && character <= '9') return make_keystroke(static_cast<std::uint8_t>(0x78 + character - '1'), 0);
    if (character == '0') return make_keystroke(0x81, 0);
    if (character == '-') return make_keystroke(0x82, 0);
    if (character == '=') return make_keystroke(0x83, 0);
    if (character == ' ') return make_keystroke(0x39, 0x20);
    const std::uint8_t scan = scan_code_for(character);
    return scan == 0 ? 0 : make_keystroke(scan, 0);
}

namespace keys {
// Alt plus a letter, e.g. keys::alt('w') for Alt+W.
constexpr Keystroke alt(char letter) { return alt_keystroke(static_cast<std::uint8_t>(letter)); }
constexpr Keystroke ctrl(char letter) { return ctrl_keystroke(static_cast<std::uint8_t>(letter)); }
}  // namespace keys

}  // namespace wup::platform
