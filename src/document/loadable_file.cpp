#include "document/loadable_file.h"

#include <array>

namespace wup {

namespace {

constexpr std::uint8_t end_of_file = 0x1A;
constexpr std::uint8_t carriage_return = 0x0D;
constexpr std::uint8_t line_feed = 0x0A;

}  // namespace

bool fits_document(std::uint32_t size, std::span<const std::uint8_t> tail) {
    if (size <= max_file_bytes) return true;
    if (size > max_loaded_bytes || tail.empty() || tail.back() != end_of_file) return false;
    std::uint32_t mark = 1;
    if (tail.size() >= 3 && tail[tail.size() - 3] == carriage_return && tail[tail.size() - 2] == line_feed) mark = 3;
    return size - mark <= max_file_bytes;
}

FileCheck check_loadable(platform::DosFileSystem& dos, std::string_view name, std::uint32_t size) {
    if (size > max_loaded_bytes) return FileCheck::too_large;
    const auto handle = dos.open(name, platform::access::read_only_deny_write);
    if (!handle.ok()) return FileCheck::unreadable;
    std::array<std::uint8_t, 3> tail{};
    const std::uint32_t tail_start = size > tail.size() ? size - static_cast<std::uint32_t>(tail.size()) : 0;
    const auto moved = dos.seek(handle.value, tail_start);
    const auto read = moved.ok() ? dos.read(handle.value, tail) : platform::DosReply<std::size_t>{0, moved.error};
    dos.close(handle.value);
    if (!read.ok()) return FileCheck::unreadable;
    return fits_document(size, std::span(tail).first(read.value)) ? FileCheck::loadable : FileCheck::too_large;
}

}  // namespace wup
