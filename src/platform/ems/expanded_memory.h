// A LIM EMS 4.0 expanded-memory manager (interrupt 67h) with the functions the editor uses.
// Pages are 16 KB; the page frame shows four of them at a time. Mapping is real: the frame
// holds the bytes of the logical pages mapped into it, and what is written through the frame
// lands in those pages.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <utility>
#include <variant>
#include <vector>

#include "platform/memory/zeroed_array.h"

namespace wup::platform {

// Status codes returned in AH.
namespace ems_status {
constexpr std::uint8_t ok = 0x00;
constexpr std::uint8_t software_malfunction = 0x80;
constexpr std::uint8_t invalid_handle = 0x83;
constexpr std::uint8_t undefined_function = 0x84;
constexpr std::uint8_t no_more_handles = 0x85;
constexpr std::uint8_t not_enough_pages = 0x88;
constexpr std::uint8_t zero_pages = 0x89;
constexpr std::uint8_t logical_page_out_of_range = 0x8A;
constexpr std::uint8_t physical_page_out_of_range = 0x8B;
constexpr std::uint8_t map_already_saved = 0x8D;
constexpr std::uint8_t no_saved_map = 0x8E;
constexpr std::uint8_t invalid_subfunction = 0x8F;
constexpr std::uint8_t invalid_context = 0xA3;
}  // namespace ems_status

template <class T>
struct EmsReply {
    std::uint8_t status = ems_status::ok;
    T value{};
    bool ok() const { return status == ems_status::ok; }
};

struct EmsPageCounts {
    std::uint16_t unallocated = 0;
    std::uint16_t total = 0;
};

// One (logical page, physical page) pair of function 50h.
struct EmsMapPair {
    std::uint16_t logical_page = 0;
    std::uint16_t physical_page = 0;
};

class ExpandedMemory {
public:
    static constexpr std::uint16_t frame_segment = 0xE000;
    static constexpr std::size_t page_bytes = 16384;
    static constexpr int physical_pages = 4;
    static constexpr std::size_t frame_bytes = page_bytes * physical_pages;
    // Bytes a page map context needs (function 4Eh, subfunction 03h would report it).
    static constexpr std::size_t context_bytes = 2 + physical_pages * 4;
    static constexpr std::uint16_t max_pages = 2048;  // 32 MB
    // Handles 1 to 254 are given out; handle 0 belongs to the operating system.
    static constexpr std::size_t max_handles = 254;
    // Function 50h: a logical page of FFFFh unmaps the physical page.
    static constexpr std::uint16_t unmap_page = 0xFFFF;

    // The functions that tests can make fail with a chosen status.
    enum class Function : std::uint8_t {
        get_status = 0x40,
        get_page_frame = 0x41,
        get_page_counts = 0x42,
        allocate = 0x43,
        release = 0x45,
        save_page_map = 0x47,
        restore_page_map = 0x48,
        page_map_context = 0x4E,
        map_pages = 0x50,
        mappable_pages = 0x58,
    };

    // A manager with `total_pages` pages (clamped to max_pages). A manager with 0 pages is
    // not installed: every function then answers software_malfunction.
    explicit ExpandedMemory(std::uint16_t total_pages);

    bool installed() const { return installed_; }

    EmsReply<std::monostate> get_status();                              // 40h
    EmsReply<std::uint16_t> get_page_frame();                           // 41h
    EmsReply<EmsPageCounts> get_page_counts();                          // 42h
    EmsReply<std::uint16_t> allocate(std::uint16_t pages);              // 43h: the handle
    std::uint8_t release(std::uint16_t handle);                         // 45h
    std::uint8_t save_page_map(std::uint16_t handle);                   // 47h
    std::uint8_t restore_page_map(std::uint16_t handle);                // 48h
    std::uint8_t get_page_map(std::span<std::uint8_t> context);         // 4Eh/00h
    std::uint8_t get_and_set_page_map(std::span<std::uint8_t> save_into,
                                      std::span<const std::uint8_t> set_from);  // 4Eh/02h
    std::uint8_t map_pages(std::uint16_t handle, std::span<const EmsMapPair> pairs);  // 50h/00h
    EmsReply<std::uint16_t> get_mappable_physical_pages();              // 58h/01h

    // The page frame at frame_segment:0000, 64 KB. An unmapped physical page holds FFh
    // bytes, and what is written there reaches no logical page.
    std::span<std::uint8_t, frame_bytes> frame() { return frame_; }

    // Test aids: make every later call of `function` answer `status` (ok clears it); have
    // `observer` told of every call as it starts (an empty function stops it).
    void force_status(Function function, std::uint8_t status);
    void observe_calls(std::function<void(Function)> observer) { observer_ = std::move(observer); }
    std::size_t handles_in_use() const { return handles_.size(); }
    std::uint16_t pages_in_use() const;

private:
    struct Mapping {
        std::uint16_t handle = 0;
        std::uint16_t logical_page = 0;
    };
    // What each physical page of the frame shows; nothing for an unmapped one.
    using PageMap = std::array<std::optional<Mapping>, physical_pages>;
    struct Handle {
        // A new handle's pages are zero pages of the system until they are written.
        explicit Handle(std::uint16_t pages) : bytes(std::size_t{pages} * page_bytes), page_count(pages) {}
        std::span<std::uint8_t, page_bytes> page(std::uint16_t logical_page) {
            return std::span<std::uint8_t, page_bytes>(bytes.data() + std::size_t{logical_page} * page_bytes, page_bytes);
        }
        ZeroedArray<std::uint8_t> bytes;
        std::uint16_t page_count;
        std::optional<PageMap> saved_map;
    };

    std::optional<std::uint8_t> refusal(Function function) const;
    void remap(const PageMap& next);
    void write_context(std::span<std::uint8_t> context) const;
    std::optional<PageMap> read_context(std::span<const std::uint8_t> context) const;

    bool installed_;
    std::uint16_t total_pages_;
    std::map<std::uint16_t, Handle> handles_;
    PageMap mapped_{};
    std::array<std::uint8_t, frame_bytes> frame_{};
    std::map<Function, std::uint8_t> forced_;
    std::function<void(Function)> observer_;
};

}  // namespace wup::platform
