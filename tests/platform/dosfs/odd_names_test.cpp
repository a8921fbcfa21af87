/*
 * Gives the DOS file system names that ordinary programs do not pass: unusual bytes, bytes that
 * are not UTF-8, very long names and paths, and names cut short by a NUL. The tests make host
 * files or DOS files on a temporary drive, act on them through dos(), and compare the error codes
 * with what the host directory really holds. A stray file thus shows even where the reply was
 * right.
 */
#include <gtest/gtest.h>

#include "platform/dosfs/drive_fixture.h"

namespace wup::platform::dosfs_testing {
namespace {

class DosOddNames : public DriveTest {};

TEST_F(DosOddNames, every_byte_in_a_name_gets_a_defined_reaction) {
    DosFileSystem& drive = dos();
    // The counter is an int because a byte-sized one would wrap from 255 to 0 and the loop would
    // never end.
    for (int byte = 0; byte < 256; ++byte) {
        const std::string name = "X" + std::string(1, static_cast<char>(byte)) + "Y.TXT";
        const DosReply<std::uint16_t> created = drive.create(name);
        const bool dos_may_hold_it = byte >= 0x20 && byte != 0x7F &&
                                     std::string_view("*?<>|\",:/\\").find(static_cast<char>(byte)) == std::string_view::npos;
        // A separator asks for a directory X, which does not exist.
        EXPECT_EQ(created.ok(), dos_may_hold_it || byte == 0) << byte;
        if (!created.ok()) {
            EXPECT_EQ(created.error, DosError::path_not_found) << byte;
            EXPECT_FALSE(drive.open(name, access::read_only).ok()) << byte;
            continue;
        }
        ASSERT_EQ(drive.close(created.value), DosError::none) << byte;
        if (byte == 0) continue;  // the name ended after X
        const DosReply<FindRecord> found = drive.find_first(name, 0x02);
        ASSERT_TRUE(found.ok()) << byte;
        // The file is reopened by the name the search reports, which may be an alias and not the
        // name it was created with.
        const DosReply<std::uint16_t> opened = drive.open(found.value.name, access::read_only);
        EXPECT_TRUE(opened.ok()) << byte << " as " << found.value.name;
        drive.close(opened.value);
        // Removing the file each round leaves the last listing to the one file that byte 0 made.
        EXPECT_EQ(drive.remove(name), DosError::none) << byte;
    }
    // Only "X" remains, made when a NUL ended the name after its first character.
    EXPECT_EQ(host_names(), std::vector<std::string>{"X"});
}

TEST_F(DosOddNames, host_names_that_are_not_utf8_are_reached_through_their_aliases) {
    make_file("\xff\xfe.txt", "raw");
    make_file("back\\slash", "bs");
    make_file("line\nbreak");
    DosFileSystem& drive = dos();
    // Each odd character becomes one underscore and the stem is cut to six: back\slash gives
    // BACK_S, then ~1.
    EXPECT_EQ(found_names(drive, "*.*", 0), (std::vector<std::string>{"BACK_S~1", "LINE_B~1", "__~1.TXT"}));
    const DosReply<std::uint16_t> handle = drive.open("__~1.TXT", access::read_only);
    ASSERT_TRUE(handle.ok());
    std::array<std::uint8_t, 3> buffer{};
    EXPECT_EQ(drive.read(handle.value, buffer).value, 3u);
    EXPECT_EQ(drive.remove("BACK_S~1"), DosError::none);
    EXPECT_FALSE(exists("back\\slash"));
}

TEST_F(DosOddNames, names_and_paths_of_any_length_fail_cleanly) {
    make_directory("a");
    DosFileSystem& drive = dos();
    const std::string long_name(100'000, 'N');
    EXPECT_EQ(drive.create(long_name).error, DosError::path_not_found);
    EXPECT_EQ(drive.create_replacing(long_name).error, DosError::path_not_found);
    EXPECT_EQ(drive.open(long_name, access::read_only).error, DosError::file_not_found);
    EXPECT_EQ(drive.find_first(long_name, 0x12).error, DosError::file_not_found);
    EXPECT_EQ(drive.find_first(long_name + "*", 0x12).error, DosError::file_not_found);
    EXPECT_EQ(drive.remove(long_name), DosError::file_not_found);
    std::string deep;
    for (int i = 0; i < 20'000; ++i) deep += "A\\";
    EXPECT_EQ(drive.create(deep + "X").error, DosError::path_not_found);
    EXPECT_EQ(drive.open(deep + "X", access::read_only).error, DosError::path_not_found);
    EXPECT_FALSE(drive.host_path(deep + "X"));
    std::string climbing;
    for (int i = 0; i < 20'000; ++i) climbing += "..\\";
    // Climbing above the root stays at the root, so 20,000 steps up and then A still lead to the
    // directory a.
    EXPECT_EQ(drive.host_path(climbing + "A"), std::optional(root() / "a"));
    EXPECT_EQ(host_names(), std::vector<std::string>{"a"});
}

TEST_F(DosOddNames, a_nul_ends_the_name_as_in_an_asciiz_string) {
    DosFileSystem& drive = dos();
    // The length is given because a plain literal would stop at its first NUL: 7 characters, the
    // NUL and 8 more make 16.
    const DosReply<std::uint16_t> handle = drive.create(std::string("NEW.TXT\0\\..\\junk", 16));
    ASSERT_TRUE(handle.ok());
    drive.close(handle.value);
    EXPECT_EQ(host_names(), std::vector<std::string>{"NEW.TXT"});
    EXPECT_TRUE(drive.find_first(std::string("*.*\0.BAK", 8), 0).ok());
    // With the NUL in front the name is empty, and nothing may be created.
    EXPECT_EQ(drive.create(std::string("\0NEW.TXT", 8)).error, DosError::path_not_found);
}

}  // namespace
}  // namespace wup::platform::dosfs_testing
