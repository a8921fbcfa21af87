/*
 * Drives a one-row input field with queued keystrokes and checks the cells, the cursor and the way
 * the field ended. The text lives in the screen memory: a starting text is written there first,
 * run_field lets the keys change the cells, and read_field then collects them up to a blank, a
 * control code or the width. The keys have to be queued before run_field is called, because it
 * takes them until one of them ends the field. The last tests call read_field on prepared cells to
 * pin down where a text stops.
 */
#include "dialogs/line_input.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/screen_output.h"
#include "platform/keyboard_layout.h"
#include "support/screen_picture.h"
#include "support/test_editor.h"
#include "support/typed_keys.h"

namespace wup {
namespace {

namespace keys = platform::keys;
using test_support::ScreenPicture;
using test_support::key_list;
using test_support::Repeat;
using test_support::TestEditor;

constexpr LineField file_field{};  // row 12, columns 24 to 61, attribute 71h
// Covers columns 24 to 62. Typing stops at column 61, so the extra cells matter for a long
// starting text, which is written to the screen without going through the keys.
constexpr std::uint8_t file_read_width = 39;

std::string text_of(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

struct FieldCase {
    std::string_view behaviour;
    // Put on the screen before the field runs; run_field itself receives no text.
    std::string_view starting_text;
    std::vector<Keystroke> keys;  // Enter follows them
    std::string read_back;
};

TEST(LineInput, keys_edit_the_cells_that_are_read_back_as_the_file_name) {
    // 26 letters, 10 digits and the X fill columns 24 to 60 and leave the cursor on the stop
    // column, 61. One more character has no cell to go to, and Backspace from there blanks column
    // 60, which leaves 36 characters.
    const std::string thirty_seven = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789X";
    const FieldCase cases[] = {
        {"enter on an empty field", "", key_list(), ""},
        {"typing into an empty field", "", key_list("A.TXT"), "A.TXT"},
        {"right past the starting text", "C:\\DOCS", key_list(Repeat{keys::right, 7}, "\\A.TXT"), "C:\\DOCS\\A.TXT"},
        {"typing overwrites the starting text", "C:\\DOCS", key_list("B"), "B:\\DOCS"},
        {"nothing is shifted", "ABCD", key_list(keys::right, "X"), "AXCD"},
        {"backspace twice", "", key_list("ABC", keys::backspace, keys::backspace), "A"},
        {"backspace leaves a gap that ends the text", "", key_list("ABC", keys::left, keys::left, keys::backspace),
         ""},
        {"backspace at the first column", "", key_list(keys::backspace, "A"), "A"},
        {"left at the first column", "", key_list(keys::left, "X"), "X"},
        {"the 38th character is ignored", "", key_list(thirty_seven, "Y"), thirty_seven},
        {"right at the stop column", "", key_list(thirty_seven, keys::right, keys::backspace),
         thirty_seven.substr(0, 36)},
        {"ctrl+h acts as backspace", "", key_list("AB", platform::ctrl_keystroke('h')), "A"},
        {"ctrl+m acts as enter", "", key_list("AB", platform::ctrl_keystroke('m'), "CD"), "AB"},
        {"the grey right arrow", "AB", key_list(Keystroke{0x4DE0}, "X"), "AX"},
        {"the grey left arrow", "AB", key_list(Repeat{keys::right, 2}, Keystroke{0x4BE0}, "X"), "AX"},
        {"other extended keys are ignored", "",
         key_list("A", keys::f(1), keys::home, keys::del, keys::up, keys::end, Keystroke{0x47E0}, "B"), "AB"},
        {"a tab is written and ends the text", "", key_list("AB", keys::tab, "C"), "AB"},
        {"a space ends the text", "", key_list("A B"), "A"},
        {"bytes from 80h on are typed", "", key_list(Keystroke{0x0082}, "X"), "\x82X"},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.behaviour);
        // A new editor per case, so that neither cells nor unread keys carry over to the next one.
        TestEditor run;
        write_text(run.editor, c.starting_text, file_field.attribute, file_field.row, file_field.first_column);
        for (Keystroke key : c.keys) run.machine.press(key);
        // In the ctrl+m case the field has ended before this Enter, and it stays in the queue
        // together with C and D.
        run.machine.press(keys::enter);
        EXPECT_EQ(run_field(run.editor, file_field), FieldResult::accepted);
        // run_field reports how the field ended, not what it holds. The text is gathered from the
        // cells, so a gap left by Backspace cuts off what stands behind it: ABC with B's and C's
        // cells intact but A blanked reads back as nothing.
        const auto text = read_field(run.editor, file_field.row, file_field.first_column, file_read_width,
                                     FieldEnd::blank_or_control);
        EXPECT_EQ(text_of(text), c.read_back);
    }
}

TEST(LineInput, esc_cancels_and_leaves_the_cells_and_the_cursor_as_typed) {
    TestEditor run;
    run.machine.type("ABC");
    // ABC puts the cursor on column 27 and two Backspaces bring it back to 25, with A left in
    // column 24. The Enter behind Esc must stay unread, which shows that Esc ended the field at
    // once.
    run.machine.press({keys::backspace, keys::backspace, keys::escape, keys::enter});
    EXPECT_EQ(run_field(run.editor, file_field), FieldResult::cancelled);
    EXPECT_EQ(run.machine.keys_left(), 1u);
    EXPECT_EQ(run.machine.text(12, 24, 3), "A  ");
    EXPECT_EQ(run.machine.video().cursor_position(), (platform::CursorPosition{12, 25}));
}

TEST(LineInput, the_field_starts_at_its_first_column_whatever_the_cursor_was) {
    TestEditor run;
    // A position far from the field. X landing in column 24 and the cursor ending on 25 show that
    // run_field placed the cursor itself.
    run.machine.video().set_cursor_position({2, 1});
    run.machine.type("X");
    run.machine.press(keys::enter);
    run_field(run.editor, file_field);
    EXPECT_EQ(run.machine.text(12, 24, 1), "X");
    EXPECT_EQ(run.machine.video().cursor_position(), (platform::CursorPosition{12, 25}));
}

TEST(LineInput, typed_characters_and_backspace_blanks_take_the_fields_attributes) {
    // The find field: typed text in red, the blanks Backspace leaves in blue.
    const LineField find_field{12, 31, 54, 0x74, 0x71};
    TestEditor run;
    // Left has no effect on the first column, so A still goes to column 31.
    run.machine.press(keys::left);
    run.machine.type("A BC");
    // Backspace blanks C in column 34. The space typed in column 32 keeps the red of typed text,
    // while this blank turns blue, hence the colours rrrb.
    run.machine.press({keys::backspace, keys::enter});
    EXPECT_EQ(run_field(run.editor, find_field), FieldResult::accepted);
    EXPECT_TRUE(shows(run.machine, ScreenPicture{12, 31, {"A B "}, {"rrrb"}, {{'r', 0x74}, {'b', 0x71}}}));
    // Spaces belong to this field's text, up to its width.
    EXPECT_EQ(text_of(read_field(run.editor, 12, 31, 23, FieldEnd::control)), "A B" + std::string(20, ' '));
}

TEST(LineInput, a_field_that_lets_tab_leave_ends_at_tab_and_can_start_off_its_first_column) {
    // The last member lets Tab end the field with next_field. Without it Tab is written as a
    // character, as the file field's case shows.
    const LineField answer_row{10, 31, 54, 0x74, 0x71, true};
    TestEditor run;
    run.machine.type("AB");
    // A and B go to columns 42 and 43 and leave the cursor on 44, so three steps left end on 41,
    // one before the starting column.
    run.machine.press({keys::left, keys::left, keys::left, keys::tab, keys::enter});
    EXPECT_EQ(run_field(run.editor, answer_row, 42), FieldResult::next_field);
    EXPECT_EQ(run.machine.keys_left(), 1u);
    EXPECT_EQ(run.machine.text(10, 42, 2), "AB");
    // Left goes on past the starting column, down to the first column.
    EXPECT_EQ(run.machine.video().cursor_position(), (platform::CursorPosition{10, 41}));
    EXPECT_EQ(run.machine.attribute(10, 42), 0x74);
}

TEST(LineInput, nothing_is_typed_into_the_stop_column_of_a_short_field) {
    const LineField find_field{12, 31, 54, 0x74, 0x71};
    TestEditor run;
    // Columns 31 to 53 take 23 characters; the other seven Qs are dropped while the cursor waits
    // on column 54.
    run.machine.type(std::string(30, 'Q'));
    run.machine.press(keys::enter);
    run_field(run.editor, find_field);
    // Reads one cell more than can be typed, so that the blank in the stop column is checked too.
    EXPECT_EQ(run.machine.text(12, 31, 24), std::string(23, 'Q') + " ");
    EXPECT_EQ(run.machine.video().cursor_position(), (platform::CursorPosition{12, 54}));
}

struct ReadCase {
    std::string_view behaviour;
    std::string_view cells;
    FieldEnd end;
    std::uint8_t width;
    std::string read_back;
};

TEST(LineInput, the_text_read_back_ends_at_the_first_cell_of_its_rule_or_at_the_width) {
    // Cells with a zero byte are given with an explicit length, since a plain literal would end at
    // the zero. The literal after 1Fh is split because the C would otherwise be taken as a further
    // hex digit.
    const ReadCase cases[] = {
        {"file names end at a blank", "A B", FieldEnd::blank_or_control, 39, "A"},
        {"find texts keep their spaces", std::string_view("A B \0", 5), FieldEnd::control, 23, "A B "},
        {"a control code ends both", "AB\x1F" "C", FieldEnd::control, 23, "AB"},
        {"a zero byte ends both", std::string_view("AB\0C", 4), FieldEnd::blank_or_control, 39, "AB"},
        {"a leading blank gives no name", " AB", FieldEnd::blank_or_control, 39, ""},
        {"the width caps the text", "ABCDEF", FieldEnd::control, 4, "ABCD"},
        {"bytes above 7Fh are text", "\xC4\xFF", FieldEnd::blank_or_control, 39, "\xC4\xFF"},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.behaviour);
        TestEditor run;
        // Beyond the cells stand blanks, as in a box's interior.
        write_text(run.editor, c.cells, 0x71, 12, 24);
        // Called without run_field: reading depends on the cells alone, not on keys or on a field
        // having run.
        EXPECT_EQ(text_of(read_field(run.editor, 12, 24, c.width, c.end)), c.read_back);
    }
}

TEST(LineInput, a_starting_text_up_to_the_box_frame_is_read_back_as_its_first_39_characters) {
    TestEditor run;
    const std::string full(40, 'F');  // columns 24 to 63: the last one lies on the frame
    write_text(run.editor, full, 0x71, 12, 24);
    // Set after the text, so it replaces the 40th F as the frame would. Bytes above 7Fh count as
    // text, so the width alone keeps this cell out of the name.
    run.machine.video().set_cell(12, 63, {0xBA, 0x71});
    run.machine.press(keys::enter);
    run_field(run.editor, file_field);
    EXPECT_EQ(text_of(read_field(run.editor, 12, 24, file_read_width, FieldEnd::blank_or_control)),
              std::string(39, 'F'));
}

TEST(LineInput, reading_stops_at_the_end_of_the_screen) {
    TestEditor run;
    // The four letters fill columns 76 to 79 of the last row. A width of 39 would run past the
    // screen memory, so the reading has to end after four cells.
    write_text(run.editor, "TAIL", 0x71, 24, 76);
    EXPECT_EQ(text_of(read_field(run.editor, 24, 76, 39, FieldEnd::control)), "TAIL");
}

}  // namespace
}  // namespace wup
