/*
 * Checks the screen frame and the status rows by drawing into a test machine's video memory and
 * reading characters and attributes back. The tests set fields of the editor state directly, call
 * the drawing functions and compare strings of cells, so stray writes beside the expected text are
 * seen too. Row 22 is the lower frame line with the file name, rows 23 and 24 hold the status
 * texts. The labels go over the frame, so their tests call draw_screen_frame first.
 */
#include "core/status_line.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "support/test_editor.h"

namespace wup {
namespace {

using namespace std::string_literals;

class StatusLineTest : public ::testing::Test {
protected:
    // Writes a name straight into the active record. Clearing the field first removes the letters
    // of an earlier, longer name. std::copy checks no bounds, so file_name must fit the field; the
    // longest used here is 50 characters.
    void name(std::string_view file_name) {
        WindowRecord& record = t.editor.state.active;
        record.file_name = {};
        std::copy(file_name.begin(), file_name.end(), record.file_name.begin());
        record.name_length = static_cast<std::uint16_t>(file_name.size());
    }

    std::string attributes(int row, int column, int length) const {
        std::string out;
        for (int i = 0; i < length; ++i) out += static_cast<char>(t.machine.attribute(row, column + i));
        return out;
    }

    // A row of 80 cells as expected: `base` everywhere, then each text put in at its column.
    static std::string row_with(char base, std::initializer_list<std::pair<int, std::string>> texts) {
        // Each text replaces as many cells as it is long, so the row stays at 80 cells if the text
        // ends by column 79: {1, "80 bytes"} fills columns 1 to 8.
        std::string row(80, base);
        for (const auto& [column, text] : texts) row.replace(column, text.size(), text);
        return row;
    }

