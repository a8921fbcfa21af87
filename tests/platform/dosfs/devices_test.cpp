/*
 * Checks that the names PRN, LPT1 and NUL reach devices and not host files. Printer output goes to
 * the fixture's fake printer, which counts opens and closes and gathers the bytes, so a test can
 * follow a job from open to close. Its switches make opening or writing fail, to show which DOS
 * error the program then gets.
 */
#include <gtest/gtest.h>

#include "platform/dosfs/drive_fixture.h"

namespace wup::platform::dosfs_testing {
namespace {

class DosDevices : public DriveTest {};

TEST_F(DosDevices, prn_is_the_printer_in_any_directory_and_any_case) {
    make_directory("docs");
    DosFileSystem& drive = dos();
    const char* names[] = {"prn", "PRN", "Lpt1", "C:\\DOCS\\PRN", "docs/prn"};
    for (const char* name : names) {
        const DosReply<std::uint16_t> handle = drive.open(name, access::write_only);
        ASSERT_TRUE(handle.ok()) << name;
        EXPECT_EQ(drive.write(handle.value, as_bytes("AB")).value, 2u);
        EXPECT_EQ(drive.close(handle.value), DosError::none);
    }
    // Five names, each opened and closed once, make five jobs of "AB"; no host file may appear
    // beside docs.
    EXPECT_EQ(printer.opens, 5);
    EXPECT_EQ(printer.closes, 5);
    EXPECT_EQ(std::string(printer.printed.begin(), printer.printed.end()), "ABABABABAB");
    EXPECT_EQ(host_names(), std::vector<std::string>{"docs"});
}

TEST_F(DosDevices, a_print_job_opens_the_printer_at_open_and_closes_it_at_close) {
    DosFileSystem& drive = dos();
    const DosReply<std::uint16_t> handle = drive.create("prn");
    ASSERT_TRUE(handle.ok());
    EXPECT_EQ(printer.opens, 1);
    EXPECT_EQ(printer.closes, 0);
    // The literal is split because E is a hex digit and would otherwise be read as part of the
    // \x1b escape.
    drive.write(handle.value, as_bytes("\x0c\x1b" "E"));
    drive.close(handle.value);
    EXPECT_EQ(printer.closes, 1);
    EXPECT_EQ(printer.printed, (std::vector<std::uint8_t>{0x0C, 0x1B, 0x45}));
}

TEST_F(DosDevices, printer_failures_are_reported) {
    DosFileSystem& drive = dos();
    EXPECT_EQ(drive.open("PRN", access::read_only).error, DosError::access_denied);
    // A device name does not excuse its path: the directory before it must exist.
    EXPECT_EQ(drive.open("\\NODIR\\PRN", access::write_only).error, DosError::path_not_found);
    printer.open_works = false;
    EXPECT_EQ(drive.open("PRN", access::write_only).error, DosError::access_denied);
    EXPECT_EQ(drive.create("LPT1").error, DosError::access_denied);
    printer.open_works = true;
    printer.write_works = false;
    const std::uint16_t handle = drive.open("PRN", access::write_only).value;
    EXPECT_EQ(drive.write(handle, as_bytes("A")).error, DosError::write_fault);
    // A failed write does not spoil the close, which still ends the job and reports what the
    // printer's own close gives.
    EXPECT_EQ(drive.close(handle), DosError::none);
}

TEST_F(DosDevices, a_printer_job_left_open_is_ended_with_the_file_system) {
    {
        // Destroying the drive at the block's end must close the printer, or the job would never
        // finish.
        DosFileSystem drive(root(), root(), printer);
        ASSERT_TRUE(drive.open("PRN", access::write_only).ok());
    }
    EXPECT_EQ(printer.closes, 1);
}

TEST_F(DosDevices, nul_swallows_writes_and_reads_as_empty) {
    DosFileSystem& drive = dos();
    const DosReply<std::uint16_t> handle = drive.open("nul", access::read_write);
    ASSERT_TRUE(handle.ok());
    EXPECT_EQ(drive.write(handle.value, as_bytes("gone")).value, 4u);
    std::array<std::uint8_t, 4> buffer{};
    // A count of zero without data is how DOS shows the end of a file.
    EXPECT_EQ(drive.read(handle.value, buffer).value, 0u);
    EXPECT_EQ(drive.close(handle.value), DosError::none);
    EXPECT_TRUE(drive.create("NUL").ok());
    EXPECT_EQ(host_names(), std::vector<std::string>{});
}

TEST_F(DosDevices, a_device_name_with_an_extension_is_an_ordinary_file) {
    DosFileSystem& drive = dos();
    // The extension makes this a different name from the bare PRN, so the bytes land on the host
    // and the printer is never opened.
    const DosReply<std::uint16_t> handle = drive.create("PRN.TXT");
    ASSERT_TRUE(handle.ok());
    drive.write(handle.value, as_bytes("file"));
    drive.close(handle.value);
    EXPECT_EQ(contents("PRN.TXT"), "file");
    EXPECT_EQ(printer.opens, 0);
}

}  // namespace
}  // namespace wup::platform::dosfs_testing
