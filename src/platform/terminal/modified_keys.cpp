/*
 * Turns a key and the modifiers held with it into one BIOS keystroke by table lookup. For cursor
 * and function keys, xterm_modifiers unpacks the terminal's number into flags and pc_keystroke
 * uses them to pick one of four forms in the key's row. alt_form starts from a finished keystroke
 * instead: it searches those rows, then a list of exceptions, then tries the key as a character.
 * No state is kept, and 0 means no keystroke.
 */
#include "platform/terminal/modified_keys.h"

#include <array>

#include "platform/keyboard_layout.h"

namespace wup::platform {

namespace {

struct KeyForms {
    Keystroke plain;
    Keystroke shift;
    Keystroke ctrl;
    Keystroke alt;
};

constexpr KeyForms function_forms(int n) {
    return {keys::f(n), keys::shift_f(n), keys::ctrl_f(n), keys::alt_f(n)};
}

// In PcKey order. F11 and F12 came with the enhanced keyboard, so their codes stand apart.
constexpr std::array<KeyForms, 22> forms = {{
    {keys::up, keys::up, 0x8D00, 0x9800},
    {keys::down, keys::down, 0x9100, 0xA000},
    {keys::left, keys::left, keys::ctrl_left, 0x9B00},
    {keys::right, keys::right, keys::ctrl_right, 0x9D00},
    {keys::home, keys::home, keys::ctrl_home, 0x9700},
    {keys::end, keys::end, keys::ctrl_end, 0x9F00},
    {keys::page_up, keys::page_up, keys::ctrl_page_up, 0x9900},
    {keys::page_down, keys::page_down, keys::ctrl_page_down, 0xA100},
    {keys::insert, keys::insert, 0x9200, 0xA200},
    {keys::del, keys::del, 0x9300, 0xA300},
    function_forms(1), function_forms(2), function_forms(3), function_forms(4), function_forms(5),
    function_forms(6), function_forms(7), function_forms(8), function_forms(9), function_forms(10),
    {keys::f11, 0x8700, 0x8900, 0x8B00},
    {keys::f12, 0x8800, 0x8A00, 0x8C00},
}};

struct AltPair {
    Keystroke key;
    Keystroke alt;
};

// Keys outside the cursor and function keys whose Alt form is not Alt plus a character.
constexpr std::array<AltPair, 14> other_alt_forms = {{
    {keys::enter, 0x1C00},
    {keys::backspace, 0x0E00},
    {keys::tab, 0xA500},
    {keys::shift_tab, 0xA500},
    {keys::escape, 0x0100},
    {0x2B1C, 0x2B00},  // Ctrl+backslash
    {0x1B1D, 0x1B00},  // Ctrl+]
    {0x071E, 0x7D00},  // Ctrl+^ is Ctrl+6
    {0x0C1F, 0x8200},  // Ctrl+_ is Ctrl+minus
    {0x372A, 0x3700},  // keypad *
    {0x4A2D, 0x4A00},  // keypad -
    {0x4E2B, 0x4E00},  // keypad +
    {0xE02F, 0xA400},  // keypad /
    {0xE00D, 0xA600},  // keypad Enter
}};

}  // namespace

Modifiers xterm_modifiers(int parameter) {
    // Parameter 6 leaves bits 5, which is 1 + 4: Shift and Ctrl. Parameter 9 leaves 8, Meta alone,
    // and sets alt.
    if (parameter < 1 || parameter > 16) return {};
    const int bits = parameter - 1;
    constexpr int shift = 1, alt = 2, ctrl = 4, meta = 8;
    return {.shift = (bits & shift) != 0, .ctrl = (bits & ctrl) != 0, .alt = (bits & (alt | meta)) != 0};
}

Keystroke pc_keystroke(PcKey key, Modifiers modifiers) {
    // The key's value is the index, so the rows must keep the order of PcKey: del is 9 and f1 is
    // 10, the first row made by function_forms.
    const KeyForms& f = forms[static_cast<std::size_t>(key)];
    if (modifiers.alt) return f.alt;
    if (modifiers.ctrl) return f.ctrl;
    if (modifiers.shift) return f.shift;
    return f.plain;
}

Keystroke alt_form(Keystroke key) {
    if (key == 0) return 0;
    for (const KeyForms& f : forms) {
        // All four forms are matched, so a keystroke that has Alt already comes back unchanged.
        if (key == f.plain || key == f.shift || key == f.ctrl || key == f.alt) return f.alt;
    }
    for (const AltPair& pair : other_alt_forms) {
        if (key == pair.key) return pair.alt;
    }
    const std::uint8_t character = key_character(key);
    const std::uint8_t scan = key_scan_code(key);
    // The scan code must be the layout's own for the character; the same character from another
    // key ends at 0.
    if (character >= 0x20 && character < 0x7F && scan != 0 && scan == scan_code_for(character)) {
        return alt_keystroke(character);
    }
    // Ctrl+letter: the BIOS gives Alt's code when both are held.
    if (character >= 0x01 && character <= 0x1A) {
        const auto letter = static_cast<std::uint8_t>('A' + character - 1);
        if (scan == scan_code_for(letter)) return alt_keystroke(letter);
    }
    return 0;
}

}  // namespace wup::platform