    test_support::TestEditor t;
};

TEST_F(StatusLineTest, screen_frame_clears_the_screen_and_draws_the_double_frame) {
    for (int row = 0; row < 25; ++row) {
        // A letter and a colour that the expected screen does not contain, so a cell the frame
        // leaves out fails the comparison.
        for (int column = 0; column < 80; ++column) t.machine.video().set_cell(row, column, {'x', 0x4F});
    }
    draw_screen_frame(t.editor);
    const std::string blank(80, ' ');
    const std::string side = "\xBA" + std::string(78, ' ') + "\xBA";
    const std::string side_attributes = "\x01" + std::string(78, '\x02') + "\x01";
    EXPECT_EQ(t.machine.text(0, 0, 80), blank);
    EXPECT_EQ(t.machine.text(1, 0, 80), "\xC9" + std::string(78, '\xCD') + "\xBB");
    EXPECT_EQ(attributes(1, 0, 80), std::string(80, '\x01'));
    for (int row = 2; row <= 21; ++row) {
        EXPECT_EQ(t.machine.text(row, 0, 80), side) << "row " << row;
        EXPECT_EQ(attributes(row, 0, 80), side_attributes) << "row " << row;
    }
    EXPECT_EQ(t.machine.text(22, 0, 80), "\xC8" + std::string(78, '\xCD') + "\xBC");
    EXPECT_EQ(attributes(22, 0, 80), std::string(80, '\x01'));
    for (int row : {0, 23, 24}) {
        EXPECT_EQ(t.machine.text(row, 0, 80), blank);
        EXPECT_EQ(attributes(row, 0, 80), std::string(80, '\x02'));
    }
}

TEST_F(StatusLineTest, new_document_name_stands_between_nul_cells_from_column_36) {
    draw_screen_frame(t.editor);
    name("c:\\new");
    draw_file_name(t.editor);
    // The s suffix keeps the NUL cells, at which a plain literal would end. From column 35: frame,
    // NUL at 36, six letters at 37 to 42, NUL at 43, frame at 44.
    EXPECT_EQ(t.machine.text(22, 35, 10), "\xCD\0c:\\new\0\xCD"s);
    EXPECT_EQ(attributes(22, 35, 10), "\x01" + std::string(8, '\x70') + "\x01");
}

TEST_F(StatusLineTest, file_name_label_is_centred_on_column_40) {
    struct Case {
        std::string name;
        int first_column;
    };
    // The label is the name with a NUL cell on either side and starts at 40 minus half its length,
    // rounded down: 11 characters make a label of 13, which starts at 40 - 6 = 34. An empty name
    // still shows two NUL cells, at 39 and 40.
    const Case cases[] = {
        {"c:\\abcd.txt", 34},   // 11 characters
        {"c:\\abcde.txt", 33},  // 12
        {"a", 39},
        {"", 39},
        {std::string(50, 'n'), 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh frame removes the previous label; the one for "a" covers just columns 39 to 41.
        draw_screen_frame(t.editor);
        name(c.name);
        draw_file_name(t.editor);
        const std::string label = "\0"s + c.name + "\0"s;
        EXPECT_EQ(t.machine.text(22, 0, 80),
                  row_with('\xCD', {{0, "\xC8"}, {c.first_column, label}, {79, "\xBC"}}));
        EXPECT_EQ(attributes(22, c.first_column, static_cast<int>(label.size())),
                  std::string(label.size(), '\x70'));
    }
}

TEST_F(StatusLineTest, a_name_length_beyond_the_field_shows_the_whole_field_only) {
    draw_screen_frame(t.editor);
    name(std::string(50, 'n'));
    // The length has to be cut to the 50-character field, or the label would run on into whatever
    // follows the name. The label takes 52 cells, columns 14 to 65.
    t.editor.state.active.name_length = 0xFFFF;
    draw_file_name(t.editor);
    EXPECT_EQ(t.machine.text(22, 14, 52), "\0"s + std::string(50, 'n') + "\0"s);
    EXPECT_EQ(t.machine.character(22, 13), 0xCD);
    EXPECT_EQ(t.machine.character(22, 66), 0xCD);
}

TEST_F(StatusLineTest, a_shorter_name_after_a_longer_one_leaves_no_trace) {
    draw_screen_frame(t.editor);
    name("c:\\a\\very\\long\\path\\to\\some\\file.txt");
    draw_file_name(t.editor);
    // The long name has 36 characters and its label covers columns 21 to 58, the new one 36 to 43.
    // Without clearing, the old ends could stay on both sides.
    clear_file_name_area(t.editor);
    name("c:\\new");
    draw_file_name(t.editor);
    EXPECT_EQ(t.machine.text(22, 0, 80), row_with('\xCD', {{0, "\xC8"}, {36, "\0c:\\new\0"s}, {79, "\xBC"}}));
    for (int column = 0; column < 80; ++column) {
        EXPECT_EQ(t.machine.attribute(22, column), column >= 36 && column <= 43 ? 0x70 : 0x01) << column;
    }
}

TEST_F(StatusLineTest, clearing_the_file_name_area_touches_columns_3_to_67_only) {
    for (int column = 0; column < 80; ++column) t.machine.video().set_cell(22, column, {'x', 0x70});
    clear_file_name_area(t.editor);
    EXPECT_EQ(t.machine.text(22, 0, 80), row_with('x', {{3, std::string(65, '\xCD')}}));
    EXPECT_EQ(attributes(22, 0, 80), row_with('\x70', {{3, std::string(65, '\x01')}}));
}

TEST_F(StatusLineTest, byte_count_shows_its_digits_then_bytes) {
    struct Case {
        std::uint32_t byte_count;
        std::string digits;
    };
    const Case cases[] = {{80, "80"}, {1234, "1234"}, {2, "2"}, {64002, "64002"}, {4294967295u, "4294967295"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.digits);
        draw_screen_frame(t.editor);
        t.editor.state.active.byte_count = c.byte_count;
        draw_byte_count(t.editor);
        const int length = static_cast<int>(c.digits.size());
        EXPECT_EQ(t.machine.text(23, 1, length + 9), c.digits + " bytes   ");
        EXPECT_EQ(attributes(23, 1, length), std::string(c.digits.size(), '\x02'));
        EXPECT_EQ(attributes(23, 1 + length, 9), std::string(9, '\x03'));
    }
}

TEST_F(StatusLineTest, a_smaller_byte_count_clears_the_longer_one) {
    draw_screen_frame(t.editor);
    t.editor.state.active.byte_count = 12345;
    draw_byte_count(t.editor);
    t.editor.state.active.byte_count = 80;
    draw_byte_count(t.editor);
    // "12345 bytes" ends at column 11 and "80 bytes" at column 8, so columns 9 to 11 have to turn
    // blank.
    EXPECT_EQ(t.machine.text(23, 0, 16), " 80 bytes       ");
}

TEST_F(StatusLineTest, status_line_reads_as_a_new_document_shows_it) {
    draw_screen_frame(t.editor);
    t.editor.state.active.byte_count = 80;
    draw_byte_count(t.editor);
    draw_status_texts(t.editor);
    draw_memory_label(t.editor);
    // "\x1B" and "F3" are separate literals because a hex escape takes in every hex digit after it
    // and would swallow the F and the 3. The 13 label cells from column 60 put the arrows at
    // columns 73 and 79.
    EXPECT_EQ(t.machine.text(23, 0, 80),
              row_with(' ', {{1, "80 bytes"}, {15, "F1-Save"}, {26, "F7-Keys"}, {35, "CTL-F1 HELP"}, {47, "LOW RAM"},
                             {60, "Left Margin  \x1B" "F3 F4\x1A"}}));
    EXPECT_EQ(t.machine.text(24, 0, 80),
              row_with(' ', {{1, "Line:"}, {15, "F2-Print"}, {26, "F8-Load"}, {35, "ALT-X Quit"}, {47, "ALT-R Reset"},
                             {60, "Right Margin \x1B" "F5 F6\x1A"}}));
    EXPECT_EQ(attributes(23, 0, 80),
              row_with('\x02', {{3, std::string(9, '\x03')}, {15, std::string(7, '\x03')}, {26, std::string(7, '\x03')},
                                {35, std::string(11, '\x03')}, {47, std::string(7, '\x09')},
                                {60, std::string(13, '\x03') + "\x0C" + std::string(5, '\x03') + "\x0C"}}));
    EXPECT_EQ(attributes(24, 0, 80),
              row_with('\x02', {{1, std::string(5, '\x03')}, {15, std::string(8, '\x03')}, {26, std::string(7, '\x03')},
                                {35, std::string(10, '\x04')}, {47, std::string(11, '\x03')},
                                {60, std::string(13, '\x03') + "\x0C" + std::string(5, '\x03') + "\x0C"}}));
}

TEST_F(StatusLineTest, memory_label_names_where_the_documents_live) {
    struct Case {
        bool ems_in_use;
        std::string label;
    };
    for (const Case& c : {Case{true, "EMS MEMORY"}, Case{false, "LOW RAM"}}) {
        SCOPED_TRACE(c.label);
        // Without a new frame the last three letters of EMS MEMORY could stay behind the shorter
        // LOW RAM.
        draw_screen_frame(t.editor);
        t.editor.state.memory.ems_in_use = c.ems_in_use;
        draw_memory_label(t.editor);
        EXPECT_EQ(t.machine.text(23, 46, 12), row_with(' ', {{47, c.label}}).substr(46, 12));
        EXPECT_EQ(attributes(23, 47, static_cast<int>(c.label.size())), std::string(c.label.size(), '\x09'));
        EXPECT_EQ(t.machine.attribute(23, 47 + static_cast<int>(c.label.size())), 0x02);
    }
}

}  // namespace
}  // namespace wup
