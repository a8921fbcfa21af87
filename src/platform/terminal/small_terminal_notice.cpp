#include "platform/terminal/small_terminal_notice.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/terminal/screen_view.h"

namespace wup::platform {

namespace {

// Joins the parts of a size, so that wrapping keeps it on one line.
constexpr char joined = '_';

std::string size_text(int columns, int rows, std::string_view between) {
    return std::to_string(columns) + std::string(between) + std::to_string(rows);
}

// `text` broken at blanks into lines of at most `width` characters; empty when a word is
// longer than that or more than `rows` lines are needed.
std::vector<std::string> wrapped(std::string_view text, int width, int rows) {
    std::vector<std::string> lines;
    std::string line;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find(' '), text.size());
        const std::string_view word = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        if (word.empty()) continue;
        if (static_cast<int>(word.size()) > width) return {};
        if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > width) {
            lines.push_back(std::move(line));
            line.clear();
        }
        if (!line.empty()) line += ' ';
        line += word;
    }
    if (!line.empty()) lines.push_back(std::move(line));
    if (static_cast<int>(lines.size()) > rows) return {};
    for (std::string& each : lines) std::replace(each.begin(), each.end(), joined, ' ');
    return lines;
}

// The longest text first; the last one is cut into pieces when even it does not fit.
std::array<std::string, 4> texts(TerminalSize size, SmallTerminalExit exit) {
    const std::string blank{joined};
    const std::string need = size_text(screen_columns, fewest_rows, blank + "x" + blank);
    const std::string have = size_text(size.columns, size.rows, blank + "x" + blank);
    std::string long_exit, short_exit;
    switch (exit) {
    case SmallTerminalExit::leaves:
        long_exit = "or press Ctrl+C to leave.";
        short_exit = "Ctrl+C leaves.";
        break;
    case SmallTerminalExit::keeps_a_copy:
        long_exit = "or press Ctrl+C to leave; the unsaved changes are then kept in a copy.";
        short_exit = "Ctrl+C leaves, keeping a copy.";
        break;
    case SmallTerminalExit::leaves_without_copy:
        long_exit = "or press Ctrl+C again to leave without the unsaved changes: no copy of them could be written.";
        short_exit = "Ctrl+C again leaves without a copy.";
        break;
    }
    return {
        "WUP needs a terminal of at least " + need + "; this one is " + have + ". Make it larger to go on, " +
            long_exit,
        "WUP needs " + need + "; this is " + have + ". Enlarge it, or " + short_exit,
        "Needs " + need + ". Ctrl+C leaves.",
        size_text(screen_columns, fewest_rows, "x"),
    };
}

}  // namespace

std::vector<std::string> small_terminal_notice(TerminalSize size, SmallTerminalExit exit) {
    const int width = std::max(size.columns, 1);
    const int rows = std::max(size.rows, 1);
    const auto candidates = texts(size, exit);
    for (const std::string& text : candidates) {
        if (auto lines = wrapped(text, width, rows); !lines.empty()) return lines;
    }
    // Narrower than the size itself: as much of it as there is room for.
    const std::string& last = candidates.back();
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < last.size() && static_cast<int>(lines.size()) < rows; at += static_cast<std::size_t>(width)) {
        lines.push_back(last.substr(at, static_cast<std::size_t>(width)));
    }
    return lines;
}

}  // namespace wup::platform
