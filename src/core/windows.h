// The edit window on the screen, and the split view's two windows: which record each window's
// document waits in, and the geometry the cursor and the redraw follow.
#pragma once

#include <cstdint>

#include "core/next.h"
#include "document/window_record.h"

namespace wup {

// Text rows 2 to 21; the single window and the left window of the split view start at
// column 1, the right window at column 41.
constexpr std::uint8_t first_text_row = 2;
constexpr std::uint8_t last_text_row = 21;
constexpr std::uint8_t text_rows = 20;
constexpr std::uint8_t full_window_first_column = 1;
constexpr std::uint8_t right_window_first_column = 41;
constexpr std::uint8_t split_window_width = 38;

// The split view's dividers: │ in these two columns of the text rows.
constexpr int left_divider_column = 39;
constexpr int right_divider_column = 40;
constexpr std::uint8_t divider_attribute = 0x01;

struct WindowGeometry {
    std::uint8_t first_cursor_column = 1;
    std::uint8_t last_cursor_column = 78;
    std::uint8_t window_text_width = 78;
    friend bool operator==(const WindowGeometry&, const WindowGeometry&) = default;
};

namespace geometry {
constexpr WindowGeometry single_window{1, 78, 78};
constexpr WindowGeometry left_window{1, 38, 38};
constexpr WindowGeometry right_window{41, 78, 38};
}  // namespace geometry

// The geometry of the window that has the cursor.
constexpr WindowGeometry geometry_for(bool split_view, bool right_active) {
    if (!split_view) return geometry::single_window;
    return right_active ? geometry::right_window : geometry::left_window;
}

struct Windows {
    // The two saved record slots beside the active one. With the split view off the right
    // record holds the other document and the left one is a scratch copy; with it on, each
    // holds its window's document while the other window is active.
    WindowRecord right_record;
    WindowRecord left_record;
    WindowGeometry geometry = geometry::single_window;
    bool split_view = false;
    bool right_active = false;  // never set while the split view is off
};

struct Editor;

// Alt+W: the split view on or off. The first time it sets up the second document, or shows
// the allocation error, which then comes back at every later Alt+W.
Next toggle_split_view(Editor& editor);
// Tab: in the split view the cursor goes to the other window, in the single window to the
// next tab stop.
Next tab_key(Editor& editor);
// Tab in the split view: the other window's document becomes the active one.
Next switch_windows(Editor& editor);
// Alt+S: with the split view off and a second document, the two documents change places in
// the single window; otherwise nothing happens.
Next exchange_documents(Editor& editor);

}  // namespace wup
