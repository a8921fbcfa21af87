/*
 * Checks how a drive turns a host path into the DOS name that reaches the same entry. The fixture
 * builds one small tree, and the tests then choose the drive's root and current directory, since
 * both decide the answer. The name is relative below the current directory, starts at the root
 * elsewhere, and is absent for what the drive cannot reach. One test feeds the name back into open
 * and host_path to show that the mapping holds in both directions.
 */
#include <gtest/gtest.h>

#include "platform/dosfs/drive_fixture.h"

namespace wup::platform::dosfs_testing {
namespace {

class DosNameOfHostFile : public DriveTest {
protected:
    DosNameOfHostFile() {
        make_file("top.txt");
        make_file("work/my notes.txt", "notes");
        make_file("work/sub/deep.c");
        make_file("other/a.txt");
    }
};

TEST_F(DosNameOfHostFile, host_files_are_named_below_the_current_directory_or_from_the_root) {
    DosFileSystem& drive = dos("work");
    // "my notes.txt" is not of the 8.3 form: without its blank and in upper case it is cut to
    // MYNOTE and numbered ~1.
    const std::pair<std::filesystem::path, const char*> cases[] = {
        {root() / "work/my notes.txt", "MYNOTE~1.TXT"},
        {root() / "work/sub/deep.c", "SUB\\DEEP.C"},
        {root() / "work/sub", "SUB"},
        {root() / "work", "."},
        {root() / "other/a.txt", "\\OTHER\\A.TXT"},
        {root() / "top.txt", "\\TOP.TXT"},
        {root(), "\\"},
        {root() / "work/./sub/../my notes.txt", "MYNOTE~1.TXT"},
        {"my notes.txt", "MYNOTE~1.TXT"},  // relative to the host's working directory
        {"sub/deep.c", "SUB\\DEEP.C"},
        {"../top.txt", "\\TOP.TXT"},
    };
    for (const auto& [host, expected] : cases) EXPECT_EQ(drive.dos_name(host), std::optional<std::string>(expected)) << host;
}

TEST_F(DosNameOfHostFile, nothing_names_a_missing_file_or_one_outside_drive_c) {
    // Built by hand because dos() roots its drives at the whole tree. With `work` as the root,
    // top.txt exists on the host but lies above C:.
    DosFileSystem drive(root() / "work", root() / "work", printer);
    EXPECT_FALSE(drive.dos_name(root() / "work/missing.txt"));
    EXPECT_FALSE(drive.dos_name(root() / "top.txt"));
    EXPECT_FALSE(drive.dos_name("../top.txt"));
    EXPECT_FALSE(drive.dos_name(""));
}

TEST_F(DosNameOfHostFile, the_dos_name_opens_the_same_file) {
    DosFileSystem& drive = dos("work");
    const std::optional<std::string> name = drive.dos_name(root() / "work/my notes.txt");
    ASSERT_TRUE(name);
    const DosReply<std::uint16_t> handle = drive.open(*name, access::read_only_deny_write);
    ASSERT_TRUE(handle.ok());
    std::array<std::uint8_t, 5> buffer{};
    EXPECT_EQ(drive.read(handle.value, buffer).value, 5u);
    EXPECT_EQ(drive.host_path(*name), std::optional(root() / "work/my notes.txt"));
}

TEST_F(DosNameOfHostFile, a_link_is_named_as_the_link) {
    // The target lies outside `work`, so following the link first would give \OTHER\A.TXT instead.
    std::filesystem::create_symlink(root() / "other/a.txt", root() / "work/shortcut.txt");
    EXPECT_EQ(dos("work").dos_name(root() / "work/shortcut.txt"), std::optional<std::string>("SHORTCUT.TXT"));
}

}  // namespace
}  // namespace wup::platform::dosfs_testing
