/*
 * Drives a recording printer through open, write and close, then reads back the collected bytes
 * and the job count. Bytes of successive jobs are joined with no separator, an accepted open
 * raises the count even if nothing is written, and the failure switch makes open, write and close
 * return false while bytes already taken stay.
 */
#include "platform/test/recording_printer.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "platform/text_bytes.h"

namespace wup::platform {
namespace {

std::vector<std::uint8_t> vector_of(std::string_view text) { return {text.begin(), text.end()}; }

TEST(RecordingPrinter, keeps_the_bytes_of_every_job_in_order) {
    RecordingPrinter printer;
    ASSERT_TRUE(printer.open());
    EXPECT_TRUE(printer.write(as_bytes("one ")));
    EXPECT_TRUE(printer.write(as_bytes("job\f")));
    EXPECT_TRUE(printer.close());
    ASSERT_TRUE(printer.open());
    EXPECT_TRUE(printer.write(as_bytes("two")));
    EXPECT_TRUE(printer.close());
    EXPECT_EQ(printer.printed(), vector_of("one job\ftwo"));
    EXPECT_EQ(printer.jobs(), 2);
}

TEST(RecordingPrinter, calls_outside_a_job_fail_and_record_nothing) {
    RecordingPrinter printer;
    EXPECT_FALSE(printer.write(as_bytes("lost")));
    EXPECT_FALSE(printer.close());
    ASSERT_TRUE(printer.open());
    EXPECT_FALSE(printer.open());  // one job at a time
    EXPECT_EQ(printer.jobs(), 1);
    EXPECT_TRUE(printer.printed().empty());
}

TEST(RecordingPrinter, a_failing_printer_refuses_jobs_and_ends_an_open_one) {
    RecordingPrinter printer;
    printer.set_fails(true);
    EXPECT_FALSE(printer.open());
    EXPECT_EQ(printer.jobs(), 0);

    printer.set_fails(false);
    ASSERT_TRUE(printer.open());
    ASSERT_TRUE(printer.write(as_bytes("ab")));
    printer.set_fails(true);
    EXPECT_FALSE(printer.write(as_bytes("cd")));
    EXPECT_FALSE(printer.close());
    // The job is over although close reported failure, so job_open() is what tells whether one is
    // still running, not the result of close.
    EXPECT_FALSE(printer.job_open());
    EXPECT_EQ(printer.printed(), vector_of("ab"));
}

}  // namespace
}  // namespace wup::platform
