// The dialogs over the split view: the window that is not active is never drawn again by the
// redraw, so whatever a dialog covers of it must come back from the screen save.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/editing_session.h"
#include "platform/printer_device.h"
#include "support/host_files.h"
#include "support/screen_copy.h"

namespace wup {
namespace {

using platform::CursorPosition;
using test_support::EditingSession;
using test_support::frame_naming;
using test_support::screen_of;
using test_support::window_row_of;
namespace keys = platform::keys;

// The split view with text of their own in both windows, several rows of each; the cursor
// stands inside the text of the window that `right` names.
struct SplitSession : EditingSession {
    explicit SplitSession(bool right) {
        press(keys::alt('w'));
        type("left window");
        press(keys::tab);
        for (const char* line : {"right 1", "right 2", "right 3", "right 4"}) {
            type(line);
            press(keys::enter);
        }
        if (!right) press(keys::tab);
        move_to(3, right ? 45 : 6);
    }
};

// Screen rows `first` to `last`, cells and attributes.
std::vector<std::uint8_t> rows_of(const platform::Video::ScreenMemory& screen, int first, int last) {
    return {screen.begin() + static_cast<std::ptrdiff_t>(platform::cell_offset(first, 0)),
            screen.begin() + static_cast<std::ptrdiff_t>(platform::cell_offset(last + 1, 0))};
}

struct DialogCase {
    const char* behaviour;
    std::vector<Keystroke> keys;
    // The cursor goes back where it stood: the ruler's mark and the line number stay too.
    bool cursor_kept;
    std::function<void(platform::TestMachine&)> prepare = {};
};

TEST(SplitViewDialogs, every_dialog_gives_both_windows_back_as_they_were) {
    const DialogCase cases[] = {
        {"F1, cancelled", {keys::f(1), keys::escape}, true},
        {"F7, the keys panel", {keys::f(7), keys::escape}, true},
        {"F8, cancelled", {keys::f(8), keys::escape}, false},
        {"F2, the printer error", {keys::f(2)}, true,
         [](platform::TestMachine& m) { m.set_printer_status(platform::printer_status::error); }},
        {"F9, a shell that writes all over the screen", {keys::f(9)}, false,
         [](platform::TestMachine& m) {
             m.on_execute([&m](const platform::RecordedLaunch&) {
                 for (int row = 0; row < platform::screen_rows; ++row) {
                     for (int column = 0; column < platform::screen_columns; ++column) m.video().set_cell(row, column, {'Z', 0x4F});
                 }
                 return platform::DosError::none;
             });
         }},
        {"Alt+X, cancelled", {keys::alt('x'), keys::escape}, true},
    };
    for (const bool right : {false, true}) {
        for (const DialogCase& c : cases) {
            SCOPED_TRACE(c.behaviour);
            SCOPED_TRACE(right ? "right window" : "left window");
            SplitSession s(right);
            if (c.prepare) c.prepare(s.machine);
            const platform::Video::ScreenMemory before = screen_of(s.machine);
            const CursorPosition cursor = s.cursor();
            const std::size_t tones = s.machine.tones().size();

            for (Keystroke key : c.keys) s.machine.press(key);
            s.run();
            ASSERT_EQ(s.exit_code(), std::nullopt);
            ASSERT_EQ(s.machine.keys_left(), 0u);
            if (c.keys.front() == keys::f(2)) {
                EXPECT_EQ(s.machine.tones().size(), tones + 3) << "the printer error";
            }

            const platform::Video::ScreenMemory after = screen_of(s.machine);
            if (c.cursor_kept) {
                EXPECT_EQ(s.cursor(), cursor);
                EXPECT_TRUE(after == before);
            } else {
                // The dialog leaves the cursor in the window's first cell.
                EXPECT_EQ(s.cursor(), (CursorPosition{2, static_cast<std::uint8_t>(right ? 41 : 1)}));
                EXPECT_EQ(rows_of(after, 2, 23), rows_of(before, 2, 23));
            }
            EXPECT_EQ(s.left_window_row(2), "left windowthe first line of ONE.TXT, ");
            EXPECT_EQ(s.right_window_row(5), window_row_of("right 4"));
        }
    }
}

// The bytes of the file the save wrote, whatever the case of its host name.
std::string file_bytes(const EditingSession& s, std::string_view dos_name) {
    const auto same = [](std::string a, std::string_view b) {
        return std::ranges::equal(a, b, [](char x, char y) { return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y)); });
    };
    for (const auto& entry : std::filesystem::directory_iterator(s.drive.path())) {
        if (!same(entry.path().filename().string(), dos_name)) continue;
        return test_support::read_host_file(entry.path()).value_or("");
    }
    return "<no file>";
}

// The save dialog's field: its starting text erased (the field only overwrites), a new name typed.
void save_under(EditingSession& s, std::string_view old_name, std::string_view new_name) {
    s.machine.press(keys::f(1));
    for (std::size_t i = 0; i < old_name.size(); ++i) s.machine.press(keys::right);
    for (std::size_t i = 0; i < old_name.size(); ++i) s.machine.press(keys::backspace);
    s.machine.type(new_name);
    s.press(keys::enter);
}

TEST(SplitViewDialogs, a_save_under_a_new_name_shows_the_name_and_the_byte_count_after_the_screen_comes_back) {
    struct Case {
        const char* behaviour;
        bool right;
        const char* old_name;
        const char* new_name;
        const char* byte_count;
        const char* bytes;
    };
    const Case cases[] = {
        {"the right window", true, "c:\\new2", "TWO.TXT", "116 bytes   ", "right 1\r\nright 2\r\nright 3\r\nright 4\r\n\x1A"},
        {"the left window", false, "ONE.TXT", "three.txt", "87 bytes   ",
         "left windowthe first line of ONE.TXT, long enough to reach the right half\r\nline two\r\n\x1A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.behaviour);
        SplitSession s(c.right);
        const std::string other_window = c.right ? s.left_window_row(2) : s.right_window_row(2);
        save_under(s, c.old_name, c.new_name);
        EXPECT_EQ(s.frame_name_area(), frame_naming(c.new_name));
        EXPECT_EQ(s.byte_count_field(static_cast<int>(std::string_view(c.byte_count).size())), c.byte_count);
        EXPECT_EQ(c.right ? s.left_window_row(2) : s.right_window_row(2), other_window);
        EXPECT_EQ(file_bytes(s, c.new_name), c.bytes);
        EXPECT_FALSE(s.editor.state.active.modified);

        // After Tab and back the frame still names the document by its new name.
        s.press({keys::tab, keys::tab});
        EXPECT_EQ(s.frame_name_area(), frame_naming(c.new_name));
    }
}

TEST(SplitViewDialogs, a_save_that_writes_nothing_leaves_the_frame_as_the_screen_save_kept_it) {
    SplitSession s(true);
    const platform::Video::ScreenMemory before = screen_of(s.machine);
    // A name that cannot be created, and then Esc.
    s.machine.press(keys::f(1));
    s.machine.type("\\NO\\DIR\\X");
    s.press({keys::enter, keys::escape});
    EXPECT_EQ(rows_of(screen_of(s.machine), 22, 23), rows_of(before, 22, 23));
}

}  // namespace
}  // namespace wup
