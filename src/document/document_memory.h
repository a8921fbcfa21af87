// Where the documents live: four pages of expanded memory seen through the page frame, or
// a block of conventional memory; and the second document's block with the screen save area.
#pragma once

#include <cstdint>
#include <span>

#include "document/memory_state.h"
#include "document/window_record.h"

namespace wup {

namespace platform {
class Machine;
}

// Paragraphs of a conventional document store (document_store_bytes bytes).
constexpr std::uint16_t document_store_paragraphs = document_store_bytes / 16;
// The second document block and the screen save area inside it.
constexpr std::uint16_t second_block_paragraphs = 1312;
constexpr std::size_t screen_save_offset = 16500;

// At start-up: gives the active record `active` its store. On failure writes "Not enough
// memory to load", sets allocation failed and returns false.
bool set_up_first_document(platform::Machine& machine, MemoryState& memory, WindowRecord& active);
// At the first Alt+W: gives the right window record `right` its store and `index` (the second
// line index) and builds the empty document there; sets allocation failed and gives back what
// it got when it fails.
bool set_up_second_document(platform::Machine& machine, MemoryState& memory, WindowRecord& right, LineEntry* index);
// Before the active document changes: toggles the page mapping when both documents live in
// expanded memory.
void switch_page_maps(platform::Machine& machine, MemoryState& memory);
// Maps logical page k of `handle` at physical page k of the frame, as every document lives
// there; returns the manager's status.
std::uint8_t map_document_pages(platform::Machine& machine, std::uint16_t handle);
// The handle whose pages the frame shows while the editor runs.
std::uint16_t mapped_document_handle(const MemoryState& memory);
// At exit: expanded-memory handles first, then the conventional blocks.
void release_document_memory(platform::Machine& machine, MemoryState& memory);
// The expanded-memory half of the release (the common exit runs it when pages are held).
void release_expanded_memory(platform::Machine& machine, MemoryState& memory);
// The 4000-byte screen save area; empty while the second document does not exist.
std::span<std::uint8_t> screen_save_area(platform::Machine& machine, const MemoryState& memory);

}  // namespace wup
