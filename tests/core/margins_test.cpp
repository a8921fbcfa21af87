/*
 * Checks the four handlers that move the left and right margins, first each in a single step from
 * a table, then as a sequence seen through redraw. A handler changes the margins and, for the
 * right one, the scroll column of the active document; redraw then turns these values into markers
 * in screen row 0. The handlers are called directly, without passing through key dispatch.
 */
#include "core/margins.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "core/redraw.h"
#include "support/test_editor.h"

namespace wup {
namespace {

// Gathers the three values a margin key may change, so that one comparison also catches a change
// to a value that should have stayed.
struct Margins {
    std::uint16_t left = 1;
    std::uint16_t right = 75;
    std::uint16_t scroll = 0;
    friend bool operator==(const Margins&, const Margins&) = default;
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in the namespace of
// Margins; otherwise a failed comparison prints raw bytes.
void PrintTo(const Margins& m, std::ostream* out) {
    *out << "{left " << m.left << ", right " << m.right << ", scroll " << m.scroll << "}";
}

void set_margins(Editor& editor, const Margins& m) {
    editor.state.margins.left = m.left;
    editor.state.margins.right = m.right;
    // The scroll column belongs to the active document's record, while both margins are kept in
    // the editor's state.
    editor.state.active.scroll_column = m.scroll;
}

Margins margins_of(const Editor& editor) {
    return Margins{editor.state.margins.left, editor.state.margins.right, editor.state.active.scroll_column};
}

TEST(Margins, f3_to_f6_move_one_margin_by_a_column_within_its_limits_and_never_beep) {
    struct Case {
        const char* name;
        Next (*key)(Editor&);
        Margins start;
        Margins expect;
    };
    // The left margin stays within 1 to 44 and the right within 45 to 200. F6 raises the scroll
    // column only when it starts from 78 or more, so 77 to 78 leaves it at 0 and 78 to 79 makes it
    // 1. F5 lowers it with every step it takes until it is 0, so {60, scroll 5} becomes {59,
    // scroll 4}.
    const Case cases[] = {
        {"F3", left_margin_left, {20, 75, 0}, {19, 75, 0}},
        {"F3 down to 1", left_margin_left, {2, 75, 0}, {1, 75, 0}},
        {"F3 at 1", left_margin_left, {1, 75, 0}, {1, 75, 0}},
        {"F3 leaves the scroll column", left_margin_left, {20, 75, 9}, {19, 75, 9}},
        {"F4", left_margin_right, {1, 75, 0}, {2, 75, 0}},
        {"F4 up to 44", left_margin_right, {43, 75, 0}, {44, 75, 0}},
        {"F4 at 44", left_margin_right, {44, 75, 0}, {44, 75, 0}},
        {"F5", right_margin_left, {1, 75, 0}, {1, 74, 0}},
        {"F5 down to 45", right_margin_left, {1, 46, 0}, {1, 45, 0}},
        {"F5 at 45 leaves the scroll column too", right_margin_left, {1, 45, 3}, {1, 45, 3}},
        {"F5 scrolls back along", right_margin_left, {1, 60, 5}, {1, 59, 4}},
        {"F5 from 200", right_margin_left, {1, 200, 123}, {1, 199, 122}},
        {"F6", right_margin_right, {1, 75, 0}, {1, 76, 0}},
        {"F6 onto 78 does not scroll", right_margin_right, {1, 77, 0}, {1, 78, 0}},
        {"F6 from 78 scrolls along", right_margin_right, {1, 78, 0}, {1, 79, 1}},
        {"F6 below 78 keeps the scroll column", right_margin_right, {1, 60, 5}, {1, 61, 5}},
        {"F6 scrolls past 122", right_margin_right, {1, 190, 122}, {1, 191, 123}},
        {"F6 up to 200", right_margin_right, {1, 199, 121}, {1, 200, 122}},
        {"F6 at 200", right_margin_right, {1, 200, 122}, {1, 200, 122}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::TestEditor t;
        // A cell away from the corner, so that a handler which moved the cursor would be noticed.
        t.machine.video().set_cursor_position({7, 33});
        set_margins(t.editor, c.start);
        // A key at its limit changes nothing but still asks for a redraw.
        EXPECT_EQ(c.key(t.editor), Next::redraw);
        EXPECT_EQ(margins_of(t.editor), c.expect);
        EXPECT_TRUE(t.machine.tones().empty());
        EXPECT_EQ(t.machine.video().cursor_position(), (platform::CursorPosition{7, 33}));
    }
}

// The screen columns of the margin row that hold a margin marker after a redraw.
std::vector<int> marker_columns(test_support::TestEditor& t) {
    redraw(t.editor);
    std::vector<int> columns;
    for (int column = 0; column < platform::screen_columns; ++column) {
        if (t.machine.character(0, column) == 0x1F) columns.push_back(column);
    }
    return columns;
}

TEST(Margins, right_margin_marker_keeps_its_screen_column_once_the_margin_passes_the_window) {
    test_support::TestEditor t;
    t.give_document("");
    t.machine.video().set_cursor_position({2, 1});
    set_margins(t.editor, {1, 77, 0});
    EXPECT_EQ(marker_columns(t), (std::vector<int>{1, 77}));

    right_margin_right(t.editor);
    EXPECT_EQ(margins_of(t.editor), (Margins{1, 78, 0}));
    EXPECT_EQ(marker_columns(t), (std::vector<int>{1})) << "an unscrolled margin of 78 has no marker";

    right_margin_right(t.editor);
    EXPECT_EQ(margins_of(t.editor), (Margins{1, 79, 1}));
    // 79 - 1 and then 80 - 2 both give column 78: margin and scroll rise together, so the marker
    // stands still.
    EXPECT_EQ(marker_columns(t), (std::vector<int>{1, 78}));

    right_margin_right(t.editor);
    EXPECT_EQ(margins_of(t.editor), (Margins{1, 80, 2}));
    EXPECT_EQ(marker_columns(t), (std::vector<int>{1, 78}));

    // The three steps go through {79, 1} and {78, 0} to {77, 0}; the last finds the scroll column
    // already at 0 and leaves it there.
    right_margin_left(t.editor);
    right_margin_left(t.editor);
    right_margin_left(t.editor);
    EXPECT_EQ(margins_of(t.editor), (Margins{1, 77, 0}));
    EXPECT_EQ(marker_columns(t), (std::vector<int>{1, 77}));
}

}  // namespace
}  // namespace wup
