#include <array>
#include <string_view>

#include "core/editor.h"
#include "core/keys.h"
#include "dialogs/file_dialogs.h"

#include "core/screen_output.h"

namespace wup {

namespace {

constexpr std::uint8_t panel_attribute = 0x70;
constexpr std::uint8_t first_panel_row = 6;
constexpr std::uint8_t panel_column = 9;
constexpr std::size_t panel_width = 62;
constexpr std::size_t panel_rows = 13;

// The cell the cursor is parked on while the panel is up: the edit window's first text
// cell, so the box takes its background from the edit window's colour.
constexpr platform::CursorPosition parking_place{2, 1};

// A piece of the panel text, at a column of the panel (panel column 0 is screen column 9).
struct Piece {
    std::size_t row;
    std::size_t column;
    std::string_view text;
};

constexpr std::size_t left_column = 1;
constexpr std::size_t right_column = 37;

// 11h C4h C4h and C4h C4h 10h are arrows pointing left and right.
constexpr std::array pieces{
    Piece{0, 28, "KEYS"},
    Piece{1, left_column, "F1 - Save file"},
    Piece{1, right_column, "ALT+D - Date insert"},
    Piece{2, left_column, "F2 - Print file"},
    Piece{2, right_column, "ALT+F - Find text"},
    Piece{3, left_column, "F3 - Move left-margin \x11\xC4\xC4"},
    Piece{3, right_column, "ALT+L - Delete line"},
    Piece{4, left_column, "F4 - Move left-margin \xC4\xC4\x10"},
    Piece{4, right_column, "ALT+M - Mark block"},
    Piece{5, left_column, "F5 - Move right-margin \x11\xC4\xC4"},
    Piece{5, right_column, "ALT+P - Paste block"},
    Piece{6, left_column, "F6 - Move right-margin \xC4\xC4\x10"},
    Piece{6, right_column, "ALT+R - Reset"},
    Piece{7, left_column, "F7 - This display panel"},
    Piece{7, right_column, "ALT+S - Swap windows"},
    Piece{8, left_column, "F8 - Load file"},
    Piece{8, right_column, "ALT+T - Time insert"},
    Piece{9, left_column, "F9 - Shell to DOS"},
    Piece{9, right_column, "ALT+W - Create/exp window"},
    Piece{10, left_column, "F10  Hex Calculator"},
    Piece{10, right_column, "ALT+X - Exit"},
    Piece{11, left_column, "CTRL+HOME - Start of doc."},
    Piece{11, right_column, "CTRL+END - End of doc."},
    Piece{12, 20, "\xC4\xC4\xC4\xC4 Esc-Cancel \xC4\xC4\xC4\xC4"},
};

using PanelText = std::array<std::array<std::uint8_t, panel_width>, panel_rows>;

consteval PanelText build_panel_text() {
    PanelText text{};
    for (auto& row : text) row.fill(' ');
    for (const Piece& piece : pieces) {
        // A piece that ran past its row would not compile.
        if (piece.row >= panel_rows || piece.column + piece.text.size() > panel_width) throw "piece off the panel";
        for (std::size_t i = 0; i < piece.text.size(); ++i) {
            text[piece.row][piece.column + i] = static_cast<std::uint8_t>(piece.text[i]);
        }
    }
    return text;
}

constexpr PanelText panel_text = build_panel_text();

void wait_for_escape(Machine& machine) {
    while (read_key(machine).character != keys::escape_character) {
    }
}

void show_panel(Editor& editor) {
    open_box(editor, boxes::keys_panel);
    for (std::size_t row = 0; row < panel_rows; ++row) {
        write_text(editor, panel_text[row], panel_attribute, static_cast<std::uint8_t>(first_panel_row + row),
                   panel_column);
    }
    wait_for_escape(editor.machine);
    close_box(editor, boxes::keys_panel, editor.state.box_background);
}

}  // namespace

Next keys_panel(Editor& editor) {
    platform::Video& video = editor.machine.video();
    const platform::CursorPosition cursor = video.cursor_position();
    video.set_cursor_position(parking_place);
    show_panel(editor);
    video.set_cursor_position(cursor);
    return Next::redraw;
}

}  // namespace wup
