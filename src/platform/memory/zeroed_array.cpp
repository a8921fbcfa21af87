#include "platform/memory/zeroed_array.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace wup::platform {

namespace {
constexpr std::size_t page_bytes = 4096;

// No early exit, so that the compiler can read a page in wide words.
bool all_zero(const std::byte* bytes, std::size_t length) {
    std::uint64_t seen = 0;
    std::size_t i = 0;
    for (; i + sizeof seen <= length; i += sizeof seen) {
        std::uint64_t word;
        std::memcpy(&word, bytes + i, sizeof word);
        seen |= word;
    }
    for (; i < length; ++i) seen |= static_cast<std::uint64_t>(bytes[i]);
    return seen == 0;
}
}  // namespace

void clear_keeping_zero_pages(std::span<std::byte> bytes) {
    // Stretches end on page boundaries of the address space, so a page is read whole.
    std::byte* at = bytes.data();
    std::byte* const end = at + bytes.size();
    while (at < end) {
        const auto address = reinterpret_cast<std::uintptr_t>(at);
        const std::size_t to_page_end = page_bytes - address % page_bytes;
        const std::size_t length = std::min<std::size_t>(to_page_end, static_cast<std::size_t>(end - at));
        if (!all_zero(at, length)) std::memset(at, 0, length);
        at += length;
    }
}

}  // namespace wup::platform
