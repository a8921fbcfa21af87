#include <gtest/gtest.h>

#include <set>

#include "platform/dosfs/dos_names.h"
#include "platform/dosfs/drive_fixture.h"

namespace wup::platform::dosfs_testing {
namespace {

using Names = std::vector<std::string>;

// "project report.txt" alone is PROJEC~1.TXT; "project budget.txt" sorts before it, so a
// directory holding both from the start numbers the budget first.
constexpr const char* report = "project report.txt";
constexpr const char* budget = "project budget.txt";

class StableNames : public DriveTest {
protected:
    static std::string failure(DosError error) { return "error " + std::to_string(static_cast<int>(error)); }

    // The text of the file that `dos_path` opens, or the failure.
    std::string read_through(DosFileSystem& drive, std::string_view dos_path) {
        const DosReply<std::uint16_t> handle = drive.open(dos_path, access::read_only_deny_write);
        if (!handle.ok()) return failure(handle.error);
        std::array<std::uint8_t, 64> buffer{};
        const std::size_t count = drive.read(handle.value, buffer).value;
        drive.close(handle.value);
        return {buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(count)};
    }
    void write_through(DosFileSystem& drive, std::string_view dos_path, std::string_view text, bool replacing) {
        const DosReply<std::uint16_t> handle = replacing ? drive.create_replacing(dos_path) : drive.create(dos_path);
        ASSERT_TRUE(handle.ok()) << dos_path;
        EXPECT_EQ(drive.write(handle.value, as_bytes(text)).value, text.size());
        EXPECT_EQ(drive.close(handle.value), DosError::none);
    }
};

TEST_F(StableNames, a_found_name_keeps_its_file_when_a_file_that_sorts_before_it_appears) {
    for (const bool replacing : {false, true}) {
        SCOPED_TRACE(replacing ? "create_replacing" : "create");
        make_file(report, "report");
        DosFileSystem& drive = dos();
        ASSERT_EQ(found_names(drive, "*.TXT", 0), Names{"PROJEC~1.TXT"});
        make_file(budget, "budget");

        EXPECT_EQ(read_through(drive, "PROJEC~1.TXT"), "report");
        EXPECT_EQ(drive.host_path("PROJEC~1.TXT"), std::optional(root() / report));
        write_through(drive, "PROJEC~1.TXT", "saved report", replacing);
        EXPECT_EQ(contents(report), "saved report");
        EXPECT_EQ(contents(budget), "budget");
        EXPECT_EQ(host_names(), (Names{budget, report}));

        // The newcomer takes the next number, in listings and in lookups alike.
        EXPECT_EQ(found_names(drive, "*.TXT", 0), (Names{"PROJEC~2.TXT", "PROJEC~1.TXT"}));
        EXPECT_EQ(read_through(drive, "projec~2.txt"), "budget");
        EXPECT_EQ(drive.find_first(budget, 0).value.name, "PROJEC~2.TXT");
        EXPECT_EQ(drive.remove("PROJEC~1.TXT"), DosError::none);
        EXPECT_EQ(host_names(), Names{budget});
        std::filesystem::remove(root() / budget);
    }
}

TEST_F(StableNames, a_name_from_dos_name_keeps_its_file_too) {
    make_file(report, "report");
    DosFileSystem& drive = dos();
    ASSERT_EQ(drive.dos_name(root() / report), std::optional<std::string>("PROJEC~1.TXT"));
    make_file(budget, "budget");
    EXPECT_EQ(drive.dos_name(root() / report), std::optional<std::string>("PROJEC~1.TXT"));
    EXPECT_EQ(drive.dos_name(root() / budget), std::optional<std::string>("PROJEC~2.TXT"));
    write_through(drive, "PROJEC~1.TXT", "saved report", true);
    EXPECT_EQ(contents(report), "saved report");
    EXPECT_EQ(contents(budget), "budget");
}

// A host name that is a DOS name is named without its directory being listed; it must get
// the name a listing gives it, whatever case twins the directory holds, and keep it.
TEST_F(StableNames, a_dos_name_named_alone_is_what_a_listing_gives_and_stays) {
    struct Case {
        Names files;
        const char* named;
        const char* expected;
    };
    const Case cases[] = {
        {{"notes.txt"}, "notes.txt", "NOTES.TXT"},
        {{"notes.txt", "notes.txt.bak"}, "notes.txt", "NOTES.TXT"},
        {{"NOTES.TXT", "notes.txt"}, "notes.txt", "NOTES~1.TXT"},  // the upper-case twin sorts first
        {{"Notes.txt", "notes.txt"}, "Notes.txt", "NOTES.TXT"},
        {{"Notes.txt", "notes.txt"}, "notes.txt", "NOTES~1.TXT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        std::filesystem::remove_all(root() / "dir");
        for (const std::string& file : c.files) make_file("dir/" + file, file);
        DosFileSystem alone(root(), root(), printer);
        EXPECT_EQ(alone.dos_name(root() / "dir" / c.named), std::optional<std::string>(std::string("DIR\\") + c.expected));
        DosFileSystem listed(root(), root(), printer);
        ASSERT_TRUE(listed.find_first("DIR\\*.*", 0).ok());
        EXPECT_EQ(listed.dos_name(root() / "dir" / c.named), alone.dos_name(root() / "dir" / c.named));

        // A twin that sorts before it, made later, takes another name.
        make_file("dir/" + dosfs::upper_ascii(c.named), "twin");
        EXPECT_EQ(alone.dos_name(root() / "dir" / c.named), std::optional<std::string>(std::string("DIR\\") + c.expected));
        EXPECT_EQ(read_through(alone, std::string("DIR\\") + c.expected), c.named);
    }
}

TEST_F(StableNames, a_new_drive_gives_the_names_a_fresh_count_gives) {
    make_file(report, "report");
    DosFileSystem& first = dos();
    ASSERT_EQ(found_names(first, "*.TXT", 0), Names{"PROJEC~1.TXT"});
    make_file(budget, "budget");
    ASSERT_EQ(found_names(first, "*.TXT", 0), (Names{"PROJEC~2.TXT", "PROJEC~1.TXT"}));

    DosFileSystem& second = dos();
    EXPECT_EQ(found_names(second, "*.TXT", 0), (Names{"PROJEC~1.TXT", "PROJEC~2.TXT"}));
    EXPECT_EQ(second.dos_name(root() / report), std::optional<std::string>("PROJEC~2.TXT"));
    EXPECT_EQ(read_through(second, "PROJEC~1.TXT"), "budget");
    // Each drive keeps its own names.
    EXPECT_EQ(read_through(first, "PROJEC~1.TXT"), "report");
}

TEST_F(StableNames, a_vanished_entry_frees_its_name_after_the_listing_that_misses_it) {
    make_file(report, "report");
    DosFileSystem& drive = dos();
    ASSERT_EQ(found_names(drive, "*.TXT", 0), Names{"PROJEC~1.TXT"});
    std::filesystem::remove(root() / report);
    make_file(budget, "budget");

    // The listing that finds the report gone gives its name to nobody: a name held from
    // before cannot reach the file that arrived meanwhile.
    EXPECT_EQ(read_through(drive, "PROJEC~1.TXT"), failure(DosError::file_not_found));
    EXPECT_EQ(found_names(drive, "*.TXT", 0), Names{"PROJEC~2.TXT"});
    // Later on it is free again.
    make_file("project zeta.txt", "zeta");
    EXPECT_EQ(found_names(drive, "*.TXT", 0), (Names{"PROJEC~2.TXT", "PROJEC~1.TXT"}));
    EXPECT_EQ(read_through(drive, "PROJEC~1.TXT"), "zeta");
}

TEST_F(StableNames, an_entry_is_its_host_name_so_a_file_made_again_keeps_its_name_and_a_renamed_one_is_new) {
    make_file(report, "report");
    make_file("project zeta.txt", "zeta");
    DosFileSystem& drive = dos();
    ASSERT_EQ(found_names(drive, "*.TXT", 0), (Names{"PROJEC~1.TXT", "PROJEC~2.TXT"}));
    make_file(budget, "budget");
    // Removed and written again between two listings, as another program may save it.
    std::filesystem::remove(root() / report);
    make_file(report, "report again");
    std::filesystem::rename(root() / "project zeta.txt", root() / "project omega.txt");

    EXPECT_EQ(read_through(drive, "PROJEC~1.TXT"), "report again");
    // The renamed file is new: it may not take the name the zeta file had in this listing.
    EXPECT_EQ(found_names(drive, "*.TXT", 0), (Names{"PROJEC~3.TXT", "PROJEC~4.TXT", "PROJEC~1.TXT"}));
    EXPECT_EQ(read_through(drive, "PROJEC~4.TXT"), "zeta");
    EXPECT_EQ(read_through(drive, "PROJEC~2.TXT"), failure(DosError::file_not_found));
}

TEST_F(StableNames, a_handed_out_name_wins_over_a_host_file_of_that_very_name) {
    make_file(report, "report");
    DosFileSystem& drive = dos();
    ASSERT_EQ(found_names(drive, "*.TXT", 0), Names{"PROJEC~1.TXT"});
    make_file("PROJEC~1.TXT", "literal");

    EXPECT_EQ(read_through(drive, "PROJEC~1.TXT"), "report");
    EXPECT_EQ(found_names(drive, "*.TXT", 0), (Names{"PROJEC~2.TXT", "PROJEC~1.TXT"}));
    EXPECT_EQ(read_through(drive, "PROJEC~2.TXT"), "literal");
    // Typed in another case, the name is the host name first.
    EXPECT_EQ(read_through(drive, "projec~1.txt"), "literal");
}

TEST_F(StableNames, a_new_file_gets_its_name_when_it_is_made) {
    for (const bool replacing : {false, true}) {
        SCOPED_TRACE(replacing ? "create_replacing" : "create");
        const std::string folder = replacing ? "replacing" : "plain";
        make_directory(folder);
        DosFileSystem& drive = dos(folder);
        write_through(drive, "project summary.txt", "summary", replacing);
        // A file that sorts before it does not take its name afterwards.
        make_file(folder + "/project alpha.txt", "alpha");
        EXPECT_EQ(found_names(drive, "*.TXT", 0), (Names{"PROJEC~2.TXT", "PROJEC~1.TXT"}));
        EXPECT_EQ(read_through(drive, "PROJEC~1.TXT"), "summary");
    }
}

TEST_F(StableNames, directories_keep_their_names_as_path_components) {
    make_file("project files/a.txt", "in files");
    make_file("docs/" + std::string(report), "docs report");
    std::filesystem::create_directory_symlink(root() / "docs", root() / "linked");
    DosFileSystem& drive = dos();
    ASSERT_EQ(found_names(drive, "PROJEC~1", 0x10), Names{"PROJEC~1"});
    ASSERT_EQ(found_names(drive, "\\LINKED\\*.*", 0), Names{"PROJEC~1.TXT"});
    make_file("project archive/a.txt", "in archive");
    make_file("docs/" + std::string(budget), "docs budget");

    EXPECT_EQ(read_through(drive, "PROJEC~1\\A.TXT"), "in files");
    EXPECT_EQ(read_through(drive, "\\PROJEC~2\\A.TXT"), "in archive");
    EXPECT_EQ(found_names(drive, "PROJEC~1\\*.*", 0), Names{"A.TXT"});
    // A directory reached through a link is the same directory.
    EXPECT_EQ(read_through(drive, "DOCS\\PROJEC~1.TXT"), "docs report");
    EXPECT_EQ(read_through(dos("docs"), "PROJEC~1.TXT"), "docs budget");  // a new drive counts afresh
    write_through(drive, "C:\\DOCS\\PROJEC~1.TXT", "saved", true);
    EXPECT_EQ(contents("docs/" + std::string(report)), "saved");
    EXPECT_EQ(drive.dos_name(root() / "project archive" / "a.txt"), std::optional<std::string>("PROJEC~2\\A.TXT"));
    EXPECT_EQ(drive.dos_name(root() / "docs" / budget), std::optional<std::string>("DOCS\\PROJEC~2.TXT"));
}

TEST_F(StableNames, many_newcomers_that_displace_known_names_all_get_names_of_their_own) {
    constexpr int count = 300;
    for (int i = 0; i < count; ++i) make_file("report " + std::to_string(i) + ".txt");
    DosFileSystem& drive = dos();
    const Names before = found_names(drive, "*.TXT", 0);
    ASSERT_EQ(before.size(), std::size_t{count});
    // Upper case sorts first: each newcomer would take the name of a known file.
    for (int i = 0; i < count; ++i) make_file("REPORT " + std::to_string(i) + ".txt");

    const Names after = found_names(drive, "*.TXT", 0);
    ASSERT_EQ(after.size(), std::size_t{2 * count});
    EXPECT_EQ(Names(after.begin() + count, after.end()), before);
    std::set<std::string> seen;
    for (const std::string& name : after) {
        EXPECT_EQ(dosfs::as_short_name(name), std::optional(name));
        EXPECT_TRUE(seen.insert(name).second) << name << " given twice";
    }
}

}  // namespace
}  // namespace wup::platform::dosfs_testing
