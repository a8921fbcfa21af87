/*
 * Checks how host_path turns a DOS path into a host path: drive letter, either slash, dots, letter
 * case, short names and code page 437 characters. Most tests pass a table to expect_resolved,
 * which compares each result with a path below the root. Where a path starts depends on the
 * drive's current directory, so some tests build drives with a different one. The last test ties
 * this to the other calls by opening the names that a search returned.
 */
#include <gtest/gtest.h>

#include "platform/dosfs/drive_fixture.h"

namespace wup::platform::dosfs_testing {
namespace {

// The DOS path is a std::string so that it can contain a zero byte. An empty `host` stands for the
// root itself.
struct ResolutionCase {
    std::string dos_path;
    const char* host;  // below the root; nullptr: the path names nothing reachable
};

class DosPathResolution : public DriveTest {
protected:
    // Three files differ in nothing but letter case, so these tests need a host file system that
    // tells cases apart.
    DosPathResolution() {
        make_file("notes.txt", "notes");
        make_file("my notes.txt", "long");
        make_file("MIXED.TXT");
        make_file("Mixed.txt");
        make_file("mixed.txt");
        make_file("caf\xc3\xa9.txt");  // café.txt
        make_file("docs/a.txt");
        make_file("docs/deep/b.txt");
    }

