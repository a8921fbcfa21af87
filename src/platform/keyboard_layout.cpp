#include "platform/keyboard_layout.h"

#include <array>

namespace wup::platform {

namespace {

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

bool is_letter(std::uint8_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

std::uint8_t scan_code_for(std::uint8_t character) {
    if (character < 0x20 || character > 0x7E) return 0;
    return ascii_scan_codes[character - 0x20];
}

Keystroke keystroke_for(std::uint8_t character) {
    const std::uint8_t scan = scan_code_for(character);
    return scan == 0 ? 0 : make_keystroke(scan, character);
}

Keystroke ctrl_keystroke(std::uint8_t letter) {
    if (!is_letter(letter)) return 0;
    const auto upper = static_cast<std::uint8_t>(letter & ~0x20);
    return make_keystroke(scan_code_for(upper), static_cast<std::uint8_t>(upper - 'A' + 1));
}

Keystroke alt_keystroke(std::uint8_t character) {
    // Alt with the top-row digits and - = has scan codes of its own.
    if (character >= '1' && character <= '9') return make_keystroke(static_cast<std::uint8_t>(0x78 + character - '1'), 0);
    if (character == '0') return make_keystroke(0x81, 0);
    if (character == '-') return make_keystroke(0x82, 0);
    if (character == '=') return make_keystroke(0x83, 0);
    if (character == ' ') return make_keystroke(0x39, 0x20);
    const std::uint8_t scan = scan_code_for(character);
    return scan == 0 ? 0 : make_keystroke(scan, 0);
}

}  // namespace wup::platform
