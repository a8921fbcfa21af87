// What the memory back-ends know about the two document stores and the screen save area.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace wup {

namespace ems_flag {
constexpr std::uint8_t manager_found = 0x01;
constexpr std::uint8_t status_good = 0x02;
constexpr std::uint8_t first_pages = 0x04;
constexpr std::uint8_t second_pages = 0x08;
constexpr std::uint8_t second_in_ems = 0x10;
constexpr std::uint8_t room_for_second = 0x20;
constexpr std::uint8_t second_mapped = 0x40;
constexpr std::uint8_t refused = 0x80;
}  // namespace ems_flag

constexpr std::size_t page_map_context_bytes = 124;

struct MemoryState {
    std::uint8_t ems_flags = 0;
    bool ems_in_use = false;
    std::uint16_t first_handle = 0;
    std::uint16_t second_handle = 0;
    std::uint16_t frame_segment = 0;
    std::array<std::uint8_t, page_map_context_bytes> first_context{};
    std::array<std::uint8_t, page_map_context_bytes> second_context{};
    std::uint16_t first_block = 0;   // conventional block of the first document's store, 0 = none
    std::uint16_t second_text_block = 0;  // conventional block of the second document's store
    std::uint16_t second_block = 0;  // the second document block (screen save area inside)
    bool second_present = false;
    bool allocation_failed = false;
};

}  // namespace wup
