#include "tools/help_viewer.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "core/box_glyphs.h"
#include "core/editor.h"
#include "core/keys.h"
#include "core/screen_output.h"
#include "tools/help_file_format.h"
#include "tools/help_path.h"

namespace wup {

namespace {

using platform::CursorPosition;
using platform::CursorShape;

// Record r of a page shows on screen row r + 2, its bytes from column 1.
constexpr int first_page_row = 2;
constexpr int first_page_column = 1;

constexpr int screen_row_of_record(std::size_t record) { return first_page_row + static_cast<int>(record); }
constexpr int screen_column_of(std::size_t record_column) {
    return first_page_column + static_cast<int>(record_column);
}

constexpr int first_item_row = screen_row_of_record(help_file::first_item_record);
constexpr int last_item_row = first_item_row + static_cast<int>(help_file::item_count) - 1;
constexpr int key_screen_column = screen_column_of(help_file::key_column);
constexpr int bar_first_screen_column = screen_column_of(help_file::bar_first_column);
constexpr int bar_last_screen_column = screen_column_of(help_file::bar_last_column);

constexpr std::uint8_t bar_attribute = 0x67;     // light grey on brown
constexpr std::uint8_t text_attribute = 0x30;    // black on cyan
constexpr std::uint8_t double_line_attribute = 0x34;
constexpr std::uint8_t shade_attribute = 0x01;
constexpr std::uint8_t drawing_attribute = 0x0C;
constexpr std::uint8_t medium_shade = 0xB1;

// A thin line at the bottom of the cell while the help is up.
constexpr CursorShape help_cursor_shape{7, 7};
// Away from the text while a topic's pages are shown.
constexpr CursorPosition topic_cursor{0, 1};

constexpr std::string_view missing_message = "Can't find WUP.HLP file...";
constexpr std::uint8_t missing_message_row = 12;
constexpr std::uint8_t missing_message_column = 27;
constexpr std::uint8_t missing_message_attribute = 0x70;
constexpr std::uint8_t console_bell = 0x07;
// The box stays alone this many ticks (about 1.7 seconds).
constexpr std::uint16_t missing_pause_ticks = 30;

// Each character of a page shows in a colour of its own kind: double lines red on cyan,
// the medium shade blue on black, the other drawing characters light red on black, and
// the rest black on cyan.
constexpr std::uint8_t attribute_of(std::uint8_t character) {
    if (character == box_glyph::double_horizontal) return double_line_attribute;
    if (character == medium_shade) return shade_attribute;
    if (character > medium_shade) return drawing_attribute;
    return text_attribute;
}

std::optional<std::uint16_t> open_help_file(Editor& editor) {
    platform::DosFileSystem& dos = editor.machine.dos();
    // The current directory first; WUPHLP is read only when the file is not there.
    if (const auto here = dos.open(help_file::file_name, platform::access::read_only); here.ok()) return here.value;
    const auto path = help_path_in(editor.machine.psp().environment);
    if (!path) return std::nullopt;
    if (const auto there = dos.open(path->text(), platform::access::read_only); there.ok()) return there.value;
    return std::nullopt;
}

// The page at the file's present position. The buffer is blanked first, so that a page
// that lies wholly or partly past the file's end shows blank records, never an older page.
// Reading errors show the same way.
void read_page(Editor& editor) {
    HelpViewerState& help = editor.state.help;
    help.page.fill(' ');
    editor.machine.dos().read(help.handle, help.page);
}

void read_page_at(Editor& editor, std::size_t page) {
    editor.machine.dos().seek(editor.state.help.handle, help_file::page_offset(page));
    read_page(editor);
}

void show_page(Editor& editor) {
    const HelpViewerState& help = editor.state.help;
    platform::Video& video = editor.machine.video();
    for (std::size_t record = 0; record < help_file::records_per_page; ++record) {
        for (std::size_t column = 0; column < help_file::shown_bytes; ++column) {
            const std::uint8_t character = help.page[record * help_file::record_bytes + column];
            video.set_cell(screen_row_of_record(record), screen_column_of(column),
                           {character, attribute_of(character)});
        }
    }
}

void paint_bar(Editor& editor, int row, std::uint8_t attribute) {
    auto screen = editor.machine.video().memory();
    for (int column = bar_first_screen_column; column <= bar_last_screen_column; ++column) {
        screen[platform::cell_offset(row, column) + 1] = attribute;
    }
}

// The topic's pages, turned with PgUp and PgDn, until Esc.
void show_topic(Editor& editor, const help_file::Topic& topic) {
    HelpViewerState& help = editor.state.help;
    platform::Video& video = editor.machine.video();
    help.topic_first_page = topic.first_page;
    help.topic_last_page = topic.last_page;
    const CursorPosition menu_cursor = video.cursor_position();
    video.set_cursor_position(topic_cursor);
    std::uint16_t page = help.topic_first_page;
    read_page_at(editor, page);
    show_page(editor);
    for (;;) {
        const Key key = read_key(editor.machine);
        if (key.character == keys::escape_character) break;
        if (key.is(keys::page_down) && page < help.topic_last_page) {
            read_page_at(editor, ++page);
            show_page(editor);
        } else if (key.is(keys::page_up) && page > help.topic_first_page) {
            read_page_at(editor, --page);
            show_page(editor);
        }
    }
    video.set_cursor_position(menu_cursor);
}

const help_file::Topic* topic_of(std::uint8_t key) {
    const auto found = std::ranges::find(help_file::topics, static_cast<char>(key), &help_file::Topic::key);
    return found == help_file::topics.end() ? nullptr : &*found;
}

// The menu with its selection bar, until the eighth item is chosen.
void run_menu(Editor& editor) {
    platform::Video& video = editor.machine.video();
    video.set_cursor_position({first_item_row, key_screen_column});
    for (;;) {
        read_page(editor);
        show_page(editor);
        const int row = video.cursor_position().row;
        paint_bar(editor, row, bar_attribute);
        const help_file::Topic* chosen = nullptr;
        while (chosen == nullptr) {
            const Key key = read_key(editor.machine);
            const int bar_row = video.cursor_position().row;
            if (key.is(keys::down) || key.is(keys::up)) {
                paint_bar(editor, bar_row, text_attribute);
                int next = bar_row;
                if (key.is(keys::down) && bar_row < last_item_row) ++next;
                if (key.is(keys::up) && bar_row > first_item_row) --next;
                video.set_cursor_position({static_cast<std::uint8_t>(next), key_screen_column});
                paint_bar(editor, next, bar_attribute);
                continue;
            }
            if (key.character == keys::enter_character) {
                // The item's own key decides; one that names no topic leaves the help.
                chosen = topic_of(video.cell(bar_row, key_screen_column).character);
                if (chosen == nullptr) return;
                continue;
            }
            if (key.character == static_cast<std::uint8_t>(help_file::leave_key)) return;
            chosen = topic_of(key.character);
        }
        show_topic(editor, *chosen);
        editor.machine.dos().seek(editor.state.help.handle, help_file::page_offset(help_file::menu_page));
    }
}

void restore_cursor(Editor& editor) {
    const HelpViewerState& help = editor.state.help;
    platform::Video& video = editor.machine.video();
    video.set_cursor_shape(help.saved_shape);
    video.set_cursor_position(help.saved_cursor);
}

// The box stays on the screen until the caller restores or repaints it.
void show_missing_file(Editor& editor) {
    restore_cursor(editor);
    open_box(editor, boxes::help_missing);
    write_text(editor, missing_message, missing_message_attribute, missing_message_row, missing_message_column);
    Machine& machine = editor.machine;
    machine.console_char(console_bell);
    machine.wait_ticks(static_cast<std::uint16_t>(machine.ticks()), missing_pause_ticks);
}

}  // namespace

Next help_viewer(Editor& editor) {
    HelpViewerState& help = editor.state.help;
    platform::Video& video = editor.machine.video();
    help.saved_cursor = video.cursor_position();
    help.saved_shape = video.cursor_shape();
    video.set_cursor_shape(help_cursor_shape);
    const auto handle = open_help_file(editor);
    if (!handle) {
        show_missing_file(editor);
        return Next::redraw;
    }
    help.handle = *handle;
    run_menu(editor);
    editor.machine.dos().close(help.handle);
    restore_cursor(editor);
    return Next::redraw;
}

}  // namespace wup
