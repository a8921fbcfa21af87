/*
 * Runs the help viewer on a test machine, against help files made in memory and written to a
 * temporary drive. HelpFile labels its records, so six characters of the screen tell which page is
 * shown; HelpRun holds drive, machine and editor together and logs that label and the cursor at
 * each wait for a key. A test writes the file and queues its keys first, then runs the viewer. If
 * the keys run out the run ends in ScriptEnded, with the screen as it was at that wait; if the
 * viewer leaves by itself it returns Next::redraw.
 */
#include "tools/help_viewer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/main_loop.h"
#include "core/editor.h"
#include "document/document_memory.h"
#include "platform/keyboard_layout.h"
#include "platform/test/test_machine.h"
#include "support/screen_copy.h"
#include "support/screen_picture.h"
#include "support/temporary_drive.h"
#include "support/test_editor.h"
#include "tools/help_file_format.h"

namespace wup {
namespace {

namespace keys = platform::keys;
namespace fs = std::filesystem;
using platform::CursorPosition;
using platform::CursorShape;
using platform::ScriptEnded;
using test_support::screen_of;
using test_support::ScreenPicture;

// This place and shape differ from those the viewer sets while it runs, so finding them afterwards
// proves that they were given back.
constexpr CursorPosition cursor_at_ctrl_f1{15, 60};
constexpr CursorShape shape_at_ctrl_f1{7, 1};

// A help file made by the test: each record begins with its page and record number
// ("P07R03"), and the menu's items hold their keys 1 to 8 in column 25.
class HelpFile {
public:
    // The file is filled with blanks at its full size first, because put overwrites and doesn't
    // append. The menu items go into page 0, so there must be at least one page.
    explicit HelpFile(std::size_t pages = help_file::page_count) : bytes_(pages * help_file::page_bytes, ' ') {
        for (std::size_t page = 0; page < pages; ++page) {
            for (std::size_t record = 0; record < help_file::records_per_page; ++record) {
                put(page, record, 0, label(page, record));
                put(page, record, help_file::shown_bytes, "\r\n");
            }
        }
        for (std::size_t item = 0; item < help_file::item_count; ++item) {
            put(0, help_file::first_item_record + item, help_file::key_column, std::string(1, help_file::item_key(item)));
        }
    }

    // Two digits a number keep the label at six characters for numbers below 100, the width
    // shown_label reads. Page 7, record 3 gives "P07R03".
    static std::string label(std::size_t page, std::size_t record) {
        const auto two_digits = [](std::size_t n) { return std::string(n < 10 ? "0" : "") + std::to_string(n); };
        return "P" + two_digits(page) + "R" + two_digits(record);
    }

    // Replaces as many bytes as the text has, so later records keep their offsets. Text that is
    // too long for its record runs on into the next, CR LF included. Returning the object lets a
    // test write HelpFile{}.put(...) as an argument.
    HelpFile& put(std::size_t page, std::size_t record, std::size_t column, std::string_view text) {
        bytes_.replace(page * help_file::page_bytes + record * help_file::record_bytes + column, text.size(), text);
        return *this;
    }
    HelpFile& cut_to(std::size_t size) {
        bytes_.resize(size);
        return *this;
    }
    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_;
};

// The default environment has no WUPHLP, so a test that gives no environment relies on the current
// directory.
struct Where {
    std::vector<std::string> environment = {"COMSPEC=C:\\COMMAND.COM"};
    std::string working_directory;  // below drive C:; empty: its root
};

struct HelpRun {
    // The hook also runs at the wait that ends the script, so a run that ends there logs one entry
    // more than the keys it took. The hook holds this object's address: a HelpRun must stay where
    // it was made.
    explicit HelpRun(Where where = {}) : machine(setup(drive, where)), editor(machine) {
        machine.video().set_cursor_position(cursor_at_ctrl_f1);
        machine.video().set_cursor_shape(shape_at_ctrl_f1);
        machine.on_wait_key([this] {
            pages_seen.push_back(shown_label());
            cursors_seen.push_back(machine.video().cursor_position());
        });
    }

