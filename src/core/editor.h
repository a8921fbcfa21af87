// The editor's state for one run: the data area that every operation works on, and the
// machine it runs on. One Editor is made per run and handed to every operation, so tests
// can run many editors side by side.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/ems/expanded_memory.h"
#include "platform/machine.h"
#include "platform/memory/zeroed_array.h"

namespace wup {

using platform::Keystroke;
using platform::Machine;

// Where every operation goes back to in the main loop.
enum class Next {
    redraw,          // redraw the edit window, then read the next key
    key_entry,       // read the next key without redrawing
    start_document,  // run the document start sequence (it ends at the redraw)
};

// --- Configuration, set once by the command line.
struct Configuration {
    std::uint16_t page_length = 60;
    std::uint8_t screen_colour = 0x07;
    std::uint8_t start_video_mode = 3;
};

// --- The document: line index and window record.
struct LineEntry {
    std::uint16_t offset = 0;
    std::uint16_t length = 0;  // bytes of the line, its terminator included
    friend bool operator==(const LineEntry&, const LineEntry&) = default;
};

// A document store has room for this many bytes; the edit size limit keeps the text below it.
constexpr std::size_t document_store_bytes = 65536;
constexpr std::size_t max_file_bytes = 64000;
// A file may be longer by the end mark a save writes after the text: CR, LF, 1Ah.
constexpr std::size_t max_loaded_bytes = max_file_bytes + 3;
// Every line takes at least one byte, so this many entries hold every line a store can have.
constexpr std::size_t line_index_entries = document_store_bytes + 1;
constexpr std::size_t file_name_bytes = 50;

struct WindowRecord {
    std::array<std::uint8_t, file_name_bytes> file_name{};
    std::uint16_t scroll_column = 0;
    std::uint16_t top_line = 0;
    std::uint32_t byte_count = 0;
    std::uint16_t current_line = 0;
    std::uint16_t line_count = 0;
    std::uint16_t name_length = 0;
    std::uint8_t cursor_row = 0;
    std::uint8_t cursor_column = 0;
    std::uint16_t text_segment = 0;  // the document store: segment:0000
    LineEntry* index = nullptr;      // the line index
    // The host file the document was loaded from or last saved to; empty for a new one.
    platform::HostFile host_file;
};

// --- Memory back-ends.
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

// --- The edit window on the screen: text rows 2 to 21; the single window and the left
// window of the split view start at column 1, the right window at column 41.
constexpr std::uint8_t first_text_row = 2;
constexpr std::uint8_t last_text_row = 21;
constexpr std::uint8_t text_rows = 20;
constexpr std::uint8_t full_window_first_column = 1;
constexpr std::uint8_t right_window_first_column = 41;
constexpr std::uint8_t split_window_width = 38;

// --- Window geometry and the split view.
struct WindowGeometry {
    std::uint8_t first_cursor_column = 1;
    std::uint8_t last_cursor_column = 78;
    std::uint8_t window_text_width = 78;
};

// --- Injected text: simulated keystrokes taken before the keyboard.
struct Injection {
    bool active = false;
    std::uint16_t position = 0;
};

// --- Number conversion fields shared by the redraw, the status line and the calculator.
struct NumberFields {
    std::array<std::uint8_t, 8> number_text{};
    std::int32_t number_value = 0;
    std::array<std::uint8_t, 10> decimal_text{};
    std::uint16_t decimal_length = 0;
    bool two_digit = false;
};

struct EditorState {
    EditorState();

    Configuration config;
    // The active window record and the two saved slots.
    WindowRecord active;
    WindowRecord right_window;
    WindowRecord left_window;
    // The two line indexes; the records point into them. Entries no document has reached
    // yet stay zero pages of the system.
    platform::ZeroedArray<LineEntry> first_index;
    platform::ZeroedArray<LineEntry> second_index;

    // New-document names, with the default drive letter put in at start-up.
    std::array<std::uint8_t, 6> new_name{'c', ':', '\\', 'n', 'e', 'w'};
    std::array<std::uint8_t, 7> new_name_2{'c', ':', '\\', 'n', 'e', 'w', '2'};
    std::array<std::uint8_t, 20> option_text{};
    bool new_document = false;

    MemoryState memory;
    WindowGeometry geometry;
    bool split_view = false;
    bool right_active = false;

    std::uint16_t left_margin = 1;
    std::uint16_t right_margin = 75;
    bool insert_mode = true;
    bool modified = false;
    bool redraw_only = false;

    Injection paste;
    std::uint8_t paste_column = 0;
    Injection time_injection;
    Injection date_injection;
    std::array<std::uint8_t, 8> time_text{};
    std::array<std::uint8_t, 8> date_text{};
    std::array<std::uint8_t, 1600> block_buffer{};
    std::uint16_t block_length = 0;

    NumberFields numbers;
    std::uint8_t box_background = 0;
};

// The right window of the split view has the cursor.
inline bool in_right_window(const EditorState& state) { return state.split_view && state.right_active; }
// Where a document starts in the active window: column 1, or 41 in the right window.
inline std::uint8_t window_first_column(const EditorState& state) {
    return in_right_window(state) ? right_window_first_column : full_window_first_column;
}

struct Editor {
    explicit Editor(Machine& m) : machine(m) {}
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;

    Machine& machine;
    EditorState state;
};

}  // namespace wup
