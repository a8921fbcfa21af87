#include "platform/ems/expanded_memory.h"

#include <algorithm>
#include <numeric>

namespace wup::platform {

namespace {

// Programs reserve 124 bytes for a page map context without asking the manager its size.
constexpr std::size_t context_room_of_programs = 124;
static_assert(ExpandedMemory::context_bytes <= context_room_of_programs);

constexpr std::uint8_t unmapped_byte = 0xFF;
constexpr std::uint16_t no_handle = 0;

// A context is a check word, then per physical page its handle and logical page (handle 0:
// unmapped), all little-endian. The check word lets a context that the manager never filled
// (zeros, garbage) be told from a real one.
constexpr std::size_t check_bytes = 2;

std::uint16_t context_check(std::span<const std::uint8_t> mappings) {
    // Rotation keeps the seed's bits, so an all-zero context never carries a matching word.
    std::uint16_t check = 0x4E02;
    for (std::uint8_t byte : mappings) check = static_cast<std::uint16_t>(((check << 5) | (check >> 11)) ^ byte);
    return check;
}

void put_word(std::span<std::uint8_t> at, std::uint16_t word) {
    at[0] = static_cast<std::uint8_t>(word & 0xFF);
    at[1] = static_cast<std::uint8_t>(word >> 8);
}

std::uint16_t get_word(std::span<const std::uint8_t> at) { return static_cast<std::uint16_t>(at[0] | (at[1] << 8)); }

}  // namespace

ExpandedMemory::ExpandedMemory(std::uint16_t total_pages)
    : installed_(total_pages > 0), total_pages_(std::min(total_pages, max_pages)) {
    frame_.fill(unmapped_byte);
}

std::optional<std::uint8_t> ExpandedMemory::refusal(Function function) const {
    // Every function asks here first.
    if (observer_) observer_(function);
    if (!installed_) return ems_status::software_malfunction;
    const auto forced = forced_.find(function);
    if (forced != forced_.end()) return forced->second;
    return std::nullopt;
}

void ExpandedMemory::force_status(Function function, std::uint8_t status) {
    if (status == ems_status::ok) {
        forced_.erase(function);
    } else {
        forced_[function] = status;
    }
}

std::uint16_t ExpandedMemory::pages_in_use() const {
    return std::accumulate(handles_.begin(), handles_.end(), std::uint16_t{0}, [](std::uint16_t sum, const auto& entry) {
        return static_cast<std::uint16_t>(sum + entry.second.page_count);
    });
}

EmsReply<std::monostate> ExpandedMemory::get_status() {
    if (const auto refused = refusal(Function::get_status)) return {*refused, {}};
    return {};
}

EmsReply<std::uint16_t> ExpandedMemory::get_page_frame() {
    if (const auto refused = refusal(Function::get_page_frame)) return {*refused, 0};
    return {ems_status::ok, frame_segment};
}

EmsReply<EmsPageCounts> ExpandedMemory::get_page_counts() {
    if (const auto refused = refusal(Function::get_page_counts)) return {*refused, {}};
    return {ems_status::ok, {static_cast<std::uint16_t>(total_pages_ - pages_in_use()), total_pages_}};
}

EmsReply<std::uint16_t> ExpandedMemory::allocate(std::uint16_t pages) {
    if (const auto refused = refusal(Function::allocate)) return {*refused, 0};
    if (pages == 0) return {ems_status::zero_pages, 0};
    if (pages > total_pages_ - pages_in_use()) return {ems_status::not_enough_pages, 0};
    std::uint16_t handle = 1;
    while (handles_.contains(handle)) ++handle;
    if (handle > max_handles) return {ems_status::no_more_handles, 0};
    handles_.emplace(handle, Handle(pages));
    return {ems_status::ok, handle};
}

std::uint8_t ExpandedMemory::release(std::uint16_t handle) {
    if (const auto refused = refusal(Function::release)) return *refused;
    const auto released = handles_.find(handle);
    if (released == handles_.end()) return ems_status::invalid_handle;
    PageMap next = mapped_;
    for (auto& mapping : next) {
        if (mapping && mapping->handle == handle) mapping.reset();
    }
    remap(next);
    handles_.erase(released);
    return ems_status::ok;
}

std::uint8_t ExpandedMemory::save_page_map(std::uint16_t handle) {
    if (const auto refused = refusal(Function::save_page_map)) return *refused;
    const auto owner = handles_.find(handle);
    if (owner == handles_.end()) return ems_status::invalid_handle;
    if (owner->second.saved_map) return ems_status::map_already_saved;
    owner->second.saved_map = mapped_;
    return ems_status::ok;
}

std::uint8_t ExpandedMemory::restore_page_map(std::uint16_t handle) {
    if (const auto refused = refusal(Function::restore_page_map)) return *refused;
    const auto owner = handles_.find(handle);
    if (owner == handles_.end()) return ems_status::invalid_handle;
    if (!owner->second.saved_map) return ems_status::no_saved_map;
    PageMap next = *owner->second.saved_map;
    // Restoring frees the save area, so that the next save under this handle succeeds.
    owner->second.saved_map.reset();
    // A page whose handle was released after the save stays unmapped.
    for (auto& mapping : next) {
        if (mapping && !handles_.contains(mapping->handle)) mapping.reset();
    }
    remap(next);
    return ems_status::ok;
}

std::uint8_t ExpandedMemory::get_page_map(std::span<std::uint8_t> context) {
    if (const auto refused = refusal(Function::page_map_context)) return *refused;
    if (context.size() < context_bytes) return ems_status::invalid_context;
    write_context(context);
    return ems_status::ok;
}

std::uint8_t ExpandedMemory::get_and_set_page_map(std::span<std::uint8_t> save_into,
                                                  std::span<const std::uint8_t> set_from) {
    if (const auto refused = refusal(Function::page_map_context)) return *refused;
    if (save_into.size() < context_bytes) return ems_status::invalid_context;
    // Read before writing: the two contexts may be the same bytes. A context that cannot be
    // set leaves both the mapping and `save_into` as they were.
    const std::optional<PageMap> next = read_context(set_from);
    if (!next) return ems_status::invalid_context;
    write_context(save_into);
    remap(*next);
    return ems_status::ok;
}

std::uint8_t ExpandedMemory::map_pages(std::uint16_t handle, std::span<const EmsMapPair> pairs) {
    if (const auto refused = refusal(Function::map_pages)) return *refused;
    const auto owner = handles_.find(handle);
    if (owner == handles_.end()) return ems_status::invalid_handle;
    // Every pair is checked before any is mapped, so a refused call changes nothing.
    for (const EmsMapPair& pair : pairs) {
        if (pair.logical_page != unmap_page && pair.logical_page >= owner->second.page_count) {
            return ems_status::logical_page_out_of_range;
        }
        if (pair.physical_page >= physical_pages) return ems_status::physical_page_out_of_range;
    }
    PageMap next = mapped_;
    for (const EmsMapPair& pair : pairs) {
        auto& mapping = next[pair.physical_page];
        if (pair.logical_page == unmap_page) {
            mapping.reset();
        } else {
            mapping = Mapping{handle, pair.logical_page};
        }
    }
    remap(next);
    return ems_status::ok;
}

EmsReply<std::uint16_t> ExpandedMemory::get_mappable_physical_pages() {
    if (const auto refused = refusal(Function::mappable_pages)) return {*refused, 0};
    return {ems_status::ok, physical_pages};
}

void ExpandedMemory::remap(const PageMap& next) {
    // The frame is a copy of the mapped pages: what was written through it goes back to its
    // pages before other pages come in. A logical page mapped at two physical pages at once
    // has two copies here; the higher physical page's copy is the one kept.
    for (int physical = 0; physical < physical_pages; ++physical) {
        const auto& mapping = mapped_[physical];
        if (!mapping) continue;
        const auto page = handles_.at(mapping->handle).page(mapping->logical_page);
        const auto from = frame_.begin() + static_cast<std::ptrdiff_t>(physical * page_bytes);
        std::copy(from, from + static_cast<std::ptrdiff_t>(page_bytes), page.begin());
    }
    mapped_ = next;
    for (int physical = 0; physical < physical_pages; ++physical) {
        const auto into = frame_.begin() + static_cast<std::ptrdiff_t>(physical * page_bytes);
        const auto& mapping = mapped_[physical];
        if (mapping) {
            const auto page = handles_.at(mapping->handle).page(mapping->logical_page);
            std::copy(page.begin(), page.end(), into);
        } else {
            std::fill(into, into + static_cast<std::ptrdiff_t>(page_bytes), unmapped_byte);
        }
    }
}

void ExpandedMemory::write_context(std::span<std::uint8_t> context) const {
    const auto mappings = context.subspan(check_bytes, context_bytes - check_bytes);
    for (int physical = 0; physical < physical_pages; ++physical) {
        const auto& mapping = mapped_[physical];
        const auto entry = mappings.subspan(static_cast<std::size_t>(physical) * 4, 4);
        put_word(entry, mapping ? mapping->handle : no_handle);
        put_word(entry.subspan(2), mapping ? mapping->logical_page : 0);
    }
    put_word(context, context_check(mappings));
}

std::optional<ExpandedMemory::PageMap> ExpandedMemory::read_context(std::span<const std::uint8_t> context) const {
    if (context.size() < context_bytes) return std::nullopt;
    const auto mappings = context.subspan(check_bytes, context_bytes - check_bytes);
    if (get_word(context) != context_check(mappings)) return std::nullopt;
    PageMap map{};
    for (int physical = 0; physical < physical_pages; ++physical) {
        const auto entry = mappings.subspan(static_cast<std::size_t>(physical) * 4, 4);
        const std::uint16_t handle = get_word(entry);
        const std::uint16_t logical_page = get_word(entry.subspan(2));
        if (handle == no_handle) {
            if (logical_page != 0) return std::nullopt;
            continue;
        }
        // A context taken before its handle was released no longer names real pages.
        const auto owner = handles_.find(handle);
        if (owner == handles_.end() || logical_page >= owner->second.page_count) return std::nullopt;
        map[physical] = Mapping{handle, logical_page};
    }
    return map;
}

}  // namespace wup::platform
