/*
 * Checks the usage text byte for byte and the way the program ends after showing it. The layout
 * tests cut the text from usage_text into fixed 62-byte lines, so they first make sure of its
 * total size. The screen tests run the whole program with /? and compare the console with that
 * same text, once from mode 3, where it ends at once, and once from mode 7, where it waits for a
 * key before restoring the mode.
 */
#include "startup/usage.h"

#include <gtest/gtest.h>

#include <string>

#include "app/run_program.h"
#include "startup/start_up.h"
#include "startup_machine.h"

namespace wup {
namespace {

using testing::exit_code_of;
using testing::StartupMachine;

// Single code page bytes, written as escapes: the same characters typed into a UTF-8 source would
// take three bytes each and upset the line widths.
constexpr char horizontal = '\xC4';
constexpr char vertical = '\xB3';
// 60 characters plus CR and LF.
constexpr std::size_t line_bytes = 62;

// Pads with blanks, but also cuts a text longer than the width without complaint.
std::string filled(std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
}

std::string line(const std::vector<std::uint8_t>& text, int number) {
    const auto first = text.begin() + static_cast<std::ptrdiff_t>((number - 1) * line_bytes);
    return std::string(first, first + line_bytes);
}

TEST(UsageText, is_21_lines_of_60_characters_each_ended_by_cr_lf) {
    const std::vector<std::uint8_t> text = usage_text();
    ASSERT_EQ(text.size(), 21 * line_bytes);
    for (int number = 1; number <= 21; ++number) {
        SCOPED_TRACE(number);
        EXPECT_EQ(line(text, number).substr(60), "\r\n");
        EXPECT_EQ(line(text, number).substr(0, 60).find_first_of("\r\n"), std::string::npos);
    }
}

TEST(UsageText, lines_with_box_characters_are_exact) {
    const std::vector<std::uint8_t> text = usage_text();
    ASSERT_EQ(text.size(), 21 * line_bytes);
    EXPECT_EQ(line(text, 1), filled("USAGE: WUP [filename] [/nem] [/p(xx)] [/c(abcdefghijklm)]", 60) + "\r\n");
    // 1 + 12 + 27 + 18 + 2 blanks make the 60 characters.
    EXPECT_EQ(line(text, 8), " " + std::string(12, horizontal) + "   Valid inputs for color: " +
                                 std::string(18, horizontal) + "  \r\n");
    // The two-column lines split as 27 + 1 + 32 = 60.
    EXPECT_EQ(line(text, 9),
              filled(" a - blue on black", 27) + vertical + filled("   g - bright green on black", 32) + "\r\n");
    EXPECT_EQ(line(text, 15),
              filled(" g - bright blue on black", 27) + vertical + filled("   m - gold on blue", 32) + "\r\n");
    EXPECT_EQ(line(text, 16), std::string(58, horizontal) + "  \r\n");
    EXPECT_EQ(line(text, 18), filled("      Loads Myfile.txt, 66 line page length, wt/blue screen.", 60) + "\r\n");
    EXPECT_EQ(line(text, 21), filled(" DEFAULTS: /p60 /cf", 27) + vertical + std::string(32, ' ') + "\r\n");
}

TEST(UsageScreen, in_mode_3_the_program_ends_at_once_after_the_text) {
    StartupMachine run(testing::with_tail(" /?"));
    // A key the program must not read: it is still queued at the end, which proves there was no
    // wait.
    run.machine.press('a');
    EXPECT_EQ(exit_code_of([&] { run_program(run.machine); }), 0);
    EXPECT_EQ(run.machine.console(), usage_text());
    EXPECT_EQ(run.machine.keys_left(), 1u);
    EXPECT_EQ(run.machine.video().mode(), 3);
}

TEST(UsageScreen, in_another_mode_a_key_press_sets_that_mode_again_and_ends) {
    platform::TestMachineSetup setup = testing::with_tail(" file.txt /cl /?");
    setup.start_video_mode = 7;
    std::vector<std::uint8_t> expected = usage_text();
    const std::string prompt = "Press any key to continue ...";
    expected.insert(expected.end(), prompt.begin(), prompt.end());

    StartupMachine waiting(setup);
    // No key is queued, so a missing exit code means the program stopped at the prompt.
    EXPECT_EQ(exit_code_of([&] { run_program(waiting.machine); }), std::nullopt);
    EXPECT_EQ(waiting.machine.console(), expected);
    EXPECT_EQ(waiting.machine.video().mode(), 3);  // only the key restores the start mode

    StartupMachine pressed(setup);
    pressed.machine.press(0x1C0D);
    EXPECT_EQ(exit_code_of([&] { run_program(pressed.machine); }), 0);
    EXPECT_EQ(pressed.machine.console(), expected);
    EXPECT_EQ(pressed.machine.video().mode(), 7);
    // The key was consumed by the prompt.
    EXPECT_EQ(pressed.machine.keys_left(), 0u);
}

}  // namespace
}  // namespace wup
