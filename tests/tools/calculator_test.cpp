/*
 * Plays scripted keys into the hex calculator on a test machine and checks the panel it draws, the
 * cursor, the beeps and the calculator's state. A test queues its keys and sets its hooks first,
 * because the calculator then runs in one call. When the script is empty, the next wait for a key
 * throws ScriptEnded, which leaves the panel standing to be read. Hooks catch what shows only
 * during a pause or between two keys. The last two tests press Esc instead, so the call returns
 * and they can check what is given back to the caller.
 */
#include "tools/calculator.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/main_loop.h"
#include "document/document_memory.h"
#include "platform/keyboard_layout.h"
#include "support/screen_copy.h"
#include "support/screen_picture.h"
#include "support/test_editor.h"
#include "support/typed_keys.h"

namespace wup {
namespace {

namespace keys = platform::keys;
using platform::CursorPosition;
using platform::ScriptEnded;
using test_support::screen_of;
using test_support::key_list;
using test_support::ScreenPicture;

// Outside the panel, which covers rows 2 to 8 and columns 35 to 74, so a cursor the calculator
// failed to give back cannot be mistaken for this one.
constexpr CursorPosition cursor_at_f10{12, 20};

// The panel's rows 3 to 7 as they read from column 37 to 73, blanks at the end left out.
struct PanelText {
    std::string decimal;
    std::string hex;
    std::string binary;
    std::string bottom;
};

// Cuts only blanks (20h): a cell of character 00h or a piece of the frame at the end stays in the
// text and makes a comparison fail.
std::string trimmed(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// An editor whose screen is filled with a known background before the calculator opens. The pause
// hook keeps a pointer to this object, so each test builds its own in place and does not copy it.
struct CalculatorEditor : test_support::TestEditor {
    CalculatorEditor() {
        for (int row = 0; row < platform::screen_rows; ++row) {
            for (int column = 0; column < platform::screen_columns; ++column) {
                // Neighbouring cells get different letters, so a shifted or overwritten cell is
                // noticed: row 2, column 35 holds 'a' + 37 % 26, which is 'l'. Attribute 1Eh is in
                // none of the pictures' legends, so a cell the panel left unpainted is drawn as
                // '?' and cannot match.
                machine.video().set_cell(row, column, {static_cast<std::uint8_t>('a' + (row + column) % 26), 0x1E});
            }
        }
        machine.video().set_cursor_position(cursor_at_f10);
        // What stands on the bottom row while the program pauses.
        machine.on_pause([this] { paused_bottom_row = trimmed(machine.text(7, 37, 37)); });
    }

    // Runs the calculator until it waits for a key that the script does not hold.
    void run_until_waiting() { EXPECT_THROW(hex_calculator(editor), ScriptEnded); }

    // 37 cells from column 37 end at column 73, just inside the right border at column 74.
    std::string row_text(int row) const { return trimmed(machine.text(row, 37, 37)); }
    // The order must follow PanelText's fields, which are filled by position. The input line, row
    // 3, is not among them; a test reads it with row_text(3).
    PanelText panel_text() const { return {row_text(4), row_text(5), row_text(6), row_text(7)}; }
    // Stays empty when the program never paused, so comparing it with "" also checks that no
    // format message appeared.
    std::string paused_bottom_row;
};

// Texts placed at screen columns, as a row reads from column 37.
std::string cells(std::initializer_list<std::pair<int, std::string_view>> pieces) {
    std::string row;
    for (const auto& [column, text] : pieces) {
        // Pads with blanks up to the piece's column. Columns must rise: one that lies before the
        // row's present end would cut off text already placed. For {37, "DECIMAL: 14"} and {55,
        // "REMAINDER: 02"} the row is 11 long after the first piece, grows to 18, and the second
        // follows.
        row.resize(static_cast<std::size_t>(column - 37), ' ');
        row += text;
    }
    return row;
}

// The 25 characters row 7 shows whenever the calculator waits for a key, after a result, an
// overflow or a format message alike.
const std::string bottom_line = "ESC - Exit     F1 - Reset";

// Types each expression, presses Enter and reads the panel at the next wait. The remainder's label
// normally stands at column 55, but "DECIMAL: 4294967295" fills columns 37 to 55, so the label
// moves to 57 and one blank stays between. A long remainder moves it left instead: "REMAINDER:
// 2147483647" starts at 52 and ends at 72, still inside the frame.
TEST(Calculator, each_expression_shows_its_result_or_its_message) {
    struct Case {
        std::string typed;
        // An empty string means that the row must be blank, as all three are after a format
        // message.
        std::string decimal, hex, binary;
        std::string paused_message;  // a format message, on the bottom row during the pause
    };
    // Takes the place of the decimal result, with the hex and binary rows blank. It covers a zero
    // divisor, a negative difference, a result beyond 32 bits and an operand of nine digits.
    const std::string overflow = "Overflow...";
    // Digits are hex unless a semicolon ends the expression, so 400 and 1024; both give 1024; what
    // follows the semicolon is ignored in 12;+5. A missing operand counts as zero: +5 gives 5, and
    // 5/ overflows as a division by zero. FFFF*10001 is 65535 * 65537 = 4294967295, the largest
    // value that fits; 10000*10000 is one more and overflows. In 1+23*4 the 4 replaces the 2 of
    // 23, making 43h, and 1 * 67 is 67. The binary row shows the low 16 bits only.
    const Case cases[] = {
        {"FF+1", "DECIMAL: 256", "HEX: 0100h", "BINARY (lsg word): 00000001_00000000", ""},
        {"100/7;", cells({{37, "DECIMAL: 14"}, {55, "REMAINDER: 02"}}), cells({{37, "HEX: 0Eh"}, {55, "REMAINDER: 02h"}}),
         "BINARY (lsg word): 00000000_00001110", ""},
        {"64/0", overflow, "", "", ""},
        {"0/0", overflow, "", "", ""},
        {"5/", overflow, "", "", ""},
        {"5-6", overflow, "", "", ""},
        {"6-6", "DECIMAL: 00", "HEX: 00h", "BINARY (lsg word): 00000000_00000000", ""},
        {"FFFFFFFF+1", overflow, "", "", ""},
        {"FFFFFFFF*1", "DECIMAL: 4294967295", "HEX: FFFFFFFFh", "BINARY (lsg word): 11111111_11111111", ""},
        {"FFFF*10001", "DECIMAL: 4294967295", "HEX: FFFFFFFFh", "BINARY (lsg word): 11111111_11111111", ""},
        {"10000*10000", overflow, "", "", ""},
        {"5*0", "DECIMAL: 00", "HEX: 00h", "BINARY (lsg word): 00000000_00000000", ""},
        {"0*5", "DECIMAL: 00", "HEX: 00h", "BINARY (lsg word): 00000000_00000000", ""},
        {"F0&3C", "DECIMAL: 48", "HEX: 30h", "BINARY (lsg word): 00000000_00110000", ""},
        {"F0@0F", "DECIMAL: 255", "HEX: FFh", "BINARY (lsg word): 00000000_11111111", ""},
        {"123456789", overflow, "", "", ""},
        {"1+123456789", overflow, "", "", ""},
        {"12345678", "DECIMAL: 305419896", "HEX: 12345678h", "BINARY (lsg word): 01010110_01111000", ""},
        {"12;+5", "DECIMAL: 12", "HEX: 0Ch", "BINARY (lsg word): 00000000_00001100", ""},
        {"99999999*42;", "DECIMAL: 4199999958", "HEX: FA56E9D6h", "BINARY (lsg word): 11101001_11010110", ""},
        {"1A;", "", "", "", "Invalid decimal format"},
        {"G", "", "", "", "Invalid format"},
        {"1+G;", "", "", "", "Invalid format"},
        {"A;G", "", "", "", "Invalid decimal format"},  // the first bad character decides
        {"400", "DECIMAL: 1024", "HEX: 0400h", "BINARY (lsg word): 00000100_00000000", ""},
        {"1024;", "DECIMAL: 1024", "HEX: 0400h", "BINARY (lsg word): 00000100_00000000", ""},
        {"ff+a", "DECIMAL: 265", "HEX: 0109h", "BINARY (lsg word): 00000001_00001001", ""},
        {";", "DECIMAL: 00", "HEX: 00h", "BINARY (lsg word): 00000000_00000000", ""},
        {"+5", "DECIMAL: 05", "HEX: 05h", "BINARY (lsg word): 00000000_00000101", ""},
        // The last operator counts; the second operand is written again from its start.
        {"1+23*4", "DECIMAL: 67", "HEX: 43h", "BINARY (lsg word): 00000000_01000011", ""},
        // A ten-digit quotient moves the remainder's label along instead of losing a digit.
        {"FFFFFFFF/1", cells({{37, "DECIMAL: 4294967295"}, {57, "REMAINDER: 00"}}),
         cells({{37, "HEX: FFFFFFFFh"}, {55, "REMAINDER: 00h"}}), "BINARY (lsg word): 11111111_11111111", ""},
        {"5F5E100/1", cells({{37, "DECIMAL: 100000000"}, {56, "REMAINDER: 00"}}),
         cells({{37, "HEX: 05F5E100h"}, {55, "REMAINDER: 00h"}}), "BINARY (lsg word): 11100001_00000000", ""},
        // The widest remainders end inside the frame.
        {"FFFFFFFF/80000000", cells({{37, "DECIMAL: 01"}, {52, "REMAINDER: 2147483647"}}),
         cells({{37, "HEX: 01h"}, {53, "REMAINDER: 7FFFFFFFh"}}), "BINARY (lsg word): 00000000_00000001", ""},
        {"FFFFFF/FFFFF", cells({{37, "DECIMAL: 16"}, {55, "REMAINDER: 15"}}),
         cells({{37, "HEX: 10h"}, {55, "REMAINDER: 0Fh"}}), "BINARY (lsg word): 00000000_00010000", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // A new editor for each case, so that neither the panel nor the calculator's state carries
        // over from the expression before.
        CalculatorEditor run;
        if (!c.typed.empty()) run.machine.type(c.typed);
        run.machine.press(keys::enter);
        run.run_until_waiting();
        const PanelText text = run.panel_text();
        EXPECT_EQ(text.decimal, c.decimal);
        EXPECT_EQ(text.hex, c.hex);
        EXPECT_EQ(text.binary, c.binary);
        EXPECT_EQ(text.bottom, bottom_line);
        EXPECT_EQ(run.paused_bottom_row, c.paused_message);
        // Looks at the cells on either side of what row_text reads: the blank at column 36 and the
        // border (BAh, ║) at column 74. A text that ran too far would have overwritten the border.
        for (int row = 3; row <= 7; ++row) {
            EXPECT_EQ(run.machine.character(row, 36), ' ') << "row " << row;
            EXPECT_EQ(run.machine.character(row, 74), 0xBA) << "row " << row;
        }
        EXPECT_EQ(run.machine.video().cursor_position(), (CursorPosition{7, 72}));
    }
}

// Checks the attributes cell by cell, which the text comparisons cannot see. Labels and values
// differ in colour, and the h after a hex value takes the label's: in "HEX: 0Eh" only 0E has the
// value's attribute.
TEST(Calculator, a_division_shows_the_panel_in_its_colours) {
    CalculatorEditor run;
    run.machine.type("100/7;");
    run.machine.press(keys::enter);
    run.run_until_waiting();
    EXPECT_TRUE(shows(run.machine, ScreenPicture{
        2, 35,
        {
            "╔══════════════════════════════════════╗",
            "║ INPUT: 100/7;                        ║",
            "║ DECIMAL: 14       REMAINDER: 02      ║",
            "║ HEX: 0Eh          REMAINDER: 02h     ║",
            "║ BINARY (lsg word): 00000000_00001110 ║",
            "║ ESC - Exit     F1 - Reset            ║",
            "╚══════════════════════════════════════╝",
        },
        {
            "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb",
            "bbrrrrrrrggggggbbbbbbbbbbbbbbbbbbbbbbbbb",
            "bbrrrrrrrrrggbbbbbbbrrrrrrrrrrrggbbbbbbb",
            "bbrrrrrggrbbbbbbbbbbrrrrrrrrrrrggrbbbbbb",
            "bbrrrrrrrrrrrrrrrrrrrgggggggggggggggggbb",
            "bbccccccccccccccccccccccccccbbbbbbbbbbbb",
            "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb",
        },
        {{'b', 0x01}, {'g', 0x02}, {'c', 0x03}, {'r', 0x0C}}}));
}

TEST(Calculator, the_panel_opens_empty_with_the_cursor_in_the_field) {
    CalculatorEditor run;
    run.run_until_waiting();
    EXPECT_TRUE(shows(run.machine, ScreenPicture{
        2, 35,
        {
            "╔══════════════════════════════════════╗",
            "║ INPUT:                               ║",
            "║                                      ║",
            "║                                      ║",
            "║                                      ║",
            "║ ESC - Exit     F1 - Reset            ║",
            "╚══════════════════════════════════════╝",
        },
        {
            "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb",
            "bbrrrrrrrbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb",
            "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb",
            "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb",
            "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb",
            "bbccccccccccccccccccccccccccbbbbbbbbbbbb",
            "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb",
        },
        {{'b', 0x01}, {'c', 0x03}, {'r', 0x0C}}}));
    // The field starts right after the seven characters of "INPUT: ", which begin at column 37.
    EXPECT_EQ(run.machine.video().cursor_position(), (CursorPosition{3, 44}));
}

TEST(Calculator, a_format_message_blinks_alone_for_41_ticks_then_the_bottom_line_covers_its_start) {
    CalculatorEditor run;
    run.machine.type("1A;");
    run.machine.press(keys::enter);
    // Set only from inside the pause, so the test also fails when the program does not pause at
    // all.
    bool seen_during_pause = false;
    run.machine.on_pause([&] {
        seen_during_pause = shows(run.machine, ScreenPicture{7, 37, {"Invalid decimal format              "},
                                                             {"YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY"},
                                                             {{'Y', 0x8E}}});
    });
    std::uint32_t ticks_at_wait = 0;
    // Runs at each wait for a key and keeps the latest tick count, which is the one from the wait
    // after the message.
    run.machine.on_wait_key([&] { ticks_at_wait = run.machine.ticks(); });
    run.run_until_waiting();
    EXPECT_TRUE(seen_during_pause);
    EXPECT_EQ(ticks_at_wait, 41u);
    // The bottom line repaints 26 cells, its 25 characters and one blank. The ten cells after them
    // keep the message's blinking attribute, which does not show because they hold blanks.
    EXPECT_TRUE(shows(run.machine, ScreenPicture{7, 37, {"ESC - Exit     F1 - Reset           "},
                                                 {"ccccccccccccccccccccccccccYYYYYYYYYY"},
                                                 {{'c', 0x03}, {'Y', 0x8E}}}));
}

TEST(Calculator, an_overflow_waits_without_a_pause) {
    CalculatorEditor run;
    run.machine.type("64/0");
    run.machine.press(keys::enter);
    // Starts at a value the test does not expect, so that a hook that never ran cannot pass for a
    // wait at tick 0.
    std::uint32_t ticks_at_wait = 99;
    run.machine.on_wait_key([&] { ticks_at_wait = run.machine.ticks(); });
    run.run_until_waiting();
    EXPECT_EQ(ticks_at_wait, 0u);
    EXPECT_TRUE(shows(run.machine, ScreenPicture{4, 37, {"Overflow..."}, {"ccccccccccc"}, {{'c', 0x03}}}));
}

// Enter evaluates the characters before the cursor, not all that was typed. After FF+1 and two
// Lefts only FF counts, giving 255; typing - there replaces the +, and Right takes the 1 in again,
// so FF-1 gives 254. A place never typed, or cleared by Backspace, holds a zero byte, and passing
// over it with Right makes the format invalid.
TEST(Calculator, the_cursor_keys_and_backspace_move_over_the_field) {
    struct Case {
        const char* what;
        std::vector<Keystroke> keys;  // before Enter
        std::string decimal;          // "" for "Invalid format"
    };
    const Case cases[] = {
        {"Left leaves the characters after the cursor out", key_list("FF+1", keys::left, keys::left), "DECIMAL: 255"},
        {"a character left behind counts again when Right comes back over it",
         key_list("FF+1", keys::left, keys::left, "-", keys::right), "DECIMAL: 254"},
        {"Right over a place never typed", {keys::right}, ""},
        {"Right after the last character", key_list("5", keys::right), ""},
        {"Backspace clears the character it passes", key_list("12", keys::backspace, keys::right), ""},
        {"Backspace then typing", key_list("12", keys::backspace, "3"), "DECIMAL: 19"},
        {"Backspace and Left at the field's start do nothing",
         key_list(keys::backspace, keys::left, "7"), "DECIMAL: 07"},
        {"Ctrl+H is Backspace", key_list("12", platform::ctrl_keystroke('h'), "4"), "DECIMAL: 20"},
        {"the grey arrows act as the keypad's", key_list("FF+1", Keystroke{0x4BE0}, Keystroke{0x4BE0}), "DECIMAL: 255"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CalculatorEditor run;
        for (const Keystroke key : c.keys) run.machine.press(key);
        run.machine.press(keys::enter);
        run.run_until_waiting();
        EXPECT_EQ(run.row_text(4), c.decimal);
        // An empty decimal text stands for the format message here; every other case must run
        // without a pause.
        EXPECT_EQ(run.paused_bottom_row, c.decimal.empty() ? "Invalid format" : "");
    }
}

// After 12 the cursor is at column 46. Backspace takes it to 45 and clears that place both on the
// screen and in the input buffer, where it is index 1.
TEST(Calculator, backspace_writes_a_zero_cell_and_moves_the_cursor_back) {
    CalculatorEditor run;
    run.machine.type("12");
    run.machine.press(keys::backspace);
    run.run_until_waiting();
    EXPECT_EQ(run.machine.video().cursor_position(), (CursorPosition{3, 45}));
    EXPECT_EQ(run.machine.character(3, 45), 0x00);
    EXPECT_EQ(run.machine.attribute(3, 45), 0x02);
    EXPECT_EQ(run.editor.state.calculator.input_length, 1);
    EXPECT_EQ(run.editor.state.calculator.input[1], 0);
}

TEST(Calculator, keys_that_cannot_be_typed_change_nothing) {
    CalculatorEditor run;
    // These six characters come just before & in ASCII, and & is an operator the field accepts.
    // When it is typed last and lands in the first cell, column 44, none of the keys before it
    // moved the cursor or was stored.
    run.machine.type(" !\"#$%");
    run.machine.press({keys::tab, platform::ctrl_keystroke('a'), keys::f(2), keys::up, keys::home, keys::del});
    run.machine.type("&");
    run.run_until_waiting();
    EXPECT_EQ(run.machine.video().cursor_position(), (CursorPosition{3, 45}));
    EXPECT_EQ(run.machine.text(3, 44, 2), "& ");
    EXPECT_EQ(run.editor.state.calculator.input_length, 1);
}

TEST(Calculator, a_character_typed_at_the_fields_end_is_refused_with_a_beep_and_stored_nowhere) {
    CalculatorEditor run;
    // Fills the field, columns 44 to 69, and leaves the cursor at column 70. Each of the four
    // characters after that is refused with one tone; the Right that follows neither moves the
    // cursor nor sounds, so the count stays at four.
    run.machine.type(std::string(26, '1'));
    run.machine.type("2345");
    run.machine.press(keys::right);
    run.run_until_waiting();
    EXPECT_EQ(run.machine.video().cursor_position(), (CursorPosition{3, 70}));
    EXPECT_EQ(run.editor.state.calculator.input_length, 26);
    const auto& input = run.editor.state.calculator.input;
    EXPECT_TRUE(std::all_of(input.begin(), input.begin() + 26, [](std::uint8_t c) { return c == '1'; }));
    EXPECT_TRUE(std::all_of(input.begin() + 26, input.end(), [](std::uint8_t c) { return c == 0; }));
    EXPECT_EQ(run.machine.text(3, 70, 5), "    \xBA");
    ASSERT_EQ(run.machine.tones().size(), 4u);
    for (const auto& tone : run.machine.tones()) EXPECT_EQ(tone.divisor, 880);
}

TEST(Calculator, f1_after_a_result_starts_again_on_an_empty_panel) {
    CalculatorEditor run;
    run.machine.type("FFFFFFFF/80000000");
    run.machine.press({keys::enter, keys::enter, 'x', keys::f(2), keys::f(1)});
    run.machine.type("+3");
    run.machine.press(keys::enter);
    std::vector<PanelText> results;
    run.machine.on_wait_key([&] {
        // Four keys left means that F1, +, 3 and Enter are still to come, so the panel is read
        // after Enter, x and F2 and just before F1. None left is the final wait, with the second
        // result on the panel.
        if (run.machine.keys_left() == 4 || run.machine.keys_left() == 0) results.push_back(run.panel_text());
    });
    run.run_until_waiting();
    ASSERT_EQ(results.size(), 2u);
    // Enter, x and F2 did nothing; after F1 the rows of the division are blank again.
    EXPECT_EQ(results[0].decimal, cells({{37, "DECIMAL: 01"}, {52, "REMAINDER: 2147483647"}}));
    // The exact match also shows that the remainder of the first division is gone from the row.
    EXPECT_EQ(results[1].decimal, "DECIMAL: 03");
    EXPECT_EQ(results[1].hex, "HEX: 03h");
    EXPECT_EQ(run.row_text(3), "INPUT: +3");
}

TEST(Calculator, esc_closes_it_with_the_cursor_and_the_two_digit_flag_given_back) {
    // Esc from each state the calculator can wait in: the open input field, a shown result, and
    // the end of a format message.
    const std::vector<std::vector<Keystroke>> ways = {
        {keys::escape},
        {platform::keystroke_for('1'), keys::enter, keys::escape},
        {platform::keystroke_for('G'), keys::enter, keys::escape},
    };
    for (const auto& way : ways) {
        CalculatorEditor run;
        const auto before = screen_of(run.machine);
        for (const Keystroke key : way) run.machine.press(key);
        run.machine.press(keys::enter);  // left for the main loop
        EXPECT_EQ(hex_calculator(run.editor), Next::redraw);
        // The extra Enter must still be queued: the calculator takes no key after Esc.
        EXPECT_EQ(run.machine.keys_left(), 1u);
        EXPECT_EQ(run.machine.video().cursor_position(), cursor_at_f10);
        EXPECT_FALSE(run.editor.state.numbers.two_digit);
        // The panel stays until the caller restores the screen; nothing beside it changed.
        const auto after = screen_of(run.machine);
        for (int row = 0; row < platform::screen_rows; ++row) {
            for (int column = 0; column < platform::screen_columns; ++column) {
                // Skips the panel's own rectangle, 7 rows by 40 columns. For every other cell both
                // bytes are compared, the character and the attribute after it.
                if (row >= 2 && row <= 8 && column >= 35 && column <= 74) continue;
                const std::size_t at = platform::cell_offset(row, column);
                ASSERT_EQ(after[at], before[at]) << row << "," << column;
                ASSERT_EQ(after[at + 1], before[at + 1]) << row << "," << column;
            }
        }
    }
}

// Goes through the main loop's key dispatch instead of calling the calculator directly. F10 is
// handed over as the argument, so the script holds only the keys the calculator itself reads. With
// a second document present the whole screen must come back, the panel's area included.
TEST(Calculator, f10_with_a_second_document_gives_the_screen_back_unchanged) {
    CalculatorEditor run;
    ASSERT_TRUE(test_support::give_second_document(run.editor));
    const auto before = screen_of(run.machine);
    run.machine.type("FF+1");
    run.machine.press({keys::enter, keys::escape});
    EXPECT_EQ(dispatch_key(run.editor, keys::f(10)), Next::redraw);
    EXPECT_EQ(screen_of(run.machine), before);
    EXPECT_EQ(run.machine.video().cursor_position(), cursor_at_f10);

    // Without it the panel stays for the redraw to repair.
    CalculatorEditor single;
    single.machine.press(keys::escape);
    EXPECT_EQ(dispatch_key(single.editor, keys::f(10)), Next::redraw);
    // C9h is ╔, the panel's top left corner, still on the screen after Esc.
    EXPECT_EQ(single.machine.character(2, 35), 0xC9);
}

}  // namespace
}  // namespace wup
