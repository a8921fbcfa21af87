#include "core/windows.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/editing_session.h"
#include "document/document_memory.h"
#include "support/record_name.h"
#include "support/screen_copy.h"

namespace wup {
namespace {

using platform::CursorPosition;
using platform::ExpandedMemory;
using test_support::EditingSession;
using test_support::first_line;
using test_support::frame_naming;
using test_support::MachineSize;
using test_support::name_of;
using test_support::screen_of;
using test_support::window_row_of;
namespace keys = platform::keys;

constexpr std::uint8_t divider = 0xB3;
constexpr std::uint8_t frame_attribute = 0x01;
// The screen colour of the option /cN, yellow on blue: neither a frame's nor a box's colour.
constexpr std::string_view yellow_on_blue = " /cN";
constexpr std::uint8_t yellow_on_blue_colour = 0x1E;

// The cells as a picture: 00h '.', the single and double lines '|', '#' and '=', the ruler
// tick '-' and the double corners '+'.
std::string picture_of(std::string cells) {
    // char may be signed, and B3h would then be negative and match no case, hence the cast. The
    // picture loses information: a real full stop looks like a 00h cell, so in ".ONE.TXT." the
    // outer dots are NUL cells and the middle one belongs to the name.
    for (char& c : cells) {
        switch (static_cast<std::uint8_t>(c)) {
            case 0x00: c = '.'; break;
            case 0xB3: c = '|'; break;
            case 0xBA: c = '#'; break;
            case 0xCD: c = '='; break;
            case 0xD1: c = '-'; break;
            case 0xC9: case 0xBB: case 0xC8: case 0xBC: c = '+'; break;
            default: break;
        }
    }
    return cells;
}

std::vector<std::string> picture(const platform::TestMachine& machine, int top, int bottom, int left = 0,
                                 int right = 79) {
    std::vector<std::string> rows;
    for (int row = top; row <= bottom; ++row) rows.push_back(picture_of(machine.text(row, left, right - left + 1)));
    return rows;
}

const char* const new_2 = "c:\\new2";

// The dividers stand between the windows, and the right window is blank in the screen colour.
void expect_split_screen_with_blank_right_window(const platform::TestMachine& machine, std::uint8_t colour) {
    EXPECT_EQ(machine.character(1, 40), 0xD1);
    EXPECT_EQ(machine.attribute(1, 40), frame_attribute);
    for (int row = 2; row <= 21; ++row) {
        for (const int column : {39, 40}) {
            // At the first wrong cell ASSERT returns from this helper, which spares a report for
            // each of the 800 cells; the calling test still goes on.
            ASSERT_EQ(machine.character(row, column), divider) << row << "," << column;
            ASSERT_EQ(machine.attribute(row, column), frame_attribute) << row << "," << column;
        }
        for (int column = 41; column <= 78; ++column) {
            ASSERT_EQ(machine.character(row, column), 0) << row << "," << column;
            ASSERT_EQ(machine.attribute(row, column), colour) << row << "," << column;
        }
    }
}

TEST(SplitView, the_first_alt_w_shows_the_document_in_the_left_window_and_the_right_one_blank) {
    struct Case {
        int column;
        int cursor_column;
    };
    // The left window spans columns 1 to 38. A cursor beyond it, as at 60 or on the divider's
    // column 39, is pulled back to 38; one inside it, as at 20, stays.
    const Case cases[] = {{60, 38}, {39, 38}, {38, 38}, {20, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        EditingSession s({.options = yellow_on_blue});
        s.move_to(3, c.column);
        s.press(keys::alt('w'));

        EXPECT_EQ(s.cursor(), (CursorPosition{3, static_cast<std::uint8_t>(c.cursor_column)}));
        const EditorState& state = s.editor.state;
        EXPECT_TRUE(state.windows.split_view);
        EXPECT_FALSE(state.windows.right_active);
        EXPECT_EQ(state.windows.geometry, geometry::left_window);
        // The second document exists from the first Alt+W on, though its window stays blank until
        // Tab enters it and ONE.TXT is still the active one.
        EXPECT_TRUE(state.memory.second_present);
        EXPECT_EQ(name_of(state.active), "ONE.TXT");
        expect_split_screen_with_blank_right_window(s.machine, yellow_on_blue_colour);
        EXPECT_EQ(s.left_window_row(2), first_line.substr(0, 38));
        // Neither window's ruler covers column 39: the single window's cursor mark is gone there.
        EXPECT_EQ(s.machine.attribute(1, 39), frame_attribute);
        EXPECT_EQ(s.frame_name_area(), frame_naming("ONE.TXT"));
        EXPECT_EQ(s.byte_count_field(11), "74 bytes   ");
    }
}

TEST(SplitView, the_split_screen_after_the_first_alt_w) {
    EditingSession s;
    s.move_to(3, 60);
    s.press(keys::alt('w'));
    // Row 1: both windows' rulers, with the divider's tick between them; rows 2 to 21: the
    // left window's text, the dividers, the blank right window.
    EXPECT_EQ(picture(s.machine, 1, 3), (std::vector<std::string>{
        "+---------1---------2---------3-------------------1---------2---------3--------+",
        "#the first line of ONE.TXT, long enough||......................................#",
        "#line two..............................||......................................#",
    }));
    EXPECT_EQ(picture(s.machine, 21, 22), (std::vector<std::string>{
        "#......................................||......................................#",
        "+===================================.ONE.TXT.==================================+",
    }));
}

TEST(SplitView, tab_after_the_first_alt_w_enters_the_new_second_document_at_its_first_cell) {
    EditingSession s;
    // The left cursor is moved away from its start to show that the new document does not take it
    // over: it begins at row 2, column 41, the right window's first cell.
    s.move_to(4, 30);
    s.press({keys::alt('w'), keys::tab});

    const EditorState& state = s.editor.state;
    EXPECT_EQ(s.cursor(), (CursorPosition{2, 41}));
    EXPECT_TRUE(state.windows.right_active);
    EXPECT_EQ(state.windows.geometry, geometry::right_window);
    EXPECT_EQ(name_of(state.active), new_2);
    // Forty empty lines of two bytes each, CR and LF, make the 80 bytes.
    EXPECT_EQ(state.active.line_count, 40);
    EXPECT_EQ(state.active.byte_count, 80u);
    EXPECT_EQ(s.frame_name_area(), frame_naming(new_2));
    EXPECT_EQ(s.byte_count_field(11), "80 bytes   ");
    // The left window keeps what it showed; the right one shows the new document's empty lines.
    EXPECT_EQ(s.left_window_row(2), first_line.substr(0, 38));
    EXPECT_EQ(s.right_window_row(2), window_row_of(""));

    s.type("xyz");
    EXPECT_EQ(s.right_window_row(2), window_row_of("xyz"));
    EXPECT_EQ(s.left_window_row(2), first_line.substr(0, 38));
    EXPECT_TRUE(state.active.modified);
    // With the right window active, ONE.TXT waits in left_record, and its flag must not pick up
    // the typing.
    EXPECT_FALSE(state.windows.left_record.modified);
}

TEST(SplitView, each_window_keeps_its_cursor_top_line_and_scroll_column_across_tabs) {
    EditingSession s;
    s.press(keys::alt('w'));
    // Column 38 is the left window's last, so each Right from there scrolls by one column instead
    // of moving the cursor on the screen. Row 21 does the same for Down further on.
    s.move_to(3, 38);
    s.press(keys::right, 5);  // the left window scrolls by five columns
    s.press(keys::tab);
    s.move_to(21, 45);
    s.press(keys::down, 3);  // the right window scrolls by three lines

    s.press(keys::tab);
    const EditorState& state = s.editor.state;
    EXPECT_EQ(s.cursor(), (CursorPosition{3, 38}));
    EXPECT_EQ(state.active.scroll_column, 5);
    EXPECT_EQ(state.active.top_line, 0);
    EXPECT_EQ(s.left_window_row(2), first_line.substr(5, 38));
    EXPECT_EQ(s.frame_name_area(), frame_naming("ONE.TXT"));
    // The byte count is the document's own, CR LF after its last line included.
    EXPECT_EQ(s.byte_count_field(11), "76 bytes   ");
    // The ruler shows each window from its own scroll column.
    EXPECT_EQ(picture_of(s.machine.text(1, 1, 38)), "----1---------2---------3---------4---");
    EXPECT_EQ(picture_of(s.machine.text(1, 41, 38)), "---------1---------2---------3--------");

    s.press(keys::tab);
    EXPECT_EQ(s.cursor(), (CursorPosition{21, 45}));
    EXPECT_EQ(state.active.top_line, 3);
    EXPECT_EQ(state.active.scroll_column, 0);
    EXPECT_EQ(s.frame_name_area(), frame_naming(new_2));
}

// The left window ends at column 38, but the left margin may stand as far right as 44: every
// key that goes to the margin stops at the window's last column, and what is typed next shows
// right where the cursor stood.
TEST(SplitView, in_the_left_window_the_cursor_stays_inside_it_whatever_the_left_margin) {
    struct Case {
        const char* name;
        std::vector<Keystroke> keys;
        CursorPosition home;  // where the cursor stands once they are pressed
    };
    const Case cases[] = {
        {"Home", {keys::home}, {3, 38}},
        {"Ctrl+Home", {keys::ctrl_home}, {3, 38}},
        {"Ctrl+End", {keys::ctrl_end}, {3, 38}},
        {"Enter", {keys::up, keys::enter}, {3, 38}},
        {"Enter in overwrite mode", {keys::up, keys::insert, keys::enter}, {3, 38}},
        {"Tab there and back after Home", {keys::home, keys::tab, keys::tab}, {3, 38}},
        {"a paste, whose last row ends with Enter", {keys::up, keys::alt('m'), keys::enter,
                                                     platform::keystroke_for('2'), keys::alt('p')},
         {3, 38}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditingSession s;
        s.press(keys::alt('w'));
        s.press(keys::f(4), 43);
        ASSERT_EQ(s.editor.state.margins.left, 44);
        s.move_to(3, 5);
        for (const Keystroke key : c.keys) s.press(key);
        EXPECT_EQ(s.cursor(), c.home);

        s.type("Z");
        const CursorPosition after = s.cursor();
        EXPECT_LE(after.column, 38);
        EXPECT_EQ(s.machine.character(after.row, after.column - 1), 'Z');
    }
}

TEST(SplitView, alt_w_from_either_window_leaves_its_document_in_the_single_window) {
    struct Case {
        const char* behaviour;
        bool from_right;
        int column;         // where the cursor stands in the split view
        int single_column;  // and where it stands in the single window
        const char* shown;
        const char* other;
    };
    // The right window starts 40 columns further right than the single one, so column 50 becomes
    // 10. The left window starts where the single window does, so column 20 stays 20.
    const Case cases[] = {
        {"from the right window", true, 50, 10, new_2, "ONE.TXT"},
        {"from the left window", false, 20, 20, "ONE.TXT", new_2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.behaviour);
        EditingSession s;
        s.press({keys::alt('w'), keys::tab});
        s.type("second");
        if (!c.from_right) s.press(keys::tab);
        s.move_to(2, c.column);

        s.press(keys::alt('w'));
        const EditorState& state = s.editor.state;
        EXPECT_FALSE(state.windows.split_view);
        EXPECT_FALSE(state.windows.right_active);
        EXPECT_EQ(state.windows.geometry, geometry::single_window);
        EXPECT_EQ(s.cursor(), (CursorPosition{2, static_cast<std::uint8_t>(c.single_column)}));
        EXPECT_EQ(name_of(state.active), c.shown);
        // Whichever window was left, the other document ends up in right_record: after Alt+W from
        // the right window ONE.TXT moves there from left_record.
        EXPECT_EQ(name_of(state.windows.right_record), c.other);
        // The single window shows the whole width of its document again, over the dividers.
        const std::string shown_line = c.from_right ? std::string("second") : std::string(first_line);
        EXPECT_EQ(s.machine.text(2, 1, 78), shown_line + std::string(78 - shown_line.size(), '\0'));
        EXPECT_EQ(s.frame_name_area(), frame_naming(c.shown));

        // Alt+S brings the other document in; Alt+W and Tab show it in the right window.
        s.press(keys::alt('s'));
        EXPECT_EQ(name_of(state.active), c.other);
        EXPECT_EQ(s.frame_name_area(), frame_naming(c.other));
        s.press(keys::alt('s'));
        s.press({keys::alt('w'), keys::tab});
        EXPECT_EQ(name_of(state.active), c.other);
        EXPECT_EQ(s.frame_name_area(), frame_naming(c.other));
        // The other document's cursor is where it stood when that document was last shown:
        // column 10 or 20 of the single window is column 50 or 60 of the right window.
        EXPECT_EQ(s.cursor(), (CursorPosition{2, static_cast<std::uint8_t>(c.single_column + 40)}));
    }
}

TEST(SplitView, alt_s_exchanges_the_documents_only_with_a_second_one_and_the_split_view_off) {
    struct Case {
        const char* behaviour;
        std::vector<Keystroke> before;
        CursorPosition cursor;
        bool exchanges;
    };
    const Case cases[] = {
        {"no second document", {}, {4, 30}, false},
        {"the split view on", {keys::alt('w')}, {4, 30}, false},
        {"the split view on, right window", {keys::alt('w'), keys::tab}, {4, 50}, false},
        {"the split view off again", {keys::alt('w'), keys::alt('w')}, {4, 30}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.behaviour);
        EditingSession s;
        for (Keystroke key : c.before) s.press(key);
        s.move_to(c.cursor.row, c.cursor.column);
        const platform::Video::ScreenMemory before = screen_of(s.machine);
        const std::string active = name_of(s.editor.state.active);
        const std::string other = name_of(s.editor.state.windows.right_record);

        s.press(keys::alt('s'));
        const EditorState& state = s.editor.state;
        EXPECT_EQ(s.cursor(), c.cursor);
        if (!c.exchanges) {
            EXPECT_EQ(screen_of(s.machine), before);
            EXPECT_EQ(name_of(state.active), active);
            EXPECT_EQ(name_of(state.windows.right_record), other);
            continue;
        }
        EXPECT_EQ(name_of(state.active), new_2);
        EXPECT_EQ(name_of(state.windows.right_record), "ONE.TXT");
        EXPECT_EQ(s.frame_name_area(), frame_naming(new_2));
        EXPECT_EQ(s.byte_count_field(11), "80 bytes   ");
        EXPECT_EQ(s.machine.text(2, 1, 78), std::string(78, '\0'));
        s.press(keys::alt('s'));
        EXPECT_EQ(name_of(state.active), "ONE.TXT");
        EXPECT_EQ(s.frame_name_area(), frame_naming("ONE.TXT"));
        EXPECT_EQ(s.byte_count_field(11), "76 bytes   ");
        EXPECT_EQ(s.machine.text(2, 1, 62), first_line);
    }
}

TEST(SplitView, alt_s_keeps_the_cursor_on_the_screen_and_shows_the_other_document_from_its_own_top_line) {
    EditingSession s;
    s.press({keys::alt('w'), keys::tab});
    s.move_to(21, 41);
    s.press(keys::down, 3);  // the second document's top line is 3
    s.press({keys::alt('w'), keys::alt('s')});
    // Moved while ONE.TXT is shown, so the position belongs to that document; after Alt+S the
    // second one takes it over on the screen but keeps its own top line.
    s.move_to(5, 30);

    s.press(keys::alt('s'));
    const EditorState& state = s.editor.state;
    EXPECT_EQ(name_of(state.active), new_2);
    EXPECT_EQ(s.cursor(), (CursorPosition{5, 30}));
    EXPECT_EQ(state.active.top_line, 3);
    // Line numbers count from the top line: row 5 shows line 7.
    EXPECT_EQ(s.machine.text(24, 8, 1), "7");
    // The document put away keeps its place in its record.
    EXPECT_EQ(state.windows.right_record.cursor_row, 5);
    EXPECT_EQ(state.windows.right_record.cursor_column, 30);
}

struct AllocationFailure {
    const char* behaviour;
    MachineSize size;
    // In the last case 64 pages would serve both stores, as a later test shows, so a count of 1
    // means that nothing stays reserved for the second document while the first keeps its handle.
    std::size_t handles;  // expanded-memory handles held afterwards
};

// Machines without room for the second document: its store, or its block with the line
// index and the screen save area, cannot be had.
const AllocationFailure allocation_failures[] = {
    {"no expanded memory, conventional memory for one store", {0, 100}, 0},
    {"no expanded memory, no room for the second document block", {0, 130}, 0},
    {"the first document in expanded memory, no room for the block", {64, 16}, 1},
};

// The allocation error box: rows 11 to 13, columns 16 to 63.
const std::vector<std::string> allocation_error_box = {
    "+==============================================+",
    "#        ERROR: Cannot allocate memory         #",
    "+==============================================+",
};

std::vector<std::uint16_t> divisors_of(const std::vector<platform::RecordedTone>& tones) {
    std::vector<std::uint16_t> divisors;
    for (const platform::RecordedTone& tone : tones) {
        EXPECT_EQ(tone.ticks, 1);
        divisors.push_back(tone.divisor);
    }
    return divisors;
}

TEST(SplitView, without_memory_for_the_second_document_alt_w_shows_the_error_box_each_time) {
    for (const AllocationFailure& c : allocation_failures) {
        SCOPED_TRACE(c.behaviour);
        EditingSession s({.size = c.size});
        const EditorState& state = s.editor.state;

        // The box stays up after the key; the main loop's redraw then paints over it.
        EXPECT_EQ(toggle_split_view(s.editor), Next::redraw);
        EXPECT_EQ(picture(s.machine, 11, 13, 16, 63), allocation_error_box);
        for (int column = 16; column <= 63; ++column) {
            // The message is 29 characters long and starts at column 25, after the border at 16
            // and eight blanks; columns 25 to 53 have 70h, the rest of the row 71h.
            const bool text = column >= 25 && column < 25 + 29;
            EXPECT_EQ(s.machine.attribute(12, column), text ? 0x70 : 0x71) << column;
            EXPECT_EQ(s.machine.attribute(11, column), 0x71) << column;
        }
        EXPECT_EQ(divisors_of(s.machine.tones()), (std::vector<std::uint16_t>{900, 700, 900}));
        // More than 40 ticks pass after the third beep.
        EXPECT_GT(s.machine.ticks() - s.machine.tones().back().at_tick, 40u);
        EXPECT_TRUE(state.memory.allocation_failed);
        EXPECT_FALSE(state.memory.second_present);
        EXPECT_FALSE(state.windows.split_view);
        EXPECT_EQ(state.windows.geometry, geometry::single_window);
        EXPECT_EQ(s.machine.ems().handles_in_use(), c.handles);

        // Every later Alt+W shows the box again, and nothing else happens.
        s.press(keys::alt('w'));
        EXPECT_EQ(s.machine.tones().size(), 6u);
        EXPECT_FALSE(state.windows.split_view);
        EXPECT_EQ(toggle_split_view(s.editor), Next::redraw);
        EXPECT_EQ(picture(s.machine, 11, 13, 16, 63), allocation_error_box);
        EXPECT_EQ(s.machine.tones().size(), 9u);
        EXPECT_EQ(s.machine.ems().handles_in_use(), c.handles);

        // The first document is still shown and edited in the single window.
        s.type("Q");
        EXPECT_EQ(s.machine.text(2, 1, 63), "Q" + std::string(first_line));
        // The box covered 48 columns of row 12, where the document has no text, so the redraw has
        // to bring back NUL cells.
        EXPECT_EQ(s.machine.text(12, 16, 48), std::string(48, '\0'));
        s.press(keys::alt('s'));
        EXPECT_EQ(name_of(state.active), "ONE.TXT");
    }
}

enum class Store { conventional, expanded };

// A store in expanded memory is reached through the page frame, so its record carries the frame's
// segment. Two documents there share that one segment; what tells them apart is the page mapping.
Store store_of(const WindowRecord& record) {
    return record.text_segment == ExpandedMemory::frame_segment ? Store::expanded : Store::conventional;
}

TEST(SplitView, both_documents_keep_their_text_in_whatever_memory_serves_them) {
    struct Case {
        const char* behaviour;
        MachineSize size;
        std::string_view options;
        Store first;
        Store second;
    };
    // The size's first number is the count of expanded-memory pages: 6 are enough for one store
    // but not for two, so the second document falls back to conventional memory. Members left out
    // keep their defaults.
    const Case cases[] = {
        {"no expanded memory", {0}, "", Store::conventional, Store::conventional},
        {"expanded memory refused with /nem", {64}, " /nem", Store::conventional, Store::conventional},
        {"pages for the first document only", {6}, "", Store::expanded, Store::conventional},
        {"pages for both documents", {64}, "", Store::expanded, Store::expanded},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.behaviour);
        EditingSession s({.size = c.size, .options = c.options});
        const EditorState& state = s.editor.state;
        s.press(keys::alt('w'));
        s.type("LEFT ");
        s.press(keys::tab);
        s.type("RIGHT");
        EXPECT_EQ(store_of(state.active), c.second);
        EXPECT_EQ(store_of(state.windows.left_record), c.first);

        // Each window shows its own document's text when it is drawn again.
        s.press(keys::tab);
        EXPECT_EQ(s.left_window_row(2), ("LEFT " + std::string(first_line)).substr(0, 38));
        s.press(keys::tab);
        EXPECT_EQ(s.right_window_row(2), window_row_of("RIGHT"));
        s.press({keys::alt('w'), keys::alt('s')});
        EXPECT_EQ(s.machine.text(2, 1, 67), "LEFT " + std::string(first_line));
        s.press(keys::alt('s'));
        // The explicit length keeps the two NUL cells after the text, which show that nothing of
        // ONE.TXT's longer line is left there.
        EXPECT_EQ(s.machine.text(2, 1, 7), std::string("RIGHT\0\0", 7));
    }
}

TEST(SplitView, with_both_documents_in_expanded_memory_the_mapping_changes_before_the_records) {
    EditingSession s;
    const EditorState& state = s.editor.state;
    s.press(keys::alt('w'));
    std::vector<std::string> active_at_switch;
    // Installed after the first Alt+W, so the calls that set up the second document are not
    // recorded. Each mapping switch notes which document was active when it came: finding the one
    // being left shows that the records had not yet been exchanged.
    s.machine.ems().observe_calls([&](ExpandedMemory::Function function) {
        if (function == ExpandedMemory::Function::page_map_context) active_at_switch.push_back(name_of(state.active));
    });
    struct Step {
        const char* behaviour;
        Keystroke key;
        const char* active_after;
        std::vector<std::string> switched_while_active;  // the active document at each switch
    };
    // Exactly one switch belongs to each exchange, made by Tab or Alt+S. Alt+W keeps the active
    // document, so its pages stay mapped and the list is empty.
    const Step steps[] = {
        {"Tab to the right window", keys::tab, new_2, {"ONE.TXT"}},
        {"Tab to the left window", keys::tab, "ONE.TXT", {new_2}},
        {"Alt+W off: the active document stays", keys::alt('w'), "ONE.TXT", {}},
        {"Alt+S", keys::alt('s'), new_2, {"ONE.TXT"}},
        {"Alt+S back", keys::alt('s'), "ONE.TXT", {new_2}},
        {"Alt+W on", keys::alt('w'), "ONE.TXT", {}},
        {"Tab to the right window again", keys::tab, new_2, {"ONE.TXT"}},
        {"Alt+W off from the right window", keys::alt('w'), new_2, {}},
        {"Alt+S with the left window's document waiting", keys::alt('s'), "ONE.TXT", {new_2}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.behaviour);
        active_at_switch.clear();
        s.press(step.key);
        EXPECT_EQ(active_at_switch, step.switched_while_active);
        EXPECT_EQ(name_of(state.active), step.active_after);
        const bool second_mapped = (state.memory.ems_flags & ems_flag::second_mapped) != 0;
        EXPECT_EQ(second_mapped, name_of(state.active) == new_2);
    }
    // The observer refers to active_at_switch, which is destroyed before s, so it is taken off
    // first.
    s.machine.ems().observe_calls({});
}

TEST(SplitView, a_second_document_outside_the_page_frame_is_switched_to_without_the_manager) {
    // Six pages hold the first document, and the second lives in conventional memory. The first
    // one's pages can stay mapped throughout, so the exchanges need no call.
    EditingSession s({.size = {6}});
    s.press(keys::alt('w'));
    int calls = 0;
    s.machine.ems().observe_calls([&](ExpandedMemory::Function) { ++calls; });
    // Four exchanges, by Tab, Tab, Alt+S and Alt+S, with the split view closed between them; an
    // even number brings ONE.TXT back.
    s.press({keys::tab, keys::tab, keys::alt('w'), keys::alt('s'), keys::alt('s')});
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(name_of(s.editor.state.active), "ONE.TXT");
    s.machine.ems().observe_calls({});
}

}  // namespace
}  // namespace wup
