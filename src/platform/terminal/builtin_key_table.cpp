// The byte sequences that terminals send for the cursor, editing and function keys, whether
// or not their terminfo entries say so: the VT100 and xterm forms in both cursor modes with
// xterm's modifier parameters, the VT220 tilde keys, the Linux console's F1 to F5, rxvt's
// Shift and Ctrl forms, and the application keypad.
#include <string>

#include "platform/keyboard_layout.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/modified_keys.h"

namespace wup::platform {

namespace {

// The highest xterm modifier parameter: Meta, Ctrl, Alt and Shift all held.
constexpr int last_modifier = 16;

struct FinalKey {
    char final_byte;
    PcKey key;
};

// Keys that end in a letter: CSI A, SS3 A, CSI 1;5A, SS3 5A.
constexpr FinalKey letter_keys[] = {
    {'A', PcKey::up},   {'B', PcKey::down}, {'C', PcKey::right}, {'D', PcKey::left},
    {'H', PcKey::home}, {'F', PcKey::end},  {'P', PcKey::f1},    {'Q', PcKey::f2},
    {'R', PcKey::f3},   {'S', PcKey::f4},
};

struct TildeKey {
    int number;
    PcKey key;
    bool shifted;  // VT220 F13 to F20, which the Linux console and rxvt send for Shift+F3 to F10
};

// Keys of the form CSI n ~. Home and End have two numbers each: 1 and 4 from the VT220's
// Find and Select keys (Linux console, screen, tmux), 7 and 8 from rxvt.
constexpr TildeKey tilde_keys[] = {
    {1, PcKey::home, false},    {2, PcKey::insert, false},  {3, PcKey::del, false},
    {4, PcKey::end, false},     {5, PcKey::page_up, false}, {6, PcKey::page_down, false},
    {7, PcKey::home, false},    {8, PcKey::end, false},     {11, PcKey::f1, false},
    {12, PcKey::f2, false},     {13, PcKey::f3, false},     {14, PcKey::f4, false},
    {15, PcKey::f5, false},     {17, PcKey::f6, false},     {18, PcKey::f7, false},
    {19, PcKey::f8, false},     {20, PcKey::f9, false},     {21, PcKey::f10, false},
    {23, PcKey::f11, false},    {24, PcKey::f12, false},    {25, PcKey::f3, true},
    {26, PcKey::f4, true},      {28, PcKey::f5, true},      {29, PcKey::f6, true},
    {31, PcKey::f7, true},      {32, PcKey::f8, true},      {33, PcKey::f9, true},
    {34, PcKey::f10, true},
};

std::string csi(const std::string& body) { return "\x1b[" + body; }
std::string ss3(const std::string& body) { return "\x1bO" + body; }

void add_letter_keys(std::vector<KeySequence>& table) {
    for (const FinalKey& k : letter_keys) {
        const std::string final_byte(1, k.final_byte);
        table.push_back({ss3(final_byte), pc_keystroke(k.key)});
        table.push_back({csi(final_byte), pc_keystroke(k.key)});
        for (int m = 2; m <= last_modifier; ++m) {
            const Keystroke key = pc_keystroke(k.key, xterm_modifiers(m));
            table.push_back({csi("1;" + std::to_string(m) + final_byte), key});
            table.push_back({ss3(std::to_string(m) + final_byte), key});
        }
    }
}

void add_tilde_keys(std::vector<KeySequence>& table) {
    for (const TildeKey& k : tilde_keys) {
        const std::string number = std::to_string(k.number);
        auto with = [&k](Modifiers modifiers) {
            modifiers.shift = modifiers.shift || k.shifted;
            return pc_keystroke(k.key, modifiers);
        };
        table.push_back({csi(number + "~"), with({})});
        for (int m = 2; m <= last_modifier; ++m) {
            table.push_back({csi(number + ";" + std::to_string(m) + "~"), with(xterm_modifiers(m))});
        }
        // rxvt ends the number with $ for Shift, ^ for Ctrl and @ for both.
        table.push_back({csi(number + "$"), with({.shift = true})});
        table.push_back({csi(number + "^"), with({.ctrl = true})});
        table.push_back({csi(number + "@"), with({.shift = true, .ctrl = true})});
    }
}

void add_other_keys(std::vector<KeySequence>& table) {
    // The Linux console's F1 to F5.
    for (int n = 1; n <= 5; ++n) {
        table.push_back({csi(std::string("[") + static_cast<char>('A' + n - 1)), pc_keystroke(function_key(n))});
    }
    // rxvt: Shift+arrows as CSI a to d, Ctrl+arrows as SS3 a to d.
    constexpr PcKey arrows[] = {PcKey::up, PcKey::down, PcKey::right, PcKey::left};
    for (int i = 0; i < 4; ++i) {
        const std::string final_byte(1, static_cast<char>('a' + i));
        table.push_back({csi(final_byte), pc_keystroke(arrows[i])});
        table.push_back({ss3(final_byte), pc_keystroke(arrows[i], {.ctrl = true})});
    }
    table.push_back({csi("Z"), keys::shift_tab});
    // The application keypad. Its keys keep the PC keypad's scan codes; the digits are those
    // of Num Lock on.
    table.push_back({ss3("M"), 0xE00D});
    table.push_back({ss3("j"), 0x372A});
    table.push_back({ss3("k"), 0x4E2B});
    table.push_back({ss3("m"), 0x4A2D});
    table.push_back({ss3("o"), 0xE02F});
    table.push_back({ss3("l"), keystroke_for(',')});
    table.push_back({ss3("n"), 0x532E});
    table.push_back({ss3("X"), keystroke_for('=')});
    constexpr Keystroke keypad_digits[] = {0x5230, 0x4F31, 0x5032, 0x5133, 0x4B34,
                                           0x4C35, 0x4D36, 0x4737, 0x4838, 0x4939};
    for (int d = 0; d < 10; ++d) {
        table.push_back({ss3(std::string(1, static_cast<char>('p' + d))), keypad_digits[d]});
    }
}

std::vector<KeySequence> make_builtin_table() {
    std::vector<KeySequence> table;
    add_letter_keys(table);
    add_tilde_keys(table);
    add_other_keys(table);
    return table;
}

}  // namespace

const std::vector<KeySequence>& KeyDecoder::builtin_sequences() {
    static const std::vector<KeySequence> table = make_builtin_table();
    return table;
}

}  // namespace wup::platform
