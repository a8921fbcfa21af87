/*
 * Pins the smallest usable terminal at 25 rows by 80 columns: sizes are passed rows first, one row
 * or one column less fails, while the notice prints columns first.
 */
#include "platform/terminal/terminal_screen.h"

#include <gtest/gtest.h>

namespace wup::platform {
namespace {

TEST(TerminalScreen, only_a_terminal_of_80_columns_and_25_rows_or_more_fits) {
    EXPECT_TRUE(fits_screen({25, 80}));
    EXPECT_TRUE(fits_screen({50, 200}));
    EXPECT_FALSE(fits_screen({24, 80}));
    EXPECT_FALSE(fits_screen({25, 79}));
    EXPECT_FALSE(fits_screen({0, 0}));
}

TEST(TerminalScreen, the_notice_of_a_small_terminal_says_the_size_needed_and_its_own) {
    EXPECT_EQ(small_terminal_notice({20, 70}), "WUP needs a terminal of at least 80 x 25; this one is 70 x 20.");
}

}  // namespace
}  // namespace wup::platform
