/*
 * Checks how combinations of foreground and background are given pair numbers. The first request
 * for a combination gets the next free number and is marked fresh, and later requests get the same
 * number without the mark. When the numbers run out, the answer is pair 0.
 */
#include "platform/terminal/colour_pairs.h"

#include <gtest/gtest.h>

namespace wup::platform {
namespace {

using Pair = ColourPairs::Pair;

TEST(ColourPairs, each_combination_gets_one_pair_from_1_on_at_its_first_use) {
    ColourPairs pairs(256);
    EXPECT_EQ(pairs.pair_for(7, 0), (Pair{1, true}));
    EXPECT_EQ(pairs.pair_for(1, 7), (Pair{2, true}));
    EXPECT_EQ(pairs.pair_for(7, 0), (Pair{1, false}));
    EXPECT_EQ(pairs.pair_for(0, 7), (Pair{3, true}));  // the reverse is another combination
    EXPECT_EQ(pairs.pair_for(1, 7), (Pair{2, false}));
}

TEST(ColourPairs, combinations_beyond_the_last_pair_show_in_the_default_colours) {
    // Eight colours and 64 pairs: pair 0 is the terminal's, 63 are ours.
    ColourPairs pairs(64);
    int handed_out = 0;
    for (int foreground = 0; foreground < 8; ++foreground) {
        for (int background = 0; background < 8; ++background) {
            const Pair pair = pairs.pair_for(foreground, background);
            // The loops ask for each combination once, so a number other than 0 must be a new one.
            if (pair.number != 0) {
                EXPECT_TRUE(pair.fresh);
                ++handed_out;
            }
        }
    }
    EXPECT_EQ(handed_out, 63);
    // The 64 combinations meet 63 numbers, so the last one asked for, 7 on 7, goes without.
    EXPECT_EQ(pairs.pair_for(7, 7), (Pair{0, false}));
    EXPECT_EQ(pairs.pair_for(0, 0), (Pair{1, false}));  // the ones handed out stay
}

TEST(ColourPairs, a_terminal_without_pairs_always_gets_the_default) {
    // With a count of zero not even the first combination gets a number of its own.
    ColourPairs pairs(0);
    EXPECT_EQ(pairs.pair_for(7, 0), (Pair{0, false}));
}

}  // namespace
}  // namespace wup::platform
