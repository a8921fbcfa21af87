#include "document/window_record.h"

#include <algorithm>
#include <span>

#include "platform/text_bytes.h"

namespace wup {

std::string_view dos_path_of(const WindowRecord& record) {
    const std::size_t length = std::min<std::size_t>(record.name_length, record.file_name.size());
    return platform::as_text(std::span(record.file_name).first(length));
}

}  // namespace wup
