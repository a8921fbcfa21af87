// The histories of the two documents, and the step being made from the keys.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "document/change_history.h"
#include "document/window_record.h"

namespace wup {

// What the keys of one step have in common.
enum class StepKind : std::uint8_t {
    single,    // one key
    typing,    // characters typed one after another at the places they fill
    injected,  // a paste, a time or a date, from its key to its last injected byte
};

struct OpenStep {
    StepKind kind = StepKind::single;
    const LineEntry* document = nullptr;  // the index of the document the step changes
    ViewPlace before;
    ViewPlace last;  // where the cursor stood after the step's last key
    std::uint32_t last_tick = 0;
    // The document as it was before the key, in case the key puts another one in the window.
    std::optional<WindowRecord> record_before;
};

struct UndoState {
    // The first document's history, and the second's: each travels with its document.
    std::array<ChangeHistory, 2> histories;
    std::optional<OpenStep> open;
};

}  // namespace wup
