// The help viewer's data while it runs: the open help file and the page read last.
#pragma once

#include <array>
#include <cstdint>

#include "platform/video.h"
#include "tools/help_file_format.h"

namespace wup {

struct HelpViewerState {
    std::uint16_t handle = 0;  // of the open help file
    std::uint16_t topic_first_page = 0;
    std::uint16_t topic_last_page = 0;
    std::array<std::uint8_t, help_file::page_bytes> page{};
    // As found when Ctrl+F1 was pressed, and given back when the viewer ends.
    platform::CursorPosition saved_cursor;
    platform::CursorShape saved_shape;
};

}  // namespace wup
