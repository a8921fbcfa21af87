/*
 * Checks the text small_terminal_notice gives for a terminal below 80 x 24, from the full sentence
 * down to a single character. Each case pairs a size and a way of leaving with the exact wrapped
 * lines, and the loop then holds the result against the rows and columns of that size.
 */
#include "platform/terminal/small_terminal_notice.h"

#include <gtest/gtest.h>

#include <string>

namespace wup::platform {
namespace {

// Puts a bar where one line ends and the next begins, so that one string shows both words and
// breaks: "80x" and "24" become "80x|24".
std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : "|") + line;
    return text;
}

TEST(SmallTerminalNotice, says_the_size_needed_its_own_and_the_way_out_in_lines_that_fit) {
    const struct {
        // Rows come first here, while the notice names columns first: {20, 70} is reported as "70
        // x 20".
        TerminalSize size;
        // Changes the end of the long text only; the short text for {2, 16} says nothing of the
        // copy although `keeps_a_copy` is given.
        SmallTerminalExit exit;
        const char* lines;
    } cases[] = {
        {{20, 70}, SmallTerminalExit::leaves,
         "WUP needs a terminal of at least 80 x 24; this one is 70 x 20. Make it|larger to go on, or press Ctrl+C to "
         "leave."},
        {{20, 70}, SmallTerminalExit::keeps_a_copy,
         "WUP needs a terminal of at least 80 x 24; this one is 70 x 20. Make it|larger to go on, or press Ctrl+C to "
         "leave; the unsaved changes are|then kept in a copy."},
        {{23, 80}, SmallTerminalExit::leaves_without_copy,
         "WUP needs a terminal of at least 80 x 24; this one is 80 x 23. Make it larger to|go on, or press Ctrl+C "
         "again to leave without the unsaved changes: no copy of|them could be written."},
        // Never a size broken across lines: "80 x" at a line's end would be a wrong size.
        {{10, 20}, SmallTerminalExit::leaves,
         "WUP needs a terminal|of at least 80 x 24;|this one is 20 x 10.|Make it larger to go|on, or press Ctrl+C|"
         "to leave."},
        // Too few rows for the long text: the shorter one.
        {{3, 40}, SmallTerminalExit::leaves, "WUP needs 80 x 24; this is 40 x 3.|Enlarge it, or Ctrl+C leaves."},
        {{2, 16}, SmallTerminalExit::keeps_a_copy, "Needs 80 x 24.|Ctrl+C leaves."},
        {{1, 6}, SmallTerminalExit::leaves, "80x24"},
        // Narrower than even that: as much as there is room for.
        {{2, 3}, SmallTerminalExit::leaves, "80x|24"},
        {{1, 1}, SmallTerminalExit::leaves, "8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.size.columns) + " x " + std::to_string(c.size.rows));
        const std::vector<std::string> lines = small_terminal_notice(c.size, c.exit);
        EXPECT_EQ(joined(lines), c.lines);
        EXPECT_LE(lines.size(), static_cast<std::size_t>(c.size.rows));
        // A line may fill the width exactly: in the {23, 80} case the first line, up to "larger
        // to", has 80 characters. Bytes can be compared with columns because the text is plain
        // ASCII.
        for (const std::string& line : lines) EXPECT_LE(line.size(), static_cast<std::size_t>(c.size.columns));
    }
}

}  // namespace
}  // namespace wup::platform
