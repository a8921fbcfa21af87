#include "startup/usage.h"

#include <array>
#include <string_view>

#include "core/box_glyphs.h"
#include "core/editor.h"
#include "platform/control_characters.h"
#include "startup/common_exit.h"

namespace wup {

namespace {

constexpr std::size_t line_width = 60;
// Lines with a vertical bar: a left part, the bar, and a right part, each filled with blanks.
constexpr std::size_t left_part_width = 27;
constexpr std::size_t right_part_width = 32;
static_assert(left_part_width + 1 + right_part_width == line_width);

enum class LineKind {
    text,  // one text filled to the line width
    split, // a left part, the bar and a right part
    rule,  // a horizontal line of `rule_length` characters, then blanks
};

struct UsageLine {
    LineKind kind;
    std::string_view left;
    std::string_view right;
};

constexpr UsageLine plain_line(std::string_view text) { return {LineKind::text, text, {}}; }
constexpr UsageLine split_line(std::string_view left, std::string_view right) { return {LineKind::split, left, right}; }
constexpr UsageLine rule_line() { return {LineKind::rule, {}, {}}; }
constexpr std::size_t rule_length = 58;

// The heading of the colour list, set in a horizontal line of 12 and 18 characters.
constexpr std::string_view colour_heading =
    " \xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4   Valid inputs for color: "
    "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4  ";

constexpr std::array<UsageLine, 21> usage_lines{
    plain_line("USAGE: WUP [filename] [/nem] [/p(xx)] [/c(abcdefghijklm)]"),
    plain_line("         All options in [] brackets are OPTIONAL."),
    plain_line("filename - You may start up this program with a filename."),
    plain_line("         Filename MUST come after WUP on command line."),
    plain_line("/nem - Specifies to NOT use EMS under ANY circumstances."),
    plain_line("/p(xx)    xx - Page length  Valid ranges 25-99"),
    plain_line("/c(a..)   color selection for main work screen."),
    plain_line(colour_heading),
    split_line(" a - blue on black", "   g - bright green on black"),
    split_line(" b - green on black", "   h - bright cyan on black"),
    split_line(" c - cyan on black", "   i - bright red on black"),
    split_line(" d - red on black", "   j - bright magenta on black"),
    split_line(" e - magenta on black", "   k - bright yellow on black"),
    split_line(" f - white on black", "   l - white on blue"),
    split_line(" g - bright blue on black", "   m - gold on blue"),
    rule_line(),
    plain_line(" EXAMPLE:  WUP myfile.txt /p66 /cl"),
    plain_line("      Loads Myfile.txt, 66 line page length, wt/blue screen."),
    plain_line(" EXAMPLE:  WUP /cd"),
    plain_line("      Starts up WUP with a red on black screen."),
    split_line(" DEFAULTS: /p60 /cf", ""),
};

constexpr bool fits(const UsageLine& line) {
    switch (line.kind) {
        case LineKind::text: return line.left.size() <= line_width;
        case LineKind::split: return line.left.size() <= left_part_width && line.right.size() <= right_part_width;
        case LineKind::rule: return rule_length <= line_width;
    }
    return false;
}

constexpr bool all_lines_fit() {
    for (const UsageLine& line : usage_lines) {
        if (!fits(line)) return false;
    }
    return colour_heading.size() == line_width;
}
static_assert(all_lines_fit(), "a usage line is wider than its field");

void append_filled(std::vector<std::uint8_t>& text, std::string_view part, std::size_t width) {
    text.insert(text.end(), part.begin(), part.end());
    text.insert(text.end(), width - part.size(), ' ');
}

constexpr std::string_view press_any_key = "Press any key to continue ...";

}  // namespace

std::vector<std::uint8_t> usage_text() {
    std::vector<std::uint8_t> text;
    text.reserve(usage_lines.size() * (line_width + 2));
    for (const UsageLine& line : usage_lines) {
        switch (line.kind) {
            case LineKind::text: append_filled(text, line.left, line_width); break;
            case LineKind::split:
                append_filled(text, line.left, left_part_width);
                text.push_back(box_glyph::single_vertical);
                append_filled(text, line.right, right_part_width);
                break;
            case LineKind::rule:
                text.insert(text.end(), rule_length, box_glyph::single_horizontal);
                text.insert(text.end(), line_width - rule_length, ' ');
                break;
        }
        text.push_back(platform::carriage_return);
        text.push_back(platform::line_feed);
    }
    return text;
}

void show_usage_and_end(Editor& editor) {
    Machine& machine = editor.machine;
    machine.console_write(usage_text());
    // In mode 3 the text stays on the screen; any other start mode is set again at the
    // common exit, which clears the screen, so the user is given time to read it first.
    if (editor.state.config.start_video_mode != colour_text_mode) {
        for (char c : press_any_key) machine.console_char(static_cast<std::uint8_t>(c));
        machine.wait_key();
    }
    common_exit(editor, 0);
}

}  // namespace wup