    void expect_resolved(DosFileSystem& dos, const std::vector<ResolutionCase>& cases) {
        for (const ResolutionCase& c : cases) {
            const std::optional<std::filesystem::path> host = dos.host_path(c.dos_path);
            if (c.host) {
                // Appending an empty string would leave a trailing separator, and the path would
                // no longer compare equal to root().
                const std::filesystem::path expected = *c.host ? root() / c.host : root();
                EXPECT_EQ(host, std::optional(expected)) << c.dos_path;
            } else {
                EXPECT_FALSE(host) << c.dos_path << " gave " << host.value_or("");
            }
        }
    }
};

TEST_F(DosPathResolution, dos_paths_name_host_entries_by_any_accepted_form) {
    // Dots are worked out along the way: DOCS\.\DEEP\..\A.TXT goes into deep, back to docs and
    // ends at docs/a.txt. Bytes 0x90 and 0x82 reach the same file because ignoring case covers
    // accented letters too. The length 14 is 9 for NOTES.TXT, 1 for the zero byte and 4 for .BAK;
    // the path ends at the zero.
    expect_resolved(dos(), {
                               {"NOTES.TXT", "notes.txt"},
                               {"notes.txt", "notes.txt"},
                               {"Notes.Txt", "notes.txt"},
                               {"C:NOTES.TXT", "notes.txt"},
                               {"c:\\NOTES.TXT", "notes.txt"},
                               {"C:/notes.txt", "notes.txt"},
                               {"\\DOCS\\A.TXT", "docs/a.txt"},
                               {"/docs/deep/B.TXT", "docs/deep/b.txt"},
                               {"docs/deep\\b.txt", "docs/deep/b.txt"},
                               {".\\NOTES.TXT", "notes.txt"},
                               {"DOCS\\.\\DEEP\\..\\A.TXT", "docs/a.txt"},
                               {"..\\..\\NOTES.TXT", "notes.txt"},  // .. stops at the root
                               {"\\..\\DOCS\\A.TXT", "docs/a.txt"},
                               {"MYNOTE~1.TXT", "my notes.txt"},
                               {"mynote~1.txt", "my notes.txt"},
                               {"my notes.txt", "my notes.txt"},
                               {"MY NOTES.TXT", "my notes.txt"},
                               {"CAF\x90.TXT", "caf\xc3\xa9.txt"},  // É in code page 437
                               {"caf\x82.txt", "caf\xc3\xa9.txt"},  // é
                               {std::string("NOTES.TXT\0.BAK", 14), "notes.txt"},
                           });
}

TEST_F(DosPathResolution, an_exact_case_match_wins_over_other_cases) {
    // Upper-case letters sort before lower-case ones, so the order is MIXED.TXT, Mixed.txt,
    // mixed.txt. The first is already a valid short name and keeps it; the other two would clash
    // with it and are numbered ~1 and ~2 in that order.
    expect_resolved(dos(), {
                               {"mixed.txt", "mixed.txt"},
                               {"Mixed.txt", "Mixed.txt"},
                               {"MIXED.TXT", "MIXED.TXT"},
                               {"mIXED.TXT", "MIXED.TXT"},  // else the first in sorted order
                               {"MIXED~1.TXT", "Mixed.txt"},
                               {"MIXED~2.TXT", "mixed.txt"},
                           });
}

TEST_F(DosPathResolution, relative_paths_start_in_the_current_directory) {
    // A drive letter without a backslash does not mean the root: "C:A.TXT" still starts in docs. A
    // name that does not exist yet is placed there too, which decides where a new file goes.
    expect_resolved(dos("docs"), {
                                     {"A.TXT", "docs/a.txt"},
                                     {"DEEP\\B.TXT", "docs/deep/b.txt"},
                                     {"..\\NOTES.TXT", "notes.txt"},
                                     {"\\NOTES.TXT", "notes.txt"},
                                     {"C:A.TXT", "docs/a.txt"},
                                     {"NEW.TXT", "docs/NEW.TXT"},
                                     {".", "docs"},
                                     {"..", ""},
                                 });
}

TEST_F(DosPathResolution, a_missing_last_component_keeps_its_name_but_its_directory_must_exist) {
    // A missing last component is returned as typed, with its letter case kept and its characters
    // converted to UTF-8, so 0x82 becomes the two bytes of é. The components before it must be
    // existing directories, named without wildcards, and an empty one between two backslashes is
    // refused. "DOCS\\" resolves to the directory here, although open turns that form down.
    expect_resolved(dos(), {
                               {"NEW.TXT", "NEW.TXT"},
                               {"docs\\New File.txt", "docs/New File.txt"},
                               {"caf\x82.new", "caf\xc3\xa9.new"},
                               {"DOCS\\", "docs"},
                               {"\\NODIR\\NEW.TXT", nullptr},
                               {"NOTES.TXT\\X", nullptr},  // a file is no directory
                               {"D:\\NOTES.TXT", nullptr},
                               {"1:NOTES.TXT", nullptr},
                               {"C:\\\\DOCS\\A.TXT", nullptr},
                               {"DOCS\\*\\A.TXT", nullptr},
                           });
}

TEST_F(DosPathResolution, a_working_directory_outside_the_root_makes_the_root_current) {
    // The drive's root is `docs` and the working directory is its parent, so the drive cannot
    // express it as a DOS path.
    DosFileSystem outside(root() / "docs", root(), printer);
    EXPECT_EQ(outside.host_path("A.TXT"), std::optional(root() / "docs" / "a.txt"));
    // ".." stops at the drive's root and does not climb to the host directory above it.
    EXPECT_EQ(outside.host_path("..\\A.TXT"), std::optional(root() / "docs" / "a.txt"));
}

TEST_F(DosPathResolution, every_call_accepts_the_names_find_returns) {
    DosFileSystem& drive = dos();
    // With mask 0 these are all plain files, among them the numbered names that the three
    // spellings of mixed.txt receive.
    for (const std::string& name : found_names(drive, "*.*", 0)) {
        const DosReply<std::uint16_t> handle = drive.open(name, access::read_only);
        EXPECT_TRUE(handle.ok()) << name;
        drive.close(handle.value);
    }
    std::array<std::uint8_t, 8> buffer{};
    const DosReply<std::uint16_t> handle = drive.open("\\MYNOTE~1.TXT", access::read_only);
    ASSERT_TRUE(handle.ok());
    // The buffer has room for 8 bytes, so a count of 4 is the whole file. Its content "long" shows
    // that the short name led to "my notes.txt" and not to notes.txt.
    EXPECT_EQ(drive.read(handle.value, buffer).value, 4u);
    EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + 4), "long");
}

}  // namespace
}  // namespace wup::platform::dosfs_testing
