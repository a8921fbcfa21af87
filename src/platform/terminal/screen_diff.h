// Keeps the last frame sent to the terminal and finds the cells that changed since.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/video.h"

namespace wup::platform {

struct CellChange {
    std::uint8_t row = 0;
    std::uint8_t column = 0;
    CharacterCell cell;
    friend bool operator==(const CellChange&, const CellChange&) = default;
};

class ScreenDiff {
public:
    // The cells of `screen` that differ from the last frame, in screen order; the frame
    // then becomes the last one. After invalidate() every cell counts as changed.
    std::vector<CellChange> changes(std::span<const std::uint8_t, screen_bytes> screen);
    void invalidate() { valid_ = false; }

private:
    Video::ScreenMemory last_{};
    bool valid_ = false;
};

}  // namespace wup::platform