    // Static, because it runs in the constructor's initializer list, before the machine exists. A
    // working directory is made on the host before the machine is given it.
    static platform::TestMachineSetup setup(const test_support::TemporaryDrive& drive, const Where& where) {
        platform::TestMachineSetup s;
        s.drive_c_root = drive.path();
        s.environment = where.environment;
        if (!where.working_directory.empty()) {
            s.working_directory = drive.path() / where.working_directory;
            fs::create_directories(s.working_directory);
        }
        return s;
    }

    // An empty directory puts the file in the root of drive C:.
    void write_help(const fs::path& directory, const HelpFile& file = HelpFile{}) const {
        drive.write(directory / "wup.hlp", file.bytes());
    }
    // Runs the viewer until it waits for a key the script does not hold.
    void run_until_waiting() { EXPECT_THROW(help_viewer(editor), ScriptEnded); }

    // The label of the record on the edit window's first row: which page is shown.
    std::string shown_label() const { return machine.text(2, 1, 6); }
    // The item rows whose bar columns are light grey on brown.
    std::vector<int> bar_rows() const {
        // A row counts when all 26 columns from 25 to 50 have the bar's colour. Collecting rows,
        // rather than stopping at the first, lets a test notice a second bar left behind by a
        // move.
        std::vector<int> rows;
        for (int row = 9; row <= 16; ++row) {
            bool bar = true;
            for (int column = 25; column <= 50; ++column) bar = bar && machine.attribute(row, column) == 0x67;
            if (bar) rows.push_back(row);
        }
        return rows;
    }

