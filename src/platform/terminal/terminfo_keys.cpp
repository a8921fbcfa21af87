#include "platform/terminal/terminfo_keys.h"

#include "platform/keyboard_layout.h"
#include "platform/terminal/modified_keys.h"

namespace wup::platform {

namespace {

struct NamedKey {
    const char* name;
    Keystroke key;
};

// Backspace before Delete: an entry that gives both the same byte means Backspace by it.
constexpr NamedKey plain_keys[] = {
    {"kbs", keys::backspace}, {"kcuu1", keys::up},       {"kcud1", keys::down},  {"kcub1", keys::left},
    {"kcuf1", keys::right},   {"khome", keys::home},     {"kend", keys::end},    {"kich1", keys::insert},
    {"kdch1", keys::del},     {"kpp", keys::page_up},    {"knp", keys::page_down}, {"kcbt", keys::shift_tab},
};

struct ModifiedName {
    const char* stem;
    PcKey key;
};

// kLFT, kRIT, kHOM, kEND, kIC, kDC, kPRV and kNXT are terminfo's shifted keys; kUP and kDN,
// and the forms with 3 (Alt) and 5 (Ctrl) after the stem, are xterm's extended names.
constexpr ModifiedName modified_names[] = {
    {"UP", PcKey::up},   {"DN", PcKey::down},       {"LFT", PcKey::left},      {"RIT", PcKey::right},
    {"HOM", PcKey::home}, {"END", PcKey::end},      {"PRV", PcKey::page_up},   {"NXT", PcKey::page_down},
    {"IC", PcKey::insert}, {"DC", PcKey::del},
};

struct ModifierSuffix {
    const char* suffix;
    Modifiers modifiers;
};

constexpr ModifierSuffix modifier_suffixes[] = {
    {"", {.shift = true}},
    {"3", {.alt = true}},
    {"5", {.ctrl = true}},
};

// xterm numbers the function keys in groups of twelve: kf13 to kf24 are Shift+F1 to F12,
// kf25 Ctrl+F1, kf37 Ctrl+Shift+F1, kf49 Alt+F1.
constexpr Modifiers function_key_groups[] = {
    {}, {.shift = true}, {.ctrl = true}, {.shift = true, .ctrl = true}, {.alt = true},
};

// The VT220's F13 (CSI 25 ~). An entry whose kf13 is that key numbers the keys as the VT220
// did, F11 to F20 in a row (the Linux console and rxvt send them for Shift+F1 to F10), not in
// xterm's groups of twelve; the built-in table knows those keys without the numbers.
constexpr const char* vt220_f13 = "\x1b[25~";

void add(std::vector<KeySequence>& out, const CapabilityLookup& lookup, const std::string& name, Keystroke key) {
    if (key == 0) return;
    if (auto bytes = lookup(name); bytes && !bytes->empty()) out.push_back({std::move(*bytes), key});
}

}  // namespace

std::vector<KeySequence> key_sequences_from(const CapabilityLookup& lookup) {
    std::vector<KeySequence> out;
    for (const NamedKey& k : plain_keys) add(out, lookup, k.name, k.key);
    for (int n = 1; n <= 12; ++n) add(out, lookup, "kf" + std::to_string(n), pc_keystroke(function_key(n)));
    for (const ModifierSuffix& m : modifier_suffixes) {
        for (const ModifiedName& k : modified_names) {
            add(out, lookup, std::string("k") + k.stem + m.suffix, pc_keystroke(k.key, m.modifiers));
        }
    }
    if (lookup("kf13") == std::optional<std::string>(vt220_f13)) return out;
    for (std::size_t group = 1; group < std::size(function_key_groups); ++group) {
        for (int n = 1; n <= 12; ++n) {
            const int number = static_cast<int>(group) * 12 + n;
            const Keystroke key = pc_keystroke(function_key(n), function_key_groups[group]);
            add(out, lookup, "kf" + std::to_string(number), key);
        }
    }
    return out;
}

}  // namespace wup::platform
