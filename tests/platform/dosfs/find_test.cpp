/*
 * Checks searching a directory through find_first and find_next. find_first takes a pattern and an
 * attribute mask and returns the first match; the drive remembers the rest, and find_next hands it
 * out until it reports no_more_files. Most tests collect a whole search with found_names, while
 * those about errors or record fields call the two methods directly. Later tests put links, pipes,
 * sockets and protected entries into the tree to see how host objects without a DOS counterpart
 * appear. The permission test runs as an ordinary user, since a superuser is not held back by mode
 * bits.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>

#include "platform/dosfs/drive_fixture.h"
#include "support/ordinary_user.h"

namespace wup::platform::dosfs_testing {
namespace {

using Names = std::vector<std::string>;

class DosFind : public DriveTest {
protected:
    // The entries differ in what the tests depend on: letter case, a missing extension, a leading
    // dot, a blank, and file against directory. The contents have different lengths so that a size
    // identifies its file.
    DosFind() {
        make_file("zeta.txt", "zz");
        make_file("Alpha.TXT", "alpha");
        make_file("beta");
        make_file(".hidden", "h");
        make_file("my notes.txt");
        make_directory("sub");
        make_directory(".git");
        make_file("sub/inner.txt", "inner");
    }
};

TEST_F(DosFind, results_come_in_host_name_order_with_their_8_3_names) {
    // The order comes from the host names, not from the 8.3 names shown. The drive takes "my
    // notes.txt" between "beta" and "zeta.txt", whatever its short name is.
    EXPECT_EQ(found_names(dos(), "*.*", 0), (Names{"ALPHA.TXT", "BETA", "MYNOTE~1.TXT", "ZETA.TXT"}));
    EXPECT_EQ(found_names(dos(), "*.TXT", 0), (Names{"ALPHA.TXT", "MYNOTE~1.TXT", "ZETA.TXT"}));
    EXPECT_EQ(found_names(dos(), "*", 0), (Names{"BETA"}));
    EXPECT_EQ(found_names(dos(), "SUB\\*.*", 0), (Names{"INNER.TXT"}));
    // Finds nothing because a pattern without a dot asks for a blank extension, and inner.txt has
    // one.
    EXPECT_EQ(found_names(dos(), "c:/sub/i*", 0), Names{});
}

TEST_F(DosFind, the_attribute_mask_admits_hidden_entries_and_directories_only_when_asked) {
    // Bit 0x02 admits hidden entries and 0x10 directories, so .git needs both and first shows up
    // with 0x12. The other bits add nothing: 0x27 lists the same as 0x02. HIDDEN~1 comes before
    // ALPHA.TXT because its host name starts with a dot, which sorts ahead of letters.
    const std::pair<std::uint8_t, Names> cases[] = {
        {0x00, {"ALPHA.TXT", "BETA", "MYNOTE~1.TXT", "ZETA.TXT"}},
        {0x02, {"HIDDEN~1", "ALPHA.TXT", "BETA", "MYNOTE~1.TXT", "ZETA.TXT"}},
        {0x10, {"ALPHA.TXT", "BETA", "MYNOTE~1.TXT", "SUB", "ZETA.TXT"}},
        {0x12, {"GIT~1", "HIDDEN~1", "ALPHA.TXT", "BETA", "MYNOTE~1.TXT", "SUB", "ZETA.TXT"}},
        {0x04, {"ALPHA.TXT", "BETA", "MYNOTE~1.TXT", "ZETA.TXT"}},
        {0x27, {"HIDDEN~1", "ALPHA.TXT", "BETA", "MYNOTE~1.TXT", "ZETA.TXT"}},
    };
    for (const auto& [mask, names] : cases) EXPECT_EQ(found_names(dos(), "*.*", mask), names) << int(mask);
}

TEST_F(DosFind, records_carry_the_attribute_and_size) {
    struct Case {
        const char* pattern;
        std::uint8_t attribute;
        std::uint32_t size;
        const char* name;
    };
    // The attributes are sums: 0x20 for a file, 0x10 for a directory, and 0x02 more when the host
    // name starts with a dot, so .hidden gives 0x22 and .git 0x12. Directories report size 0.
    // Whichever form the pattern uses, the record carries the 8.3 name.
    const Case cases[] = {
        {"ALPHA.TXT", 0x20, 5, "ALPHA.TXT"},
        {".hidden", 0x22, 1, "HIDDEN~1"},
        {"SUB", 0x10, 0, "SUB"},
        {".git", 0x12, 0, "GIT~1"},
        {"my notes.txt", 0x20, 0, "MYNOTE~1.TXT"},
        {"\\SUB\\INNER.TXT", 0x20, 5, "INNER.TXT"},
    };
    DosFileSystem& drive = dos();
    for (const Case& c : cases) {
        const DosReply<FindRecord> found = drive.find_first(c.pattern, 0x12);
        ASSERT_TRUE(found.ok()) << c.pattern;
        EXPECT_EQ(found.value.attribute, c.attribute) << c.pattern;
        EXPECT_EQ(found.value.size, c.size) << c.pattern;
        EXPECT_EQ(found.value.name, c.name) << c.pattern;
        // An exact name must also replace the previous search, or find_next would carry on with
        // old results.
        EXPECT_EQ(drive.find_next().error, DosError::no_more_files) << c.pattern;
    }
}

TEST_F(DosFind, a_name_without_wildcards_finds_only_that_entry_when_the_mask_admits_it) {
    DosFileSystem& drive = dos();
    // An entry that the mask excludes gives the same error as one that does not exist.
    EXPECT_EQ(drive.find_first("SUB", 0x02).error, DosError::file_not_found);
    EXPECT_EQ(drive.find_first(".hidden", 0x00).error, DosError::file_not_found);
    EXPECT_TRUE(drive.find_first(".hidden", 0x02).ok());
    EXPECT_EQ(drive.find_first("A?.TXT", 0x02).error, DosError::file_not_found);
    // Created after this drive has already searched the root, so the next search has to see the
    // directory as it is now.
    make_file("ab.txt");
    EXPECT_EQ(found_names(drive, "A?.TXT", 0x02), Names{"AB.TXT"});
}

TEST_F(DosFind, dot_and_dot_dot_find_their_directory_but_are_never_listed) {
    DosFileSystem& in_sub = dos("sub");
    // The record repeats the dots instead of the directory's real name, even for ".." at the root,
    // where there is no parent to go to.
    const std::pair<const char*, const char*> cases[] = {
        {".", "."}, {"..", ".."}, {"\\SUB\\.", "."}, {"C:\\.", "."}, {"\\..", ".."}};
    for (const auto& [pattern, name] : cases) {
        const DosReply<FindRecord> found = in_sub.find_first(pattern, 0x12);
        ASSERT_TRUE(found.ok()) << pattern;
        EXPECT_EQ(found.value.attribute, attribute::directory) << pattern;
        EXPECT_EQ(found.value.name, name) << pattern;
        EXPECT_EQ(in_sub.find_first(pattern, 0x02).error, DosError::file_not_found) << pattern;
    }
    EXPECT_EQ(found_names(in_sub, "*.*", 0x12), Names{"INNER.TXT"});
    // "?" is one character wide, just like ".", and still finds nothing although the mask admits
    // directories.
    EXPECT_EQ(found_names(in_sub, "?", 0x12), Names{});
}

TEST_F(DosFind, failures_tell_a_missing_directory_from_nothing_found) {
    DosFileSystem& drive = dos();
    // path_not_found means the part before the last backslash cannot be used: it is missing, is a
    // file, or is on another drive. Once that part is good, whatever goes wrong with the last
    // component is file_not_found, even when it is empty as in "SUB\\".
    EXPECT_EQ(drive.find_first("\\NODIR\\*.*", 0x12).error, DosError::path_not_found);
    EXPECT_EQ(drive.find_first("ZETA.TXT\\*.*", 0x12).error, DosError::path_not_found);
    EXPECT_EQ(drive.find_first("A:*.*", 0x12).error, DosError::path_not_found);
    EXPECT_EQ(drive.find_first("*.XYZ", 0x12).error, DosError::file_not_found);
    EXPECT_EQ(drive.find_first("NOSUCH.TXT", 0x12).error, DosError::file_not_found);
    EXPECT_EQ(drive.find_first("", 0x12).error, DosError::file_not_found);
    EXPECT_EQ(drive.find_first("SUB\\", 0x12).error, DosError::file_not_found);
    // The failed searches above leave nothing to continue.
    EXPECT_EQ(drive.find_next().error, DosError::no_more_files);
}

TEST_F(DosFind, find_next_runs_out_and_stays_out) {
    DosFileSystem& drive = dos();
    EXPECT_EQ(drive.find_next().error, DosError::no_more_files);  // no search yet
    // Three names match: ALPHA.TXT, MYNOTE~1.TXT and ZETA.TXT. The first comes from this call and
    // two from find_next, so the third find_next is the one that fails.
    ASSERT_TRUE(drive.find_first("*.TXT", 0).ok());
    EXPECT_TRUE(drive.find_next().ok());
    EXPECT_TRUE(drive.find_next().ok());
    EXPECT_EQ(drive.find_next().error, DosError::no_more_files);
    EXPECT_EQ(drive.find_next().error, DosError::no_more_files);
}

TEST_F(DosFind, two_views_of_the_same_directory_give_the_same_names) {
    // All thirty names begin with the same letters and so compete for the same short names.
    for (int i = 0; i < 30; ++i) make_file("a long report name " + std::to_string(i) + ".text");
    // This host name has the very form of a generated one, so numbering that ignored existing
    // names could give two files the same short name.
    make_file("ALONGR~1.TEX");
    const Names first = found_names(dos(), "*.*", 0x12);
    // dos() builds another drive here, so the numbering has to follow from the directory alone and
    // not from what a drive did earlier.
    EXPECT_EQ(found_names(dos(), "*.*", 0x12), first);
    // A set drops duplicates, so equal sizes mean that no name was given twice.
    EXPECT_EQ(first.size(), std::set<std::string>(first.begin(), first.end()).size());
}

TEST_F(DosFind, sizes_of_4_gigabytes_and_more_report_as_ffffffff) {
    make_file("huge.bin");
    // The size needs 33 bits. Keeping just the low 32 would report 0x23456789, a believable but
    // wrong size, so the result is capped instead.
    std::filesystem::resize_file(root() / "huge.bin", 0x1'2345'6789);  // sparse
    const DosReply<FindRecord> found = dos().find_first("HUGE.BIN", 0);
    ASSERT_TRUE(found.ok());
    EXPECT_EQ(found.value.size, 0xFFFFFFFFu);
}

TEST_F(DosFind, a_symbolic_link_is_seen_as_what_it_points_to) {
    // The links cover a directory, a file and a missing target. The size 5 expected for ALIAS.TXT
    // is that of "alpha", the content of its target, and the broken link counts as no entry at
    // all.
    std::filesystem::create_directory_symlink(root() / "sub", root() / "linked");
    std::filesystem::create_symlink(root() / "Alpha.TXT", root() / "alias.txt");
    std::filesystem::create_symlink(root() / "missing", root() / "broken");
    DosFileSystem& drive = dos();
    EXPECT_EQ(drive.find_first("LINKED", 0x10).value.attribute, attribute::directory);
    EXPECT_EQ(drive.find_first("ALIAS.TXT", 0).value.size, 5u);
    EXPECT_EQ(drive.find_first("BROKEN", 0x12).error, DosError::file_not_found);
    EXPECT_EQ(found_names(drive, "LINKED\\*.*", 0), Names{"INNER.TXT"});
}

TEST_F(DosFind, pipes_sockets_and_devices_are_never_found) {
    ASSERT_EQ(mkfifo((root() / "pipe").c_str(), 0600), 0);
    const int listening = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listening, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socket_path = (root() / "socket").string();
    // The address holds the path in a fixed array. A strictly smaller size leaves room for the
    // terminating zero, which the zeroed `address` already contains.
    ASSERT_LT(socket_path.size(), sizeof(address.sun_path));
    std::copy(socket_path.begin(), socket_path.end(), address.sun_path);
    ASSERT_EQ(bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    // Closing the socket leaves its entry in the directory, which is what the search has to skip.
    close(listening);
    std::filesystem::create_symlink("/dev/null", root() / "device");
    DosFileSystem& drive = dos();
    // "*" matches names without an extension, which all three special entries have, so their
    // absence is due to their type and not to the pattern.
    EXPECT_EQ(found_names(drive, "*", 0x12), (Names{"GIT~1", "HIDDEN~1", "BETA", "SUB"}));
    for (const char* name : {"PIPE", "SOCKET", "DEVICE"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(drive.find_first(name, 0x12).error, DosError::file_not_found);
        // Opening a pipe for reading can wait for a writer, so a drive that tried it here could
        // hang the test.
        EXPECT_FALSE(drive.open(name, access::read_only_deny_write).ok());
    }
}

TEST_F(DosFind, a_file_that_vanishes_after_find_fails_to_open) {
    DosFileSystem& drive = dos();
    ASSERT_TRUE(drive.find_first("ZETA.TXT", 0).ok());
    // A find keeps no hold on the file, so open has to cope with an entry that has gone in the
    // meantime.
    std::filesystem::remove(root() / "zeta.txt");
    EXPECT_EQ(drive.open("ZETA.TXT", access::read_only_deny_write).error, DosError::file_not_found);
}

TEST_F(DosFind, unwritable_files_are_read_only_and_unreadable_directories_find_nothing) {
    std::filesystem::permissions(root() / "beta", std::filesystem::perms::owner_read);
    make_file("locked/secret.txt");
    const test_support::HostUser who = test_support::ordinary_user();
    // The owner bits apply to the owner alone, so the user must own the entries. "" stands for the
    // root directory itself.
    for (const char* entry : {"", "beta", "locked", "locked/secret.txt"}) test_support::give_to(root() / entry, who);
    // Execute without read lets the user reach names inside the directory but not list them. The
    // mode is set last, when the file inside already exists.
    std::filesystem::permissions(root() / "locked", std::filesystem::perms::owner_exec);
    struct Outcome {
        std::uint8_t beta_attribute = 0;
        std::uint8_t locked_attribute = 0;
        DosError listing_locked = DosError::none;
        // Room for the longest 8.3 name, 8 + 1 + 3 characters, and a terminating zero.
        char secret_name[13] = {};
        DosError secret_in_upper_case = DosError::none;
    };
    const Outcome outcome = test_support::run_as(who, [&] {
        DosFileSystem& drive = dos();
        Outcome seen;
        seen.beta_attribute = drive.find_first("BETA", 0).value.attribute;
        seen.locked_attribute = drive.find_first("LOCKED", 0x10).value.attribute;
        seen.listing_locked = drive.find_first("LOCKED\\*.*", 0x12).error;
        const std::string secret = drive.find_first("LOCKED\\secret.txt", 0).value.name;
        // copy() adds no terminator; stopping one short keeps the last zero of the array in place.
        secret.copy(seen.secret_name, sizeof seen.secret_name - 1);
        seen.secret_in_upper_case = drive.find_first("LOCKED\\SECRET.TXT", 0).error;
        return seen;
    });
    EXPECT_EQ(outcome.beta_attribute, attribute::archive | attribute::read_only);
    // No read_only bit here, although the user may not write to the directory either: that bit is
    // expected for the file alone.
    EXPECT_EQ(outcome.locked_attribute, attribute::directory);
    // The directory exists but cannot be listed, which counts as nothing found and not as a bad
    // path.
    EXPECT_EQ(outcome.listing_locked, DosError::file_not_found);
    // An unreadable directory still leads to the names in it, given in their host case.
    EXPECT_STREQ(outcome.secret_name, "SECRET.TXT");
    // Matching another letter case takes a listing. Without one, just the exact host spelling
    // "secret.txt" works.
    EXPECT_EQ(outcome.secret_in_upper_case, DosError::file_not_found);
}

}  // namespace
}  // namespace wup::platform::dosfs_testing
