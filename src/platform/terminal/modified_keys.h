// The cursor and function keys of the PC keyboard and the BIOS keystrokes they give with
// Shift, Ctrl or Alt held, and how the modifiers that terminals report map onto them.
#pragma once

#include <cstdint>

#include "platform/dos_types.h"

namespace wup::platform {

enum class PcKey : std::uint8_t {
    up, down, left, right, home, end, page_up, page_down, insert, del,
    f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12,
};

// F1 to F12: n from 1 to 12.
constexpr PcKey function_key(int n) { return static_cast<PcKey>(static_cast<int>(PcKey::f1) + n - 1); }

struct Modifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

// The modifiers of an xterm modifier parameter: 1 plus the sum of Shift 1, Alt 2, Ctrl 4 and
// Meta 8 (so 2 is Shift, 3 Alt, 5 Ctrl). Meta counts as Alt. Values outside 1 to 16 give none.
Modifiers xterm_modifiers(int parameter);

// The keystroke of `key` with `modifiers`. As on the PC, Alt wins over Ctrl and Ctrl over
// Shift; Shift leaves the cursor keys as they are.
Keystroke pc_keystroke(PcKey key, Modifiers modifiers = {});

// The keystroke the same key gives with Alt held (Alt+Up for Up, Ctrl+Up or Alt+Up; Alt+X for
// x or Ctrl+X; Alt+Backspace for Backspace); 0 when the BIOS has no Alt code for it.
Keystroke alt_form(Keystroke key);

}  // namespace wup::platform
