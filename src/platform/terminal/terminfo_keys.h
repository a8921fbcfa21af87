// The key sequences that the terminal's terminfo entry describes, as KeyDecoder takes them:
// the cursor, editing and function keys, Backspace, Shift+Tab, and the Shift, Alt and Ctrl
// forms that xterm-like entries add under extended names (kUP5, kHOM3, ...).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/terminal/key_decoder.h"

namespace wup::platform {

// The string of a terminfo capability by its short name ("kcuu1"), if the entry has one.
using CapabilityLookup = std::function<std::optional<std::string>(const std::string& name)>;

// The sequences of the capabilities that `lookup` finds, in order of precedence: the plain
// keys before their modified forms.
std::vector<KeySequence> key_sequences_from(const CapabilityLookup& lookup);

}  // namespace wup::platform
