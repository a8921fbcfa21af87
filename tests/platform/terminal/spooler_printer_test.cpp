#include "platform/terminal/ignored_signals.h"
#include "platform/terminal/spooler_printer.h"
#include "support/file_size_limit.h"
#include "support/ordinary_user.h"
#include "support/temporary_drive.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace wup::platform {
namespace {

namespace fs = std::filesystem;

class SpoolerPrinterTest : public ::testing::Test {
protected:

    // Reads in binary so that control bytes of a job compare unchanged. A file that does not exist
    // gives an empty string, the same as an empty file.
    std::string read(const fs::path& path) const {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The temporary directory comes first, so an `lp` put there is found before one of the system;
    // the other two directories supply `cat` and the like.
    std::vector<std::string> environment() const { return {"PATH=" + directory_.string() + ":/usr/bin:/bin"}; }
    // One job of `text`, sent a byte at a time as the editor sends it; true when every call succeeded.
    static bool print(SpoolerPrinter& printer, std::string_view text) {
        bool ok = printer.open();
        for (const char byte : text) {
            const auto value = static_cast<std::uint8_t>(byte);
            // The write stands left of `&&` so that it is still called after an earlier failure;
            // the other order would skip the remaining bytes.
            ok = printer.write(std::span<const std::uint8_t>(&value, 1)) && ok;
        }
        // Close is called even when open or a write failed, so no job is left open for the next
        // call.
        return printer.close() && ok;
    }

    test_support::TemporaryDrive drive_{"printer"};
    // Has to stay below `drive_`: members are initialised in the order they are declared, and this
    // reference is bound through `drive_`.
    const fs::path& directory_ = drive_.path();
};

TEST_F(SpoolerPrinterTest, file_sink_appends_each_job) {
    const fs::path out = directory_ / "out.prn";
    SpoolerPrinter printer({PrinterSink::Kind::file, out.string()}, environment());
    EXPECT_EQ(printer.status(), printer_status::ready);
    // The literal is split before "E" because E is a hexadecimal digit and would otherwise be read
    // as part of the \x1b escape.
    EXPECT_TRUE(print(printer, "AB\x0c\x1b" "E"));
    EXPECT_TRUE(print(printer, "C"));
    EXPECT_EQ(read(out), "AB\x0c\x1b" "EC");
}

TEST_F(SpoolerPrinterTest, file_sink_status_tells_whether_the_file_can_be_written) {
    const fs::path locked = directory_ / "locked";
    fs::create_directory(locked);
    std::ofstream(locked / "existing") << "x";
    // Without write permission on the directory no new file can be made in it, though it can still
    // be listed and entered.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    // Trying it out settles what to expect of the last case: where this process can create the
    // probe, the printer can create its file too.
    const bool privileged = std::ofstream(locked / "probe").is_open();  // root writes anyway
    const struct {
        fs::path target;
        bool usable;
    } cases[] = {
        {directory_ / "new.prn", true},
        {directory_ / "missing" / "new.prn", false},
        {directory_, false},
        {locked / "new.prn", privileged},
    };
    for (const auto& c : cases) {
        SpoolerPrinter printer({PrinterSink::Kind::file, c.target.string()}, environment());
        EXPECT_EQ(printer.status(), c.usable ? printer_status::ready : printer_status::error) << c.target;
        if (!c.usable) {
            EXPECT_FALSE(printer.open()) << c.target;
        }
    }
}

// In a sticky directory that anyone may write, such as /tmp, a link to the printer file is
// followed only when it is ours or the directory owner's: another user's could make F2
// append the document to a file of ours.
TEST_F(SpoolerPrinterTest, file_sink_follows_only_a_link_a_shared_sticky_directory_lets_it_follow) {
    const fs::path shared = directory_ / "shared";
    fs::create_directory(shared);
    fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
    const fs::path mine = directory_ / "mine.txt";
    const struct {
        std::string_view behaviour;
        bool theirs;
    } cases[] = {
        {"our own link", false},
        {"another user's link", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.behaviour);
        if (c.theirs && !test_support::running_as_superuser()) GTEST_SKIP() << "only the superuser can give a link to another user";
        std::ofstream(mine) << "mine";
        const fs::path link = shared / "out.prn";
        fs::remove(link);
        fs::create_symlink(mine, link);
        if (c.theirs) {
            ASSERT_EQ(::lchown(link.c_str(), test_support::other_user, test_support::shared_group), 0);
        }
        SpoolerPrinter printer({PrinterSink::Kind::file, link.string()}, environment());
        EXPECT_EQ(printer.status(), c.theirs ? printer_status::error : printer_status::ready);
        EXPECT_EQ(print(printer, "job"), !c.theirs);
        EXPECT_EQ(read(mine), c.theirs ? "mine" : "minejob");
    }
}

TEST_F(SpoolerPrinterTest, command_sink_gets_the_job_on_its_input) {
    const fs::path out = directory_ / "piped";
    SpoolerPrinter printer({PrinterSink::Kind::command, "cat > '" + out.string() + "'"}, environment());
    EXPECT_EQ(printer.status(), printer_status::ready);
    // 10003 bytes in all, with the control bytes at the end, so a job cut short or altered on its
    // way shows in the comparison.
    const std::string job = std::string(10000, 'x') + "\x0c\x1b" "E";
    EXPECT_TRUE(print(printer, job));
    // The file is read right after close, which works only if close waits for the command to
    // finish.
    EXPECT_EQ(read(out), job);
}

TEST_F(SpoolerPrinterTest, failing_command_is_reported_at_close) {
    // `cat` takes all the input first, so open and write succeed and the exit status 3 is the only
    // sign of failure.
    SpoolerPrinter printer({PrinterSink::Kind::command, "cat > /dev/null; exit 3"}, environment());
    EXPECT_EQ(printer.status(), printer_status::ready);
    ASSERT_TRUE(printer.open());
    const std::uint8_t byte = 'A';
    EXPECT_TRUE(printer.write(std::span<const std::uint8_t>(&byte, 1)));
    EXPECT_FALSE(printer.close());
}

TEST_F(SpoolerPrinterTest, command_that_stops_reading_fails_the_job_without_killing_the_editor) {
    const IgnoredSignals ignored;  // as the terminal machine does while it runs
    SpoolerPrinter printer({PrinterSink::Kind::command, "true"}, environment());
    ASSERT_TRUE(printer.open());
    // More than a pipe holds, so that the writes meet the closed pipe.
    const std::vector<std::uint8_t> block(4096, 'x');
    bool all_written = true;
    for (int i = 0; i < 64; ++i) all_written = printer.write(block) && all_written;
    EXPECT_FALSE(printer.close() && all_written);
}

// The editor ignores SIGXFSZ, so a write of its own past the limit fails, and with it the
// job; the command it starts has the signal at its default and is ended by it, which fails
// the job as well. The editor ignores SIGPIPE too, so a write that comes after the command
// died fails instead of ending the editor.
TEST_F(SpoolerPrinterTest, a_job_that_a_file_size_limit_cuts_short_fails) {
    const IgnoredSignals ignored;  // as the terminal machine does while it runs
    const fs::path out = directory_ / "out.prn";
    const PrinterSink sinks[] = {
        {PrinterSink::Kind::file, out.string()},
        {PrinterSink::Kind::command, "cat > '" + out.string() + "'"},
    };
    const std::string job = std::string(5000, 'x') + "\x0c\x1b" "E";
    for (const PrinterSink& sink : sinks) {
        for (const std::size_t limit : {std::size_t{0}, std::size_t{4096}, job.size() - 1, job.size()}) {
            SCOPED_TRACE(sink.target + ", a limit of " + std::to_string(limit) + " bytes");
            fs::remove(out);
            SpoolerPrinter printer(sink, environment());
            const bool printed = test_support::under_file_size_limit(limit, [&] { return print(printer, job); });
            EXPECT_EQ(printed, limit == job.size());
        }
    }
}

// The program's name has to be picked out of a shell command: blanks before it and quotes round it
// do not count, and `>` ends it even without a blank, so "/bin/cat>/dev/null" means /bin/cat.
TEST_F(SpoolerPrinterTest, command_status_tells_whether_its_program_is_found) {
    const struct {
        std::string command;
        bool usable;
    } cases[] = {
        {"cat", true},
        {"  'cat' -v", true},
        {"/bin/cat>/dev/null", true},
        {"no-such-printer-program-xyz -P office", false},
        {"/nonexistent/lpr", false},
    };
    for (const auto& c : cases) {
        SpoolerPrinter printer({PrinterSink::Kind::command, c.command}, environment());
        EXPECT_EQ(printer.status(), c.usable ? printer_status::ready : printer_status::error) << c.command;
    }
}

TEST_F(SpoolerPrinterTest, spooler_is_lp_in_raw_mode_found_on_the_path) {
    // PATH holds the temporary directory alone, and no `lp` has been written there yet, so one
    // installed on the system cannot be found.
    SpoolerPrinter missing({PrinterSink::Kind::spooler, ""}, {"PATH=" + directory_.string()});
    EXPECT_EQ(missing.status(), printer_status::error);
    EXPECT_FALSE(missing.open());

    const fs::path out = directory_ / "spooled";
    // The script writes each argument followed by a blank and then its input, so the arguments
    // "-o" and "raw" with the job "job" leave "-o raw job". The stream is a temporary and closes
    // at the end of this statement, before the script is run.
    std::ofstream(directory_ / "lp") << "#!/bin/sh\n{ printf '%s ' \"$@\"; cat; } > '" << out.string() << "'\n";
    fs::permissions(directory_ / "lp", fs::perms::owner_all);
    SpoolerPrinter printer({PrinterSink::Kind::spooler, ""}, environment());
    EXPECT_EQ(printer.status(), printer_status::ready);
    EXPECT_TRUE(print(printer, "job"));
    EXPECT_EQ(read(out), "-o raw job");
}

TEST_F(SpoolerPrinterTest, calls_outside_a_job_fail) {
    SpoolerPrinter printer({PrinterSink::Kind::file, (directory_ / "out").string()}, environment());
    const std::uint8_t byte = 'A';
    EXPECT_FALSE(printer.write(std::span<const std::uint8_t>(&byte, 1)));
    EXPECT_FALSE(printer.close());
    ASSERT_TRUE(printer.open());
    // The refused second open leaves the first job as it was: the close after it still succeeds.
    EXPECT_FALSE(printer.open());  // one job at a time
    EXPECT_TRUE(printer.close());
}

}  // namespace
}  // namespace wup::platform