    // The order of these members matters: the machine is set up from the drive's path and the
    // editor from the machine, and members are built in the order they are declared.
    test_support::TemporaryDrive drive;
    platform::TestMachine machine;
    Editor editor;
    std::vector<std::string> pages_seen;  // at every wait for a key
    std::vector<CursorPosition> cursors_seen;
};

TEST(HelpViewer, pages_show_each_character_in_the_colour_of_its_kind) {
    HelpRun run;
    HelpFile file;
    // One byte for each kind the viewer colours, written over the label. Text, B0h and 01h share
    // one colour; the double line CDh, B1h, and the group B2h, FFh, C4h have others.
    file.put(0, 0, 0, "Ab\xCD\xB1\xB2\xFF\xB0\xC4\x01~");
    // Eight characters from byte 70 end at byte 77, the last one shown.
    file.put(0, 19, 70, "lastcell");
    run.write_help("", file);
    // These stand for the window's frame in columns 0 and 79. A page fills columns 1 to 78 between
    // them, so both cells must come through unchanged.
    run.machine.video().set_cell(2, 0, {0xBA, 0x1F});
    run.machine.video().set_cell(2, 79, {0xBA, 0x1F});
    run.run_until_waiting();
    EXPECT_TRUE(shows(run.machine, ScreenPicture{2, 0, {"║Ab═▒▓\u00A0░─☺~ "}, {"FttRBLLtLttt"},
                                                 {{'F', 0x1F}, {'t', 0x30}, {'R', 0x34}, {'B', 0x01}, {'L', 0x0C}}}));
    // Bytes 78 and 79 of a record, its CR LF, are never shown.
    EXPECT_EQ(run.machine.text(21, 71, 9), "lastcell ");
    EXPECT_EQ(run.machine.character(2, 79), 0xBA);
    EXPECT_EQ(run.machine.attribute(2, 79), 0x1F);
    EXPECT_EQ(run.shown_label(), "Ab\xCD\xB1\xB2\xFF");
}

TEST(HelpViewer, the_menu_opens_with_the_bar_on_the_first_item_in_light_grey_on_brown) {
    HelpRun run;
    run.write_help("");
    run.run_until_waiting();
    // A record's byte n shows in column n + 1, so the key from byte 25 stands in column 26. The
    // picture starts one column before the bar and ends one after it, which checks both of its
    // edges.
    EXPECT_TRUE(shows(run.machine, ScreenPicture{9, 24, {"  1                         "}, {"tBBBBBBBBBBBBBBBBBBBBBBBBBBt"},
                                                 {{'t', 0x30}, {'B', 0x67}}}));
    EXPECT_EQ(run.machine.video().cursor_position(), (CursorPosition{9, 26}));
    EXPECT_EQ(run.machine.video().cursor_shape(), (CursorShape{7, 7}));
}

TEST(HelpViewer, the_arrows_move_the_bar_between_the_first_and_the_eighth_item) {
    struct Case {
        std::vector<Keystroke> keys;
        int row;
    };
    // The items stand in rows 9 to 16. Seven steps down reach the last, and two more change
    // nothing: the bar doesn't wrap round.
    const Case cases[] = {
        {{}, 9},
        {{keys::down}, 10},
        {{keys::down, keys::down, keys::up}, 10},
        {{keys::up}, 9},
        {std::vector<Keystroke>(7, keys::down), 16},
        {std::vector<Keystroke>(9, keys::down), 16},
        {{0x50E0, 0x50E0}, 11},  // the grey arrows
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        HelpRun run;
        run.write_help("");
        for (const Keystroke key : c.keys) run.machine.press(key);
        run.run_until_waiting();
        EXPECT_EQ(run.bar_rows(), std::vector<int>{c.row});
        EXPECT_EQ(run.machine.video().cursor_position(), (CursorPosition{static_cast<std::uint8_t>(c.row), 26}));
        EXPECT_EQ(run.shown_label(), "P00R00");
    }
}

TEST(HelpViewer, each_digit_shows_its_topic_and_the_page_keys_stop_at_its_ends) {
    for (const help_file::Topic& topic : help_file::topics) {
        SCOPED_TRACE(topic.key);
        HelpRun run;
        // The menu file is the same for all topics; the page labels tell which of them was opened.
        run.write_help("");
        // The bar stands on another item: the digit counts, not the bar.
        run.machine.press({keys::down, keys::down, platform::keystroke_for(static_cast<std::uint8_t>(topic.key))});
        // Both ends belong to the topic, so one of a single page gives 1.
        const int pages = topic.last_page - topic.first_page + 1;
        // The first three entries are the menu's waits for the two arrows and the digit. The
        // fourth is the topic's first page, waiting for the next key.
        std::vector<std::string> expected = {"P00R00", "P00R00", "P00R00", HelpFile::label(topic.first_page, 0)};
        run.machine.press(keys::page_up);
        // Page up on the first page stays there.
        expected.push_back(HelpFile::label(topic.first_page, 0));
        // One press more than there are pages to move on to, so the last must stay put. A topic of
        // pages 4 to 6 would show 5, 6, 6 here, and 5, 4, 4 on the way back.
        for (int i = 0; i < pages; ++i) {
            run.machine.press(keys::page_down);
            expected.push_back(HelpFile::label(std::min<int>(topic.first_page + i + 1, topic.last_page), 0));
        }
        for (int i = 0; i < pages; ++i) {
            run.machine.press(keys::page_up);
            expected.push_back(HelpFile::label(std::max<int>(topic.last_page - i - 1, topic.first_page), 0));
        }
        run.run_until_waiting();
        EXPECT_EQ(run.pages_seen, expected);
        // Away from the text while the pages are shown.
        EXPECT_EQ(run.cursors_seen.back(), (CursorPosition{0, 1}));
    }
}

TEST(HelpViewer, esc_goes_back_from_a_topic_to_the_menu_with_the_bar_where_it_was) {
    HelpRun run;
    run.write_help("");
    run.machine.press({keys::down, keys::down, '2', keys::page_down, keys::page_down, keys::escape});
    run.run_until_waiting();
    EXPECT_EQ(run.pages_seen.back(), "P00R00");
    // The digit 2 belongs to row 10, but the bar was on row 11 and stays there: choosing by digit
    // doesn't move it.
    EXPECT_EQ(run.bar_rows(), std::vector<int>{11});
    EXPECT_EQ(run.machine.video().cursor_position(), (CursorPosition{11, 26}));
    // The menu page was read again: its last record shows too.
    EXPECT_EQ(run.machine.text(21, 1, 6), "P00R19");
}

TEST(HelpViewer, enter_chooses_the_item_under_the_bar_and_the_eighth_leaves) {
    for (std::size_t item = 0; item < help_file::item_count; ++item) {
        SCOPED_TRACE(item);
        HelpRun run;
        run.write_help("");
        for (std::size_t i = 0; i < item; ++i) run.machine.press(keys::down);
        run.machine.press(keys::enter);
        // The last item has no topic, so topics is not indexed with it.
        if (item + 1 < help_file::item_count) {
            run.run_until_waiting();
            EXPECT_EQ(run.shown_label(), HelpFile::label(help_file::topics[item].first_page, 0));
            // Keeps the topic table in the order of the menu items; the line above relies on it.
            EXPECT_EQ(help_file::topics[item].key, help_file::item_key(item));
        } else {
            EXPECT_EQ(help_viewer(run.editor), Next::redraw);
        }
    }
}

TEST(HelpViewer, enter_on_an_item_whose_key_names_no_topic_leaves) {
    HelpRun run;
    // Record 9 is the third item, which two steps down reach. Enter takes its key from the page's
    // text, not from the bar's place, or this would open the third topic.
    run.write_help("", HelpFile{}.put(0, 9, help_file::key_column, "x"));
    run.machine.press({keys::down, keys::down, keys::enter});
    EXPECT_EQ(help_viewer(run.editor), Next::redraw);
    EXPECT_EQ(run.machine.keys_left(), 0u);
}

TEST(HelpViewer, eight_leaves_and_other_keys_on_the_menu_are_ignored) {
    HelpRun run;
    run.write_help("");
    // The keys before '8' must leave the menu as it is. The 'x' after it shows that the viewer
    // reads nothing more once it has been told to leave.
    run.machine.press({keys::escape, '9', '0', 'a', keys::f(1), keys::page_down, keys::left, keys::tab, '8', 'x'});
    EXPECT_EQ(help_viewer(run.editor), Next::redraw);
    EXPECT_EQ(run.machine.keys_left(), 1u);
    // The expected list takes its length from the log, so this says that every wait showed the
    // menu page.
    EXPECT_EQ(std::vector<std::string>(run.pages_seen.size(), "P00R00"), run.pages_seen);
    EXPECT_EQ(run.cursors_seen.back(), (CursorPosition{9, 26}));
    // The cursor is given back its shape and place, and the file is closed.
    EXPECT_EQ(run.machine.video().cursor_position(), cursor_at_ctrl_f1);
    EXPECT_EQ(run.machine.video().cursor_shape(), shape_at_ctrl_f1);
    // The handle is still in the editor's state. DOS refusing to close it shows that the viewer
    // has closed it already.
    EXPECT_EQ(run.machine.dos().close(run.editor.state.help.handle), platform::DosError::invalid_handle);
}

TEST(HelpViewer, every_opening_starts_on_the_first_item_and_leaves_no_file_open) {
    HelpRun run;
    run.write_help("");
    // One editor serves all the openings, so a bar position or an open file left by one would
    // carry over to the next.
    for (int i = 0; i < 30; ++i) {
        run.machine.press({keys::down, keys::down, '8'});
        ASSERT_EQ(help_viewer(run.editor), Next::redraw) << i;
        ASSERT_EQ(run.cursors_seen.front(), (CursorPosition{9, 26})) << i;
        // Emptied so that front() is the first wait of the next opening.
        run.cursors_seen.clear();
    }
}

TEST(HelpViewer, a_short_file_opens_and_pages_past_its_end_show_blank) {
    HelpRun run;
    // Half of page 1, then nothing.
    run.write_help("", HelpFile{}.cut_to(help_file::page_bytes + 10 * help_file::record_bytes));
    run.machine.press({'2', keys::page_down});
    std::vector<std::string> tenth_rows, last_rows;
    // Record n shows in row n + 2: row 11 holds the tenth record, the last one in the file, and
    // row 21 the twentieth.
    run.machine.on_wait_key([&] {
        tenth_rows.push_back(run.machine.text(11, 1, 6));
        last_rows.push_back(run.machine.text(21, 1, 78));
    });
    run.run_until_waiting();
    // Three waits: the menu, page 1 and page 2.
    ASSERT_EQ(last_rows.size(), 3u);
    EXPECT_EQ(last_rows[0], HelpFile::label(0, 19) + std::string(72, ' '));
    // Page 1 ends after its tenth record.
    EXPECT_EQ(tenth_rows[1], "P01R09");
    // The menu had text in this row, so the missing records must be drawn as blanks and not just
    // skipped.
    EXPECT_EQ(last_rows[1], std::string(78, ' '));
    for (int row = 2; row <= 21; ++row) {
        EXPECT_EQ(run.machine.text(row, 1, 78), std::string(78, ' ')) << "page 2, row " << row;
        EXPECT_EQ(run.machine.attribute(row, 40), 0x30);
    }
}

TEST(HelpViewer, the_current_directory_comes_before_wuphlp) {
    // Both directories hold a help file, and the two differ in their first six characters, exactly
    // the width shown_label reads.
    HelpRun run(Where{{"WUPHLP=C:\\DOCS"}, ""});
    run.write_help("", HelpFile{}.put(0, 0, 0, "HERE  "));
    run.write_help("DOCS", HelpFile{}.put(0, 0, 0, "THERE "));
    run.run_until_waiting();
    EXPECT_EQ(run.shown_label(), "HERE  ");
}

TEST(HelpViewer, wuphlp_names_the_directory_of_the_help_file) {
    // 3 characters for the drive and 7 x 9 for the directories make 66. With "BBBBB" that is 71,
    // and the backslash, the file name and the zero byte fill 80; one more B is too many.
    const std::string deep = "C:\\" + [] {
        std::string path;
        for (int i = 0; i < 7; ++i) path += "AAAAAAAA\\";
        return path;
    }();
    // The same directories as a host path below the drive's root: without "C:\" and with forward
    // slashes.
    const std::string deep_host = [&] {
        std::string path = deep.substr(3);
        std::replace(path.begin(), path.end(), '\\', '/');
        return path;
    }();
    struct Case {
        const char* what;
        std::vector<std::string> environment;
        std::string working_directory;
        bool found;
    };
    const Case cases[] = {
        {"a directory", {"WUPHLP=C:\\DOCS"}, "", true},
        {"a directory with its backslash", {"WUPHLP=C:\\DOCS\\"}, "", true},
        {"a relative directory", {"WUPHLP=DOCS"}, "", true},
        {"an empty value names the root", {"WUPHLP="}, "WORK", true},
        {"a blank ends the value", {"WUPHLP=C:\\MY DIR"}, "", true},
        {"a directory without the file", {"WUPHLP=C:\\WORK"}, "WORK", false},
        {"no WUPHLP", {"COMSPEC=C:\\COMMAND.COM"}, "WORK", false},
        {"the name inside another name", {"XWUPHLP=C:\\DOCS"}, "", false},
        {"a path of 80 bytes with its zero", {"WUPHLP=" + deep + "BBBBB"}, "", true},
        {"the same with its backslash", {"WUPHLP=" + deep + "BBBBB\\"}, "", true},
        // Cut to 80 bytes it would name BBBBB, which holds a help file.
        {"one byte too long", {"WUPHLP=" + deep + "BBBBBB"}, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool in_root = c.working_directory.empty();
        HelpRun run(Where{c.environment, c.working_directory});
        for (const std::string& directory : {std::string("DOCS"), std::string("MY"), deep_host + "BBBBB",
                                             deep_host + "BBBBBB"}) {
            run.write_help(directory, HelpFile{}.put(0, 0, 0, "FOUND "));
        }
        // When the root is the current directory it must stay without a help file: the viewer
        // looks there first and would find one whatever WUPHLP says. From WORK, a file in the root
        // is what the empty value has to reach, and what the case without WUPHLP must not find.
        if (!in_root) run.write_help("", HelpFile{}.put(0, 0, 0, "FOUND "));
        fs::create_directories(run.drive.path() / "WORK");
        if (c.found) {
            run.run_until_waiting();
            EXPECT_EQ(run.shown_label(), "FOUND ");
        } else {
            // No key is queued for these cases: the viewer must show the box and return without
            // waiting for one.
            EXPECT_EQ(help_viewer(run.editor), Next::redraw);
            EXPECT_EQ(run.machine.text(12, 27, 26), "Can't find WUP.HLP file...");
        }
    }
}

TEST(HelpViewer, without_a_help_file_the_box_shows_with_the_bell_and_a_pause) {
    HelpRun run;
    // False until the pause hook has seen the box, so a run without a pause fails too.
    bool shown_in_pause = false;
    CursorShape shape_in_pause;
    run.machine.on_pause([&] {
        shape_in_pause = run.machine.video().cursor_shape();
        shown_in_pause = shows(run.machine, ScreenPicture{
            11, 20,
            {
                "╔══════════════════════════════════════╗",
                "║      Can't find WUP.HLP file...      ║",
                "╚══════════════════════════════════════╝",
            },
            {
                "BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB",
                "BBBBBBBkkkkkkkkkkkkkkkkkkkkkkkkkkBBBBBBB",
                "BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB",
            },
            {{'B', 0x71}, {'k', 0x70}}});
    });
    // This key is still queued at the end: time ends the pause, and the key is left for whoever
    // reads next.
    run.machine.press('x');
    EXPECT_EQ(help_viewer(run.editor), Next::redraw);
    EXPECT_TRUE(shown_in_pause);
    // The box comes before any change of the cursor: during the pause it still has the caller's
    // shape.
    EXPECT_EQ(shape_in_pause, shape_at_ctrl_f1);
    EXPECT_EQ(run.machine.console_text(), "\a");
    EXPECT_EQ(run.machine.ticks(), 31u);
    EXPECT_EQ(run.machine.keys_left(), 1u);
    EXPECT_EQ(run.machine.character(12, 27), 'C');  // the box stays for the caller
    EXPECT_EQ(run.machine.video().cursor_position(), cursor_at_ctrl_f1);
    EXPECT_EQ(run.machine.video().cursor_shape(), shape_at_ctrl_f1);
}

TEST(HelpViewer, ctrl_f1_with_a_second_document_gives_the_screen_back_unchanged) {
    HelpRun run;
    run.write_help("");
    ASSERT_TRUE(test_support::give_second_document(run.editor));
    // One marked cell in each row, one column further right each time, so a row that is lost or
    // shifted shows in the comparison.
    for (int row = 0; row < platform::screen_rows; ++row) run.machine.video().set_cell(row, row, {'#', 0x1E});
    const platform::Video::ScreenMemory before = screen_of(run.machine);
    run.machine.press({'3', keys::escape, '8'});
    // Goes through the key dispatch rather than straight to the viewer, so the binding of Ctrl-F1
    // is tested with it.
    EXPECT_EQ(dispatch_key(run.editor, keys::ctrl_f(1)), Next::redraw);
    // Compares the whole screen memory, colours as well as characters.
    EXPECT_TRUE(std::ranges::equal(run.machine.video().memory(), before));
    EXPECT_EQ(run.machine.video().cursor_shape(), shape_at_ctrl_f1);
}

}  // namespace
}  // namespace wup
