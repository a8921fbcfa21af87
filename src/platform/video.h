// The colour text screen and the BIOS video services (interrupt 10h) that act on it.
// Both machines own one; the terminal machine shows its cells, the test machine lets
// tests read them.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace wup::platform {

constexpr int screen_rows = 25;
constexpr int screen_columns = 80;
constexpr std::size_t screen_bytes = screen_rows * screen_columns * 2;  // 4000

constexpr std::size_t cell_offset(int row, int column) {
    return static_cast<std::size_t>(row) * 160 + static_cast<std::size_t>(column) * 2;
}

struct CursorPosition {
    std::uint8_t row = 0;
    std::uint8_t column = 0;
    friend bool operator==(const CursorPosition&, const CursorPosition&) = default;
};

// BIOS cursor shape: start and end scan lines (bit 5 of the start line hides the cursor).
struct CursorShape {
    std::uint8_t start = 6;
    std::uint8_t end = 7;
    friend bool operator==(const CursorShape&, const CursorShape&) = default;
};

struct CharacterCell {
    std::uint8_t character = 0x20;
    std::uint8_t attribute = 0x07;
    friend bool operator==(const CharacterCell&, const CharacterCell&) = default;
};

// What BIOS video function 12h, subfunction 10h returns.
struct EgaInformation {
    std::uint8_t colour_mono = 0;  // BH: 0 = colour display, 1 = monochrome
    std::uint8_t memory = 3;       // BL: 3 = 256 KB
};

class Video {
public:
    using ScreenMemory = std::array<std::uint8_t, screen_bytes>;

    Video();

    // Screen memory at B800:0000, read and written directly.
    std::span<std::uint8_t, screen_bytes> memory() { return cells_; }
    std::span<const std::uint8_t, screen_bytes> memory() const { return cells_; }

    // Function 0Fh and 00h. Setting a mode clears the screen to blanks in attribute 07h
    // and puts the cursor at the top left.
    std::uint8_t mode() const { return mode_; }
    void set_mode(std::uint8_t mode);

    // Function 12h, subfunction 10h.
    EgaInformation ega_information() const { return ega_; }
    void set_colour_display(bool colour) { ega_.colour_mono = colour ? 0 : 1; }

    // Functions 02h and 03h (page 0). Positions outside the screen are kept as given,
    // as the BIOS does; the terminal simply does not show such a cursor.
    void set_cursor_position(CursorPosition position) { cursor_ = position; }
    CursorPosition cursor_position() const { return cursor_; }

    // Functions 01h and 03h.
    void set_cursor_shape(CursorShape shape) { shape_ = shape; }
    CursorShape cursor_shape() const { return shape_; }

    // Function 06h: scroll the rectangle up by `lines` rows, filling the freed rows with
    // blanks in `attribute`; 0 lines blanks the whole rectangle. Rows and columns are
    // clipped to the screen; a rectangle whose corners are reversed changes nothing.
    void scroll_up(std::uint8_t lines, std::uint8_t attribute, int top, int left, int bottom, int right);

    // Functions 08h and 09h, at the cursor on page 0. Writing repeats the cell `count`
    // times along the row and on into the next rows, and never past the end of the screen.
    CharacterCell read_cell_at_cursor() const;
    void write_cell_at_cursor(CharacterCell cell, std::uint16_t count = 1);

    // Helpers for the code that reads the screen (and for tests).
    CharacterCell cell(int row, int column) const;
    void set_cell(int row, int column, CharacterCell cell);

private:
    ScreenMemory cells_{};
    std::uint8_t mode_ = 3;
    EgaInformation ega_{};
    CursorPosition cursor_{};
    CursorShape shape_{};
};

}  // namespace wup::platform
