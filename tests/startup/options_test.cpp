/*
 * Checks how the text after the program's name becomes a file name, a page length, a screen colour
 * and a refusal of expanded memory. The work has two stages: split_command_tail copies the tail
 * into two fixed fields of the editor state, and the option scan in start_up then reads them. The
 * option tests run start_up on a fresh machine for each tail and look at the state or the console.
 * The tail tests call the splitter alone, to see the fields before the scan changes them.
 */
#include "startup/options.h"

#include <gtest/gtest.h>

#include <string>

#include "startup/start_up.h"
#include "startup/usage.h"
#include "startup_machine.h"
#include "support/record_name.h"

namespace wup {
namespace {

using testing::exit_code_of;
using testing::StartupMachine;
using testing::with_tail;
using test_support::name_of;

// The defaults are the values expected when an option is missing or refused, so a row names only
// what differs: " file.txt /p24" still expects 60, while /p25 is taken. Rows are filled by
// position, so one that gives a colour must give the page length too.
struct CommandLine {
    std::string tail;  // as DOS passes it: the blank after the program's name comes first
    // Empty also when the first word contains a slash: " x/nem" sets the refusal yet leaves no
    // name.
    std::string name;
    std::uint16_t page_length = 60;
    std::uint8_t screen_colour = 0x07;
    bool ems_refused = false;
};

// Puts an option at a chosen offset in the 20-byte option text, which starts with the blank after
// the name: 16 blanks place "/p66" in bytes 16 to 19, where it just fits, and 17 push its last
// digit out.
std::string blanks(std::size_t count) { return std::string(count, ' '); }

TEST(OptionScan, command_lines_give_name_page_length_colour_and_ems_refusal) {
    // What start-up makes of each command line, range test included.
    const CommandLine command_lines[] = {
        {"", ""},
        {" /p30", "", 30},
        {"  file.txt /cl", ""},  // two blanks: no name, and then no options either
        {" file.txt /cl", "FILE.TXT", 60, 0x0E},
        {" file.txt /cm", "FILE.TXT", 60, 0x17},
        {" file.txt /cn", "FILE.TXT", 60, 0x1E},
        {" file.txt /ca", "FILE.TXT", 60, 0x01},
        {" file.txt /co", "FILE.TXT"},
        {" file.txt /c5", "FILE.TXT"},
        {" file.txt /c", "FILE.TXT"},
        {" file.txt /p66", "FILE.TXT", 66},
        {" file.txt /p6 ", "FILE.TXT"},
        {" file.txt /p100", "FILE.TXT"},
        {" file.txt /p99", "FILE.TXT", 99},
        {" file.txt /p25", "FILE.TXT", 25},
        {" file.txt /p24", "FILE.TXT"},
        {" file.txt /p-5", "FILE.TXT"},
        {" file.txt /p", "FILE.TXT"},
        {" file.txt /p30 /p40", "FILE.TXT", 40},
        {" file.txt /P44/CB", "FILE.TXT", 44, 0x02},
        {" file.txt /NEM", "FILE.TXT", 60, 0x07, true},
        {" file.txt /nem", "FILE.TXT", 60, 0x07, true},
        {" file.txt /Nem", "FILE.TXT", 60, 0x07, true},
        {" file.txt /ne", "FILE.TXT"},
        {" x/nem", "", 60, 0x07, true},
        {" /nem/p66/cd", "", 66, 0x04, true},
        {" a/b.txt", ""},
        {" file.txt\t/p33", "FILE.TXT", 33},
        // Over-long tails: each field holds what fits, and what does not fit is never looked at.
        {" " + std::string(68, 'a') + " /p66", std::string(50, 'A'), 66},
        {" f" + blanks(18) + "/p66", "F"},  // "/P" in the option text's last two bytes
        {" f" + blanks(17) + "/p66", "F"},  // one digit inside, one beyond
        {" f" + blanks(16) + "/p66", "F", 66},
        {" f" + blanks(18) + "/cl", "F"},  // the letter lies beyond
        {" f" + blanks(17) + "/nem", "F"},  // only "/NE" inside
        {" f" + blanks(16) + "/nem", "F", 60, 0x07, true},
    };
    for (const CommandLine& line : command_lines) {
        SCOPED_TRACE("tail \"" + line.tail + "\"");
        StartupMachine run(with_tail(line.tail));
        // No file.txt is on the drive and start_up still returns: a missing file ends the program
        // only later, in run_program.
        start_up(run.editor);
        const EditorState& state = run.editor.state;
        EXPECT_EQ(name_of(state.active), line.name);
        EXPECT_EQ(state.config.page_length, line.page_length);
        EXPECT_EQ(state.config.screen_colour, line.screen_colour);
        EXPECT_EQ((state.memory.ems_flags & ems_flag::refused) != 0, line.ems_refused);
        // This relies on the default set-up having expanded memory; without it the value would be
        // false even when /nem is absent.
        EXPECT_EQ(state.memory.ems_in_use, !line.ems_refused);
    }
}

TEST(OptionScan, question_mark_anywhere_in_a_scanned_area_shows_the_usage_text_before_the_banner) {
    const char* const tails[] = {" /?", " file.txt /?", " file.txt /cl/?", " x/?", " file.txt /p/?", " /p66/?"};
    const std::vector<std::uint8_t> usage = usage_text();
    for (const char* tail : tails) {
        SCOPED_TRACE(tail);
        StartupMachine run(with_tail(tail));
        EXPECT_EQ(exit_code_of([&] { start_up(run.editor); }), 0);
        EXPECT_EQ(run.machine.console(), usage);
        EXPECT_EQ(run.machine.ems().handles_in_use(), 0u);
    }
}

TEST(OptionScan, question_mark_outside_the_scanned_areas_is_not_an_option) {
    // Without a name nothing is scanned; "/" alone or "?/" is no "/?".
    const char* const tails[] = {"  /?", " file.txt ?/", " file.txt /"};
    for (const char* tail : tails) {
        SCOPED_TRACE(tail);
        StartupMachine run(with_tail(tail));
        start_up(run.editor);
        // An exit would throw out of the test, so start_up has to return here, and the exact match
        // rules out any usage text.
        EXPECT_EQ(run.machine.console_text(), "WUP.EXE  Version 1.0\r\n");
    }
}

TEST(CommandTail, splits_into_name_and_option_text_from_the_first_blank) {
    StartupMachine run(with_tail(" file.txt /p66 x"));
    EditorState& state = run.editor.state;
    split_command_tail(state, run.machine.psp().command_tail);
    EXPECT_EQ(name_of(state.active), "file.txt");  // upper-cased only by the option scan
    EXPECT_EQ(std::string(state.start.option_text.begin(), state.start.option_text.begin() + 7), " /p66 x");
    // The rest of the field is zeroed, so no leftover bytes can be taken for an option.
    EXPECT_TRUE(std::all_of(state.start.option_text.begin() + 7, state.start.option_text.end(), [](auto b) { return b == 0; }));
}

TEST(CommandTail, over_long_words_fill_their_fields_and_nothing_beyond) {
    const std::string name(70, 'n');
    const std::string options = " " + std::string(40, 'o');
    StartupMachine run(with_tail(" " + name + options));
    EditorState& state = run.editor.state;
    split_command_tail(state, run.machine.psp().command_tail);
    // A full name leaves no room for a zero after it in the field, so this length is what marks
    // its end.
    EXPECT_EQ(state.active.name_length, file_name_bytes);
    EXPECT_EQ(std::string(state.active.file_name.begin(), state.active.file_name.end()), std::string(50, 'n'));
    EXPECT_EQ(std::string(state.start.option_text.begin(), state.start.option_text.end()), options.substr(0, 20));
    // The fields next to them are as they were.
    EXPECT_EQ(state.active.scroll_column, 0);
    EXPECT_FALSE(state.start.new_document);
}

TEST(CommandTail, copying_stops_at_the_end_of_the_tail_even_without_its_cr) {
    StartupMachine run;
    EditorState& state = run.editor.state;
    std::array<std::uint8_t, 128> tail{};
    // With letters everywhere, a copy that runs past the tail shows up as a longer name.
    tail.fill('z');
    tail[0] = 4;  // " zzz": the bytes after the fourth are not the tail's
    tail[1] = ' ';
    split_command_tail(state, tail);
    EXPECT_EQ(name_of(state.active), "zzz");
    tail[0] = 0xFF;  // a length past the buffer: the buffer's end bounds it
    split_command_tail(state, tail);
    EXPECT_EQ(state.active.name_length, file_name_bytes);
    // After the blank come 126 letters with no second blank, so no option text begins, and the
    // letters beyond the name field are dropped.
    EXPECT_EQ(state.start.option_text[0], 0);
}

TEST(CommandTail, a_nul_or_cr_ends_the_tail) {
    StartupMachine run;
    EditorState& state = run.editor.state;
    std::array<std::uint8_t, 128> tail{};
    // The count of 9 includes the CR and "XY", so it is the CR that has to stop the copy.
    const std::string text = " ab cd\rXY";
    tail[0] = static_cast<std::uint8_t>(text.size());
    std::copy(text.begin(), text.end(), tail.begin() + 1);
    split_command_tail(state, tail);
    EXPECT_EQ(name_of(state.active), "ab");
    EXPECT_EQ(std::string(state.start.option_text.begin(), state.start.option_text.begin() + 4), std::string(" cd\0", 4));
    tail[3] = 0;  // " a\0 cd"
    split_command_tail(state, tail);
    EXPECT_EQ(name_of(state.active), "a");
    // The state is used a second time, so the " cd" left by the first split must have been
    // cleared.
    EXPECT_EQ(state.start.option_text[0], 0);
}

}  // namespace
}  // namespace wup
