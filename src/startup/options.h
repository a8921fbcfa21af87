// The command tail: the file name, the option text and the options in them.
#pragma once

#include <cstdint>
#include <span>

#include "core/editor.h"

namespace wup {

// Splits the PSP's command tail (length byte, text, CR) into the active record's file name
// and the option text.
void split_command_tail(EditorState& state, std::span<const std::uint8_t, 128> tail);

// Upper-cases and scans both areas; without a name (name length 0) nothing is looked at.
// Returns true when "/?" was found (the caller shows the usage text); sets page length,
// screen colour and the EMS refusal otherwise.
bool scan_options(EditorState& state);

}  // namespace wup
