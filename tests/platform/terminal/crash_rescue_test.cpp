#include "platform/terminal/crash_rescue.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/assertion.h"
#include "support/host_files.h"
#include "support/temporary_drive.h"
#include "support/text_bytes.h"

namespace wup::platform {
namespace {

namespace fs = std::filesystem;
using test_support::bytes_of;
using test_support::read_host_file;

// Standard output goes to `path` from here on (in the child of a death test).
void output_to(const fs::path& path) {
    // O_TRUNC empties what an earlier round wrote, so several rounds can share one path.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(fd, STDOUT_FILENO);
    ::close(fd);
}

// A file form that is the held text as it is.
std::size_t copied(std::span<const std::uint8_t> held, std::uint8_t, std::span<std::uint8_t> file) {
    std::copy(held.begin(), held.end(), file.begin());
    return held.size();
}
constexpr FileEncoding as_they_are{copied, 0};

// A file form that ends every line with the form's byte: the encoding runs at the crash.
std::size_t lines_ended(std::span<const std::uint8_t> held, std::uint8_t form, std::span<std::uint8_t> file) {
    std::size_t out = 0;
    for (const std::uint8_t byte : held) {
        if (byte == '\n') file[out++] = form;
        file[out++] = byte;
    }
    return out;
}

class CrashRescueTest : public ::testing::Test {
protected:
    // The death tests fork: the child writes into this test's directory.
    CrashRescueTest() { GTEST_FLAG_SET(death_test_style, "fast"); }
    fs::path at(const std::string& name) const { return drive_.path() / name; }
    // Made before the fork, so parent and child mean the same directory. The threadsafe style
    // would run the test anew in the child, with a drive of its own.
    test_support::TemporaryDrive drive_{"crash"};
};

TEST_F(CrashRescueTest, a_crash_writes_the_copies_kept_ready_says_where_and_ends_with_code_1) {
    drive_.write("notes.txt.save", "older copy");
    const fs::path written = at("notes.txt.save.1");
    for (const int signal : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) {
        SCOPED_TRACE(signal);
        fs::remove(written);
        EXPECT_EXIT(
            {
                CrashRescue rescue(nullptr);
                rescue.keep({{"NOTES.TXT", {at("notes.txt.save")}, bytes_of("unsaved\r\n\x1A"), as_they_are}});
                ::raise(signal);
            },
            ::testing::ExitedWithCode(1),
            "wup: crashed \\(SIG[A-Z]+\\); the unsaved changes to NOTES.TXT are saved in " + written.string() + "\n");
        EXPECT_EQ(read_host_file(written), "unsaved\r\n\x1A");
        EXPECT_EQ(read_host_file(at("notes.txt.save")), "older copy");
        struct stat info {};
        ASSERT_EQ(::stat(written.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0600u);
    }
}

TEST_F(CrashRescueTest, a_failed_assertion_is_rescued_as_a_crash) {
    const fs::path written = at("notes.txt.save");
    EXPECT_EXIT(
        {
            CrashRescue rescue(nullptr);
            rescue.keep({{"NOTES.TXT", {written}, bytes_of("unsaved\r\n\x1A"), as_they_are}});
            assertion_failed("src/here.cpp", 12, "a < b", "what went wrong");
        },
        ::testing::ExitedWithCode(1),
        "assertion failed: a < b \\(what went wrong\\)\nwup: crashed \\(SIGABRT\\); the unsaved changes to NOTES.TXT "
        "are saved in " + written.string() + "\n");
    EXPECT_EQ(read_host_file(written), "unsaved\r\n\x1A");
}

TEST_F(CrashRescueTest, each_copy_goes_to_the_first_place_that_takes_it) {
    EXPECT_EXIT(
        {
            CrashRescue rescue(nullptr);
            rescue.keep({{"A.TXT", {at("gone/a.txt.save"), at("WUP.save")}, bytes_of("first"), as_they_are},
                         {"B.TXT", {at("b.txt.save"), at("WUP.save")}, bytes_of("second"), as_they_are},
                         {"C.TXT", {at("gone/c.txt.save")}, bytes_of("third"), as_they_are}});
            ::raise(SIGSEGV);
        },
        ::testing::ExitedWithCode(1),
        "A.TXT are saved in " + at("WUP.save").string() + "\n.*B.TXT are saved in " + at("b.txt.save").string() +
            "\n.*the unsaved changes to C.TXT could not be saved\n");
    EXPECT_EQ(read_host_file(at("WUP.save")), "first");
    EXPECT_EQ(read_host_file(at("b.txt.save")), "second");
}

TEST_F(CrashRescueTest, only_the_copies_kept_last_are_written) {
    EXPECT_EXIT(
        {
            CrashRescue rescue(nullptr);
            rescue.keep({{"A.TXT", {at("a.txt.save")}, bytes_of("old"), as_they_are}});
            rescue.keep({{"A.TXT", {at("a.txt.save")}, bytes_of("newer"), as_they_are}});
            rescue.keep({{"A.TXT", {at("a.txt.save")}, bytes_of("newest"), as_they_are}});
            ::raise(SIGSEGV);
        },
        ::testing::ExitedWithCode(1), "saved in");
    EXPECT_EQ(read_host_file(at("a.txt.save")), "newest");
    EXPECT_FALSE(fs::exists(at("a.txt.save.1")));

    EXPECT_EXIT(
        {
            CrashRescue rescue(nullptr);
            rescue.keep({{"A.TXT", {at("b.txt.save")}, bytes_of("old"), as_they_are}});
            rescue.keep({});
            ::raise(SIGSEGV);
        },
        ::testing::ExitedWithCode(1), "wup: crashed \\(SIGSEGV\\); there were no unsaved changes\n");
    EXPECT_FALSE(fs::exists(at("b.txt.save")));
}

TEST_F(CrashRescueTest, a_crash_writes_the_text_as_it_stood_when_kept_in_its_files_form) {
    std::vector<std::uint8_t> first = bytes_of("one\ntwo\n");
    std::vector<std::uint8_t> second = bytes_of("new\n");
    EXPECT_EXIT(
        {
            CrashRescue rescue(nullptr);
            rescue.start_copies();
            rescue.add_copy({"A.TXT", {at("a.txt.save")}, first, {lines_ended, '\r'}});
            // Each text is copied as it is added: what changes after it is not in the copy.
            first.assign(first.size(), 'x');
            rescue.add_copy({"B.TXT", {at("b.txt.save")}, second, as_they_are});
            rescue.make_copies_current();
            second.assign(second.size(), 'y');
            ::raise(SIGSEGV);
        },
        ::testing::ExitedWithCode(1), "A.TXT are saved.*B.TXT are saved");
    EXPECT_EQ(read_host_file(at("a.txt.save")), "one\r\ntwo\r\n");
    EXPECT_EQ(read_host_file(at("b.txt.save")), "new\n");
}

// Each wait keeps the text over the one kept two waits before (the sets take turns): after
// any run of changes, of any size and at any place, the copy holds the last text exactly.
// The copy keeps its free room where the last change was: the changes come now near the
// last one, now anywhere, in a short text and in one of 40,000 bytes.
TEST_F(CrashRescueTest, the_copy_holds_the_last_text_kept_after_every_kind_of_change) {
    for (const std::size_t start_size : {std::size_t{0}, std::size_t{40000}}) {
        SCOPED_TRACE(start_size);
        std::mt19937 random(22);
        std::vector<std::uint8_t> text(start_size);
        for (std::uint8_t& byte : text) byte = static_cast<std::uint8_t>('a' + random() % 4);
        std::vector<std::vector<std::uint8_t>> texts{bytes_of(""), bytes_of("a"), bytes_of(""), text};
        std::size_t last_at = 0;
        for (int change = 0; change < 300; ++change) {
            const std::size_t near = std::min(text.size(), last_at + random() % 3);
            const std::size_t at = text.empty() ? 0 : random() % 2 == 0 ? near : random() % (text.size() + 1);
            last_at = at;
            const std::size_t count = random() % 3 == 0 ? random() % 700 : random() % 4;
            if (random() % 2 == 0) {
                // A run of the same byte, as blanks are, so that what is moved matches what stays.
                const auto byte = static_cast<std::uint8_t>(random() % 3 == 0 ? ' ' : 'a' + random() % 4);
                text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), count, byte);
            } else {
                const std::size_t end = std::min(text.size(), at + count);
                text.erase(text.begin() + static_cast<std::ptrdiff_t>(at), text.begin() + static_cast<std::ptrdiff_t>(end));
            }
            texts.push_back(text);
        }
        for (const std::size_t last : {texts.size(), std::size_t{2}, std::size_t{3}, texts.size() - 1}) {
            SCOPED_TRACE(last);
            fs::remove(at("a.txt.save"));
            EXPECT_EXIT(
                {
                    CrashRescue rescue(nullptr);
                    for (std::size_t i = 0; i < last; ++i) rescue.keep({{"A.TXT", {at("a.txt.save")}, texts[i], as_they_are}});
                    ::raise(SIGSEGV);
                },
                ::testing::ExitedWithCode(1), "saved in");
            const std::vector<std::uint8_t>& expected = texts[last - 1];
            EXPECT_EQ(read_host_file(at("a.txt.save")), std::string(expected.begin(), expected.end()));
        }
    }
}

TEST_F(CrashRescueTest, copies_added_but_not_made_current_are_not_the_ones_written) {
    EXPECT_EXIT(
        {
            CrashRescue rescue(nullptr);
            rescue.keep({{"A.TXT", {at("a.txt.save")}, bytes_of("kept"), as_they_are}});
            rescue.start_copies();
            rescue.add_copy({"A.TXT", {at("a.txt.save")}, bytes_of("half way"), as_they_are});
            ::raise(SIGSEGV);
        },
        ::testing::ExitedWithCode(1), "saved in");
    EXPECT_EQ(read_host_file(at("a.txt.save")), "kept");
}

TEST_F(CrashRescueTest, the_edit_screen_is_left_only_while_it_is_shown) {
    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown);
        const fs::path output = at("output");
        EXPECT_EXIT(
            {
                output_to(output);
                CrashRescue rescue(nullptr);
                rescue.set_screen("<leave>", true);
                rescue.set_screen("<leave>", shown);
                ::raise(SIGSEGV);
            },
            ::testing::ExitedWithCode(1), "");
        EXPECT_EQ(read_host_file(output), shown ? "<leave>" : "");
    }
}

TEST_F(CrashRescueTest, the_handlers_found_before_come_back_and_only_one_rescue_is_armed) {
    // With a null new action sigaction only reports the handler in place, so these queries change
    // nothing.
    struct sigaction before {};
    ::sigaction(SIGSEGV, nullptr, &before);
    {
        CrashRescue first(nullptr);
        struct sigaction during {};
        ::sigaction(SIGSEGV, nullptr, &during);
        EXPECT_NE(during.sa_handler, before.sa_handler);
        {
            CrashRescue second(nullptr);  // does nothing
        }
        // The second rescue is already destroyed here, so this covers its destructor as well as
        // its constructor.
        struct sigaction after_second {};
        ::sigaction(SIGSEGV, nullptr, &after_second);
        EXPECT_EQ(after_second.sa_handler, during.sa_handler) << "the second rescue took the first one's handler away";
    }
    struct sigaction after {};
    ::sigaction(SIGSEGV, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
}

}  // namespace
}  // namespace wup::platform
