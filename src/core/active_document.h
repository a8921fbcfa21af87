// The text of the document in the active window, as a save or a print job takes it.
#pragma once

#include <cstdint>
#include <span>

namespace wup {

struct Editor;

// The active window's document as far as its byte count reaches (never past its store).
std::span<const std::uint8_t> active_document(Editor& editor);

}  // namespace wup
