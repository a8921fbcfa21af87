/*
 * Exercises the handle calls of a DOS drive laid over a host directory: which access codes let a
 * handle read or write, how the file pointer moves, and which error a bad name or handle gives.
 * The fixture makes data.txt with six bytes and an empty directory docs, and a test then works
 * through dos() by DOS names. Results are checked on two sides, in the DosError or value of the
 * reply and in the host file through contents() and exists(). Handles are closed before the host
 * file is compared, so the checks hold for the finished file.
 */
#include <gtest/gtest.h>

#include "platform/dosfs/drive_fixture.h"
#include "support/ordinary_user.h"

namespace wup::platform::dosfs_testing {
namespace {

class DosHandles : public DriveTest {
protected:
    // The DriveTest part is constructed first, so make_file and make_directory already have a
    // drive to work on.
    DosHandles() {
        make_file("data.txt", "abcdef");
        make_directory("docs");
    }

    // One read call and no loop, whatever the file still holds: the buffer is cut to the count in
    // the reply, so a test can watch the pointer move. With most = 4 on "abcdef" the first call
    // gives "abcd" and the next one "ef".
    std::string read_all(DosFileSystem& drive, std::uint16_t handle, std::size_t most = 64) {
        std::vector<std::uint8_t> buffer(most);
        const DosReply<std::size_t> got = drive.read(handle, buffer);
        return std::string(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(got.value));
    }
};

TEST_F(DosHandles, the_access_code_decides_what_a_handle_may_do) {
    struct Case {
        std::uint8_t code;
        bool reads;
        bool writes;
    };
    // The low three bits choose the access and the bits above them the sharing. 0x41 has 1 in the
    // low bits, so it only writes; 0x12 has 2, so it reads and writes.
    const Case cases[] = {
        {access::read_only, true, false},
        {access::write_only, false, true},
        {access::read_write, true, true},
        {access::read_only_deny_write, true, false},  // the sharing bits change nothing
        {0x41, false, true},
        {0x12, true, true},
    };
    DosFileSystem& drive = dos();
    for (const Case& c : cases) {
        const DosReply<std::uint16_t> handle = drive.open("DATA.TXT", c.code);
        ASSERT_TRUE(handle.ok()) << int(c.code);
        std::array<std::uint8_t, 1> byte{};
        EXPECT_EQ(drive.read(handle.value, byte).ok(), c.reads) << int(c.code);
        // A read that worked has moved the pointer to 1. Without this seek the read-write rows
        // would put "a" over "b", and the contents check after the loop would fail.
        drive.seek(handle.value, 0);
        EXPECT_EQ(drive.write(handle.value, as_bytes("a")).ok(), c.writes) << int(c.code);
        EXPECT_EQ(drive.close(handle.value), DosError::none);
    }
    EXPECT_EQ(contents("data.txt"), "abcdef");  // written back over itself, never truncated
    // 3 to 7 are the remaining values of the low three bits, and none of them names an access.
    for (std::uint8_t code = 3; code < 8; ++code) {
        EXPECT_EQ(drive.open("DATA.TXT", code).error, DosError::invalid_access_code) << int(code);
    }
}

TEST_F(DosHandles, writing_to_an_opened_file_overwrites_without_truncating) {
    DosFileSystem& drive = dos();
    const DosReply<std::uint16_t> handle = drive.open("data.txt", access::write_only);
    ASSERT_TRUE(handle.ok());
    EXPECT_EQ(drive.write(handle.value, as_bytes("XY")).value, 2u);
    // "XY" left the pointer at 2. Moving it to 4 steps over "cd", so "Z" lands on "e" and the "f"
    // behind it has to survive.
    EXPECT_EQ(drive.seek(handle.value, 4).value, 4u);
    EXPECT_EQ(drive.write(handle.value, as_bytes("Z")).value, 1u);
    EXPECT_EQ(drive.close(handle.value), DosError::none);
    EXPECT_EQ(contents("data.txt"), "XYcdZf");
}

TEST_F(DosHandles, reads_follow_the_file_pointer_and_give_0_at_the_end) {
    DosFileSystem& drive = dos();
    const std::uint16_t handle = drive.open("DATA.TXT", access::read_only).value;
    EXPECT_EQ(read_all(drive, handle, 4), "abcd");
    EXPECT_EQ(read_all(drive, handle), "ef");
    EXPECT_EQ(read_all(drive, handle), "");
    EXPECT_EQ(drive.seek(handle, 2).value, 2u);
    EXPECT_EQ(read_all(drive, handle), "cdef");
    // A seek past the end is no error: the reply gives the new position, and the read from there
    // gives no bytes.
    EXPECT_EQ(drive.seek(handle, 100).value, 100u);
    EXPECT_EQ(read_all(drive, handle), "");
    EXPECT_EQ(drive.close(handle), DosError::none);
}

TEST_F(DosHandles, writing_nothing_sets_the_end_of_the_file_at_the_pointer) {
    DosFileSystem& drive = dos();
    const std::uint16_t handle = drive.open("DATA.TXT", access::read_write).value;
    drive.seek(handle, 3);
    // With the pointer at 3, an empty write cuts "def" off. It is a change of size, so it must not
    // be dropped as a write with nothing to do.
    EXPECT_EQ(drive.write(handle, {}).value, 0u);
    EXPECT_EQ(drive.close(handle), DosError::none);
    EXPECT_EQ(contents("data.txt"), "abc");
}

TEST_F(DosHandles, opening_fails_for_directories_and_missing_entries) {
    DosFileSystem& drive = dos();
    // An existing directory is denied, also when reached as "." or by going through DOCS and back.
    // A wildcard is not expanded by open. Using a file as a directory, ending in a backslash or
    // naming another drive counts as a bad path, not as a missing file.
    const std::pair<const char*, DosError> cases[] = {
        {"DOCS", DosError::access_denied},
        {".", DosError::access_denied},
        {"DOCS\\..", DosError::access_denied},
        {"MISSING.TXT", DosError::file_not_found},
        {"*.TXT", DosError::file_not_found},
        {"\\NODIR\\DATA.TXT", DosError::path_not_found},
        {"DATA.TXT\\X", DosError::path_not_found},
        {"DOCS\\", DosError::path_not_found},
        {"B:DATA.TXT", DosError::path_not_found},
    };
    for (const auto& [path, error] : cases) EXPECT_EQ(drive.open(path, access::read_only).error, error) << path;
}

TEST_F(DosHandles, handles_start_at_5_and_at_most_20_are_open) {
    DosFileSystem& drive = dos();
    std::vector<std::uint16_t> handles;
    for (int i = 0; i < DosFileSystem::max_open_handles; ++i) {
        const DosReply<std::uint16_t> handle = drive.open("DATA.TXT", access::read_only);
        ASSERT_TRUE(handle.ok()) << i;
        handles.push_back(handle.value);
    }
    // Handles are given out in rising order from 5, so the twentieth is 5 + 19 = 24.
    EXPECT_EQ(handles.front(), 5);
    EXPECT_EQ(handles.back(), 24);
    EXPECT_EQ(drive.open("DATA.TXT", access::read_only).error, DosError::too_many_open_files);
    EXPECT_EQ(drive.create("NEW.TXT").error, DosError::too_many_open_files);
    EXPECT_EQ(drive.open("PRN", access::write_only).error, DosError::too_many_open_files);
    // PRN needs a handle too, and the full table has to be noticed before the printer is opened.
    EXPECT_EQ(printer.opens, 0);
    // Frees a handle in the middle of the range, so that reusing the lowest free one differs from
    // going on after 24.
    EXPECT_EQ(drive.close(9), DosError::none);
    EXPECT_EQ(drive.open("DATA.TXT", access::read_only).value, 9);  // the lowest free handle
}

TEST_F(DosHandles, unknown_and_closed_handles_are_invalid) {
    DosFileSystem& drive = dos();
    const std::uint16_t open = drive.open("DATA.TXT", access::read_write).value;
    ASSERT_EQ(drive.close(open), DosError::none);
    std::array<std::uint8_t, 4> buffer{};
    // 0, 1 and 4 lie below the first handle, 25 just above the last, and `open` was valid until
    // its close. The casts give the braced list one element type, which the loop needs to deduce
    // it.
    for (const std::uint16_t handle : {std::uint16_t{0}, std::uint16_t{1}, std::uint16_t{4}, open, std::uint16_t{25},
                                       std::uint16_t{0xFFFF}}) {
        EXPECT_EQ(drive.read(handle, buffer).error, DosError::invalid_handle) << handle;
        EXPECT_EQ(drive.write(handle, as_bytes("x")).error, DosError::invalid_handle) << handle;
        EXPECT_EQ(drive.seek(handle, 0).error, DosError::invalid_handle) << handle;
        EXPECT_EQ(drive.close(handle), DosError::invalid_handle) << handle;
    }
}

TEST_F(DosHandles, remove_deletes_files_only) {
    make_file("my notes.txt");
    DosFileSystem& drive = dos();
    // The host name has a space and is too long for DOS, so the file is reached by its short
    // alias.
    EXPECT_EQ(drive.remove("MYNOTE~1.TXT"), DosError::none);
    EXPECT_FALSE(exists("my notes.txt"));
    EXPECT_EQ(drive.remove("c:\\data.txt"), DosError::none);
    EXPECT_FALSE(exists("data.txt"));
    // The first row relies on data.txt having been removed just above. The wildcard must delete
    // nothing, and a directory is refused, not removed.
    const std::pair<const char*, DosError> cases[] = {
        {"DATA.TXT", DosError::file_not_found},
        {"*.*", DosError::file_not_found},
        {"DOCS", DosError::access_denied},
        {".", DosError::access_denied},
        {"PRN", DosError::access_denied},
        {"\\NODIR\\X", DosError::path_not_found},
        {"", DosError::path_not_found},
    };
    for (const auto& [path, error] : cases) EXPECT_EQ(drive.remove(path), error) << path;
    EXPECT_TRUE(exists("docs"));
}

TEST_F(DosHandles, a_read_only_file_is_not_removed) {
    std::filesystem::permissions(root() / "data.txt", std::filesystem::perms::owner_read);
    // The superuser passes permission checks, so the calls run as an ordinary user. That user also
    // owns the directory, where the host would let them delete even a read-only file; the refusal
    // therefore has to come from the file's own mode.
    const test_support::HostUser who = test_support::ordinary_user();
    test_support::give_to(root(), who);
    test_support::give_to(root() / "data.txt", who);
    struct Outcome {
        DosError removed = DosError::none;
        DosError opened = DosError::none;
    };
    const Outcome outcome = test_support::run_as(who, [&] {
        // A braced list is evaluated from left to right, so the removal is tried first. Had it
        // worked, the open would report a missing file instead of a denied one.
        return Outcome{dos().remove("DATA.TXT"), dos().open("DATA.TXT", access::read_write).error};
    });
    EXPECT_EQ(outcome.removed, DosError::access_denied);
    EXPECT_EQ(outcome.opened, DosError::access_denied);
    EXPECT_TRUE(exists("data.txt"));
}

TEST_F(DosHandles, host_devices_are_refused_rather_than_read_or_emptied) {
    if (!std::filesystem::exists("/dev/zero")) GTEST_SKIP() << "no /dev/zero";
    // The device is reached through a link inside the drive, so the check has to look at what the
    // name leads to. Open, create and create_replacing are tried one by one, as each could
    // otherwise reach the device.
    std::filesystem::create_symlink("/dev/zero", root() / "zero");
    DosFileSystem& drive = dos();
    EXPECT_EQ(drive.open("ZERO", access::read_only).error, DosError::access_denied);
    EXPECT_EQ(drive.create("ZERO").error, DosError::access_denied);
    EXPECT_EQ(drive.create_replacing("ZERO").error, DosError::access_denied);
}

}  // namespace
}  // namespace wup::platform::dosfs_testing
