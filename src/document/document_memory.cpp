#include "document/document_memory.h"

#include "document/line_index.h"
#include "platform/machine.h"

namespace wup {

namespace {

using platform::EmsMapPair;
using platform::Machine;
using platform::ExpandedMemory;
namespace ems_status = platform::ems_status;

constexpr std::array<std::uint8_t, 8> manager_device_name{'E', 'M', 'M', 'X', 'X', 'X', 'X', '0'};
constexpr std::uint16_t device_name_offset = 10;
constexpr std::uint16_t document_pages = 4;
// Free pages at start-up that leave room for the second document's four as well.
constexpr std::uint16_t pages_for_both_documents = 2 * document_pages;
constexpr int release_attempts = 50;
// Logical page k of a document's handle shows at physical page k, so the document's bytes
// lie contiguous from offset 0 of the page frame.
constexpr std::array<EmsMapPair, document_pages> document_mapping{{{0, 0}, {1, 1}, {2, 2}, {3, 3}}};

void clear_flags(MemoryState& memory, std::uint8_t flags) {
    memory.ems_flags = static_cast<std::uint8_t>(memory.ems_flags & ~flags);
}

// Whatever stood in the flags before is dropped: only what this finds counts.
void detect_manager(Machine& machine, MemoryState& memory) {
    memory.ems_flags = 0;
    const platform::FarPointer vector = machine.interrupt_vector(Machine::ems_interrupt);
    for (std::size_t i = 0; i < manager_device_name.size(); ++i) {
        const auto offset = static_cast<std::uint16_t>(device_name_offset + i);
        if (machine.peek({vector.segment, offset}) != manager_device_name[i]) {
            memory.ems_flags |= ems_flag::refused;
            return;
        }
    }
    memory.ems_flags |= ems_flag::manager_found;
}

// A handle that the manager still refuses to release after the last attempt is abandoned.
void release_handle(ExpandedMemory& ems, std::uint16_t handle) {
    for (int attempt = 0; attempt < release_attempts; ++attempt) {
        if (ems.release(handle) == ems_status::ok) return;
    }
}

// Puts one document's pages into the frame and records which one is there. The saved
// contexts are the normal way; should the manager refuse them, the handle's pages are
// mapped afresh, so that the text under the active record is never the other document's.
bool show_document_pages(Machine& machine, MemoryState& memory, bool second) {
    ExpandedMemory& ems = machine.ems();
    std::uint8_t status = second ? ems.get_and_set_page_map(memory.first_context, memory.second_context)
                                 : ems.get_and_set_page_map(memory.second_context, memory.first_context);
    if (status != ems_status::ok) {
        status = map_document_pages(machine, second ? memory.second_handle : memory.first_handle);
    }
    if (status != ems_status::ok) return false;
    if (second) {
        memory.ems_flags |= ems_flag::second_mapped;
    } else {
        clear_flags(memory, ems_flag::second_mapped);
    }
    return true;
}

// The expanded-memory path of the first document's set-up; false sends it to conventional
// memory, with the flags saying how far the manager got.
bool give_first_document_pages(Machine& machine, MemoryState& memory, WindowRecord& active) {
    detect_manager(machine, memory);
    if (!(memory.ems_flags & ems_flag::manager_found) || (memory.ems_flags & ems_flag::refused)) return false;

    ExpandedMemory& ems = machine.ems();
    if (!ems.get_status().ok()) return false;
    memory.ems_flags |= ems_flag::status_good;
    const auto frame = ems.get_page_frame();
    if (!frame.ok()) return false;
    memory.frame_segment = frame.value;
    const auto mappable = ems.get_mappable_physical_pages();
    if (!mappable.ok() || mappable.value < document_pages) return false;
    const auto counts = ems.get_page_counts();
    if (!counts.ok() || counts.value.unallocated < document_pages) return false;
    memory.ems_flags |= ems_flag::first_pages;
    if (counts.value.unallocated >= pages_for_both_documents) memory.ems_flags |= ems_flag::room_for_second;

    const auto handle = ems.allocate(document_pages);
    if (!handle.ok()) {
        clear_flags(memory, ems_flag::first_pages | ems_flag::room_for_second);
        return false;
    }
    memory.first_handle = handle.value;
    if (map_document_pages(machine, memory.first_handle) != ems_status::ok) {
        // Pages that cannot be seen through the frame cannot hold the document.
        release_handle(ems, memory.first_handle);
        clear_flags(memory, ems_flag::first_pages | ems_flag::room_for_second);
        return false;
    }
    if (ems.get_page_map(memory.first_context) != ems_status::ok) {
        // Without the first document's context the mapping could not be switched back to
        // it, so the second document will not share the frame.
        clear_flags(memory, ems_flag::room_for_second);
    }
    active.text_segment = memory.frame_segment;
    memory.ems_in_use = true;
    return true;
}

// The expanded-memory path of the second document's set-up. On success the second
// document's pages fill the frame; on failure the first document's pages do.
bool give_second_document_pages(Machine& machine, MemoryState& memory, WindowRecord& right) {
    if ((memory.ems_flags & ems_flag::refused) || !(memory.ems_flags & ems_flag::room_for_second)) return false;
    constexpr std::uint8_t second_flags =
        ems_flag::second_pages | ems_flag::second_in_ems | ems_flag::room_for_second | ems_flag::second_mapped;

    ExpandedMemory& ems = machine.ems();
    const auto handle = ems.allocate(document_pages);
    if (!handle.ok()) {
        clear_flags(memory, second_flags);
        return false;
    }
    memory.second_handle = handle.value;
    memory.ems_flags |= ems_flag::second_pages | ems_flag::second_in_ems;
    if (map_document_pages(machine, memory.second_handle) != ems_status::ok) {
        // The frame still shows the first document, which the empty document must not overwrite.
        release_handle(ems, memory.second_handle);
        clear_flags(memory, second_flags);
        return false;
    }
    memory.ems_flags |= ems_flag::second_mapped;
    if (ems.get_page_map(memory.second_context) != ems_status::ok) {
        release_handle(ems, memory.second_handle);
        show_document_pages(machine, memory, false);
        clear_flags(memory, second_flags);
        return false;
    }
    right.text_segment = memory.frame_segment;
    return true;
}

void free_block(platform::ConventionalMemory& conventional, std::uint16_t& segment) {
    if (segment == 0) return;
    conventional.free(segment);
    segment = 0;
}

}  // namespace

bool set_up_first_document(Machine& machine, MemoryState& memory, WindowRecord& active) {
    if (memory.first_block != 0 || (memory.ems_flags & ems_flag::first_pages)) return true;  // runs once
    if (!(memory.ems_flags & ems_flag::refused) && give_first_document_pages(machine, memory, active)) return true;

    const auto block = machine.conventional_memory().allocate(document_store_paragraphs);
    if (!block.ok()) {
        machine.console_write("Not enough memory to load");
        memory.allocation_failed = true;
        return false;
    }
    memory.first_block = block.value;
    active.text_segment = block.value;
    return true;
}

bool set_up_second_document(Machine& machine, MemoryState& memory, WindowRecord& right, LineEntry* index) {
    if (memory.second_block != 0) return true;  // runs once: the storage stays until the exit
    platform::ConventionalMemory& conventional = machine.conventional_memory();

    const bool in_pages = give_second_document_pages(machine, memory, right);
    if (!in_pages) {
        const auto block = conventional.allocate(document_store_paragraphs);
        if (!block.ok()) {
            memory.allocation_failed = true;
            return false;
        }
        memory.second_text_block = block.value;
        right.text_segment = block.value;
    }

    const auto block = conventional.allocate(second_block_paragraphs);
    if (!block.ok()) {
        if (in_pages) {
            release_handle(machine.ems(), memory.second_handle);
            clear_flags(memory, ems_flag::second_pages | ems_flag::second_in_ems);
            show_document_pages(machine, memory, false);
        } else {
            free_block(conventional, memory.second_text_block);
        }
        right.text_segment = 0;
        memory.allocation_failed = true;
        return false;
    }
    memory.second_block = block.value;
    right.index = index;

    build_empty_document(document_text(machine, right), right);
    if (in_pages) show_document_pages(machine, memory, false);
    return true;
}

void switch_page_maps(Machine& machine, MemoryState& memory) {
    if (!(memory.ems_flags & ems_flag::second_in_ems) || !memory.ems_in_use) return;
    // When the manager refuses both ways of mapping, 40h keeps naming the pages that are
    // really in the frame.
    show_document_pages(machine, memory, !(memory.ems_flags & ems_flag::second_mapped));
}

void release_expanded_memory(Machine& machine, MemoryState& memory) {
    if (!memory.ems_in_use) return;
    ExpandedMemory& ems = machine.ems();
    if (memory.ems_flags & ems_flag::first_pages) {
        release_handle(ems, memory.first_handle);
        clear_flags(memory, ems_flag::first_pages);
    }
    if (memory.ems_flags & ems_flag::second_pages) {
        release_handle(ems, memory.second_handle);
        clear_flags(memory, ems_flag::second_pages);
    }
}

void release_document_memory(Machine& machine, MemoryState& memory) {
    release_expanded_memory(machine, memory);
    platform::ConventionalMemory& conventional = machine.conventional_memory();
    free_block(conventional, memory.first_block);
    free_block(conventional, memory.second_text_block);
    free_block(conventional, memory.second_block);
}

std::span<std::uint8_t> screen_save_area(Machine& machine, const MemoryState& memory) {
    if (!memory.second_present || memory.second_block == 0) return {};
    const std::span<std::uint8_t> block =
        machine.memory_at(memory.second_block, std::size_t{second_block_paragraphs} * platform::paragraph_bytes);
    if (block.size() < screen_save_offset + platform::screen_bytes) return {};
    return block.subspan(screen_save_offset, platform::screen_bytes);
}

std::uint8_t map_document_pages(Machine& machine, std::uint16_t handle) {
    return machine.ems().map_pages(handle, document_mapping);
}

std::uint16_t mapped_document_handle(const MemoryState& memory) {
    return (memory.ems_flags & ems_flag::second_mapped) ? memory.second_handle : memory.first_handle;
}

}  // namespace wup
