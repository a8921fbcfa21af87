/*
 * Checks that a failed assertion prints its place, condition and message before it aborts, and
 * that builds without active assertions skip the condition.
 */
#include "platform/assertion.h"

#include <gtest/gtest.h>

namespace wup::platform {
namespace {

TEST(Assertion, a_failed_assertion_names_its_place_condition_and_message_and_aborts) {
    // In this style the death-test child runs the test again from its start instead of going on
    // from a bare fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(assertion_failed("src/here.cpp", 12, "a < b", "what went wrong"),
                 "^wup: src/here.cpp:12: assertion failed: a < b \\(what went wrong\\)\n");
    if constexpr (assertions_active) {
        EXPECT_DEATH(WUP_ASSERT(1 + 1 == 3, "arithmetic"),
                     "assertion_test.cpp:[0-9]+: assertion failed: 1 \\+ 1 == 3 \\(arithmetic\\)");
        EXPECT_DEATH(holds(false, "the line has a terminator"), "assertion failed: the line has a terminator");
    }
}

TEST(Assertion, conditions_are_evaluated_only_where_assertions_are_checked) {
    int evaluated = 0;
    // With assertions off the increment must not run, so the count stays 0.
    WUP_ASSERT(++evaluated == 1, "counted");
    EXPECT_EQ(evaluated, assertions_active ? 1 : 0);
    EXPECT_TRUE(holds(true, "true holds"));
    if constexpr (!assertions_active) {
        EXPECT_FALSE(holds(false, "false is handed back"));
    }
}

}  // namespace
}  // namespace wup::platform
