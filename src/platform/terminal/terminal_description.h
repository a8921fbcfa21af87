// What the terminal's terminfo entry (from TERM) says, as plain data: the strings and flags
// that show the screen and the key sequences the terminal sends. The entry is read once, at
// the start; a test hands in a description of its own instead.
#pragma once

#include <vector>

#include "platform/terminal/key_decoder.h"
#include "platform/terminal/terminal_capabilities.h"

// The terminfo library's own record of an entry.
struct term;

namespace wup::platform {

struct TerminalDescription {
    // The terminfo database has an entry for TERM: one of a hardcopy terminal too, which is
    // known, though it shows nothing (its capabilities stay empty).
    bool known = false;
    TerminalCapabilities capabilities;
    std::vector<KeySequence> keys;
};

// TERM's entry for standard output, loaded once for the whole run. It stays the current
// entry while the object lives, for the parameterised strings (with_parameters); the one
// current before comes back afterwards.
class TerminfoEntry {
public:
    TerminfoEntry();
    ~TerminfoEntry();
    TerminfoEntry(const TerminfoEntry&) = delete;
    TerminfoEntry& operator=(const TerminfoEntry&) = delete;

    const TerminalDescription& description() const { return description_; }

private:
    term* previous_ = nullptr;
    term* loaded_ = nullptr;
    TerminalDescription description_;
};

}  // namespace wup::platform
