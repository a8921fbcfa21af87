// The document store and its line index: building them, and the invariants every
// operation keeps.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "document/window_record.h"

namespace wup {

namespace platform {
class Machine;
}

// The document store of `record`: document_store_bytes bytes (empty if it has none yet).
std::span<std::uint8_t> document_text(platform::Machine& machine, const WindowRecord& record);

// A document as the editing primitives change it: the bytes of its store, and its record,
// whose line index describes them.
struct DocumentView {
    std::span<std::uint8_t> text;
    WindowRecord& record;
};
// The document of `record`, in the store the machine holds for it.
DocumentView document_view(platform::Machine& machine, WindowRecord& record);

// 40 lines of CR LF: line count 40, byte count 80. The store and the index (its
// line_index_entries entries) are cleared first.
void build_empty_document(std::span<std::uint8_t> text, WindowRecord& record);

// Builds the index of the `size` bytes just read into the store at offset 0, appends CR LF
// after them, and sets the line count and the byte count (size + 2).
// Both builders throw std::invalid_argument for a record without an index, a store too small
// for the result, or (here) more than max_loaded_bytes of text.
void build_index_from_text(std::span<std::uint8_t> text, std::uint32_t size, WindowRecord& record);
// The same for a file as the document start sequence reads it (`size` bytes, held with CR LF
// line ends): a last line without a line break of its own, or an empty file, first gets one,
// so that its text can be typed on and the empty last line follows it. The byte count is then
// up to size + 4.
void build_index_from_file(std::span<std::uint8_t> text, std::uint32_t size, LineEnds ends, WindowRecord& record);

// Bytes of a line's terminator: 2 for CR LF, 1 for a lone CR (a line read from a file),
// 0 for a line that has neither (a broken index).
std::uint16_t terminator_length(std::span<const std::uint8_t> text, const LineEntry& line);
// The characters of a line before its terminator.
std::uint16_t text_length(std::span<const std::uint8_t> text, const LineEntry& line);

// Nothing when the index and the text agree (offsets contiguous from 0, lengths adding up to
// the byte count, every line ended, the last one by CR LF); otherwise the first fault found.
std::optional<std::string> check_invariants(std::span<const std::uint8_t> text, const WindowRecord& record);

}  // namespace wup
