/*
 * Keeps a record's name in a fixed field with a separate length, cutting what does not fit.
 */
#include "document/window_record.h"

#include <algorithm>
#include <span>

#include "platform/text_bytes.h"

namespace wup {

std::string_view dos_path_of(const WindowRecord& record) {
    const std::size_t length = std::min<std::size_t>(record.name_length, record.file_name.size());
    return platform::as_text(std::span(record.file_name).first(length));
}

void give_name(WindowRecord& record, std::span<const std::uint8_t> name) {
    const std::span<const std::uint8_t> kept = name.first(std::min(name.size(), record.file_name.size()));
    // Clearing comes before the copy, so `name` must not view this same field; a shorter name
    // leaves no old bytes behind.
    record.file_name.fill(0);
    std::ranges::copy(kept, record.file_name.begin());
    record.name_length = static_cast<std::uint16_t>(kept.size());
}

}  // namespace wup
