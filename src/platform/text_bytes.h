// Text and bytes are the same code page 437 bytes seen two ways: names and messages are
// handled as text, while the screen, the files and the document hold bytes.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace wup::platform {

inline std::string_view as_text(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

inline std::span<const std::uint8_t> as_bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace wup::platform
