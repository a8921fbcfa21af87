/*
 * Exercises the two ways a DOS program can make a file on the host directory that stands for drive
 * C:. A plain create works on the named file itself, while create_replacing keeps new bytes apart
 * until close puts them in place of the old ones. Most tests lay out host files, write through a
 * handle, close it, then look at the host directory directly. The result of close matters as much
 * as that of write, because a replacing save succeeds or fails there. Further cases cover
 * refusals, full disks, links, mounts and permission bits.
 */
#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/dosfs/drive_fixture.h"
#include "support/ordinary_user.h"

namespace wup::platform::dosfs_testing {
namespace {

using Names = std::vector<std::string>;

class DosCreate : public DriveTest {
protected:
    // Creates `dos_path`, writes `text` and closes it; false when any step fails.
    bool create_with(DosFileSystem& drive, std::string_view dos_path, std::string_view text) {
        const DosReply<std::uint16_t> handle = drive.create(dos_path);
        if (!handle.ok()) return false;
        // The result is kept rather than returned at once, so a short write still reaches the
        // close below and leaves no open handle.
        const bool written = drive.write(handle.value, as_bytes(text)).value == text.size();
        return drive.close(handle.value) == DosError::none && written;
    }
};

TEST_F(DosCreate, a_new_file_takes_the_name_as_given) {
    DosFileSystem& drive = dos();
    make_directory("docs");
    EXPECT_TRUE(create_with(drive, "New File.Txt", "one"));
    // DOCS finds the host's docs whatever its case, while the new last part keeps the small
    // letters it was given.
    EXPECT_TRUE(create_with(drive, "C:\\DOCS\\lower.txt", "two"));
    // Byte 0x82 is é in the DOS code page; on the host the name must hold the UTF-8 pair C3 A9.
    EXPECT_TRUE(create_with(drive, "caf\x82.TXT", "three"));
    EXPECT_EQ(host_names(), (Names{"New File.Txt", "caf\xc3\xa9.TXT", "docs"}));
    EXPECT_EQ(contents("New File.Txt"), "one");
    EXPECT_EQ(contents("docs/lower.txt"), "two");
}

TEST_F(DosCreate, an_existing_file_is_emptied_under_its_own_host_name) {
    // The old text is longer than the new, so a file that was overwritten without being emptied
    // would show a leftover tail.
    make_file("notes.txt", "old notes, long");
    make_file("my notes.txt", "old long name");
    DosFileSystem& drive = dos();
    EXPECT_TRUE(create_with(drive, "NOTES.TXT", "new"));
    // The alias comes from "my notes.txt": the space is dropped, six letters are kept in capitals
    // and ~1 is added. Creating by alias must reach the long-named file, not make a second one
    // called MYNOTE~1.TXT.
    EXPECT_TRUE(create_with(drive, "MYNOTE~1.TXT", "by alias"));
    EXPECT_EQ(host_names(), (Names{"my notes.txt", "notes.txt"}));
    EXPECT_EQ(contents("notes.txt"), "new");
    EXPECT_EQ(contents("my notes.txt"), "by alias");
}

TEST_F(DosCreate, every_failure_is_reported_and_makes_nothing) {
    make_directory("docs");
    // Malformed or over-long names, wildcards, missing directories and another drive give
    // path_not_found. Names that lead to an existing directory, "." and ".." among them, give
    // access_denied.
    const std::pair<std::string, DosError> cases[] = {
        {"", DosError::path_not_found},
        {"\\NODIR\\A.TXT", DosError::path_not_found},
        {"D:\\A.TXT", DosError::path_not_found},
        {"A*.TXT", DosError::path_not_found},
        {"A?.TXT", DosError::path_not_found},
        {"A<B", DosError::path_not_found},
        {"A>B", DosError::path_not_found},
        {"A|B", DosError::path_not_found},
        {"A\"B", DosError::path_not_found},
        {"A,B", DosError::path_not_found},
        {std::string("A\x07.TXT"), DosError::path_not_found},
        {"DOCS\\", DosError::path_not_found},
        {".", DosError::access_denied},
        {"..", DosError::access_denied},
        {"DOCS\\..", DosError::access_denied},
        {"DOCS", DosError::access_denied},
        {"docs", DosError::access_denied},
        {std::string(300, 'x'), DosError::path_not_found},
    };
    DosFileSystem& drive = dos();
    for (const auto& [path, error] : cases) {
        EXPECT_EQ(drive.create(path).error, error) << path;
        EXPECT_EQ(drive.create_replacing(path).error, error) << path;
    }
    // Checked after both calls have tried each path, so a stray file from any of them would show
    // up here or inside docs.
    EXPECT_EQ(host_names(), Names{"docs"});
    EXPECT_EQ(host_names("docs"), Names{});
}

TEST_F(DosCreate, files_and_directories_we_may_not_write_are_access_denied) {
    // The superuser is not held back by permission bits, so the creates have to run as an ordinary
    // user for the refusals to happen.
    const test_support::HostUser who = test_support::ordinary_user();
    make_file("readonly.txt", "keep");
    test_support::give_to(root() / "readonly.txt", who);
    std::filesystem::permissions(root() / "readonly.txt", std::filesystem::perms::owner_read);
    make_directory("closed");
    test_support::give_to(root() / "closed", who);
    // Read and execute without write lets the user look names up in the directory but not add one,
    // so the refusal concerns the new entry and not the path.
    std::filesystem::permissions(root() / "closed", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    // Gathers the four results so that they can be returned from run_as together and checked
    // outside it.
    struct Refusals {
        DosError file, file_replacing, in_directory, in_directory_replacing;
    };
    const Refusals got = test_support::run_as(who, [&] {
        DosFileSystem& drive = dos();
        return Refusals{drive.create("READONLY.TXT").error, drive.create_replacing("READONLY.TXT").error,
                        drive.create("CLOSED\\NEW.TXT").error, drive.create_replacing("CLOSED\\NEW.TXT").error};
    });
    EXPECT_EQ(got.file, DosError::access_denied);
    EXPECT_EQ(got.file_replacing, DosError::access_denied);
    EXPECT_EQ(got.in_directory, DosError::access_denied);
    EXPECT_EQ(got.in_directory_replacing, DosError::access_denied);
    EXPECT_EQ(contents("readonly.txt"), "keep");
    EXPECT_EQ(host_names("closed"), Names{});
}

class DosCreateReplacing : public DriveTest {};

// Follows one save through its stages: after the write the host still shows the old text, and the
// close swaps in the new text under the host's own spelling of the name.
TEST_F(DosCreateReplacing, the_old_file_stays_until_close_replaces_it) {
    make_file("notes.txt", "old");
    DosFileSystem& drive = dos();
    const DosReply<std::uint16_t> handle = drive.create_replacing("NOTES.TXT");
    ASSERT_TRUE(handle.ok());
    EXPECT_EQ(drive.write(handle.value, as_bytes("brand new")).value, 9u);
    EXPECT_EQ(contents("notes.txt"), "old");
    EXPECT_EQ(found_names(drive, "*.*", 0), Names{"NOTES.TXT"});  // the new bytes wait in a hidden file
    EXPECT_EQ(drive.close(handle.value), DosError::none);
    EXPECT_EQ(contents("notes.txt"), "brand new");
    EXPECT_EQ(host_names(), Names{"notes.txt"});
}

TEST_F(DosCreateReplacing, a_full_disk_leaves_the_old_file_exactly_as_it_was) {
    make_file("notes.txt", "precious old text");
    DosFileSystem& drive = dos();
    // Room for 4 bytes: "new text" needs 8, so the first write stores 4 and the next one stores
    // none.
    drive.set_free_space(4);
    const DosReply<std::uint16_t> handle = drive.create_replacing("notes.txt");
    ASSERT_TRUE(handle.ok());
    const DosReply<std::size_t> written = drive.write(handle.value, as_bytes("new text"));
    EXPECT_TRUE(written.ok());
    EXPECT_EQ(written.value, 4u);  // a short count, as on a full DOS disk
    EXPECT_EQ(drive.write(handle.value, as_bytes("\r\n\x1a")).value, 0u);
    // The short writes themselves were no errors, so close is where the program learns that the
    // save failed. Replacing the file at this point would have left "new " in place of the old
    // text.
    EXPECT_EQ(drive.close(handle.value), DosError::write_fault);
    EXPECT_EQ(contents("notes.txt"), "precious old text");
    EXPECT_EQ(host_names(), Names{"notes.txt"});
}

TEST_F(DosCreateReplacing, a_failed_rename_reports_a_write_fault_and_leaves_no_litter) {
    DosFileSystem& drive = dos();
    const DosReply<std::uint16_t> handle = drive.create_replacing("NOTES.TXT");
    ASSERT_TRUE(handle.ok());
    drive.write(handle.value, as_bytes("text"));
    // Makes NOTES.TXT a directory with a file in it, which a rename of an ordinary file cannot
    // replace. The close must then fail, drop its own bytes and leave the directory alone.
    make_file("NOTES.TXT/inside", "kept");  // something else took the name meanwhile
    EXPECT_EQ(drive.close(handle.value), DosError::write_fault);
    EXPECT_EQ(host_names(), Names{"NOTES.TXT"});
    EXPECT_EQ(contents("NOTES.TXT/inside"), "kept");
}

// A file mounted over its name, as a container's /etc/hosts is, cannot be renamed over: it is
// written where it is. The mount is made in a mount table of the test's own, in a child.
TEST_F(DosCreateReplacing, a_file_mounted_over_its_name_is_rewritten_in_place) {
    make_file("notes.txt", "old");
    make_file("mounted.txt", "mounted old");
    const std::string name = (root() / "notes.txt").string(), mounted = (root() / "mounted.txt").string();
    // The child reports through its exit status, since a failed expectation recorded in its memory
    // would not reach the parent.
    constexpr int saved = 0, save_failed = 1, no_mounting_here = 2;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // Each path through the child ends in _exit, which skips destructors; a normal return would
    // let the child's copy of the fixture remove directories the parent still needs.
    if (child == 0) {
        // The order matters: the child first takes its own mount table, then makes all mounts in
        // it private so that nothing spreads back to the parent, and only then binds mounted.txt
        // over notes.txt. Without the needed privileges a step fails and the test is skipped.
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount(mounted.c_str(), name.c_str(), nullptr, MS_BIND, nullptr) != 0) {
            ::_exit(no_mounting_here);
        }
        DosFileSystem& drive = dos();
        const DosReply<std::uint16_t> handle = drive.create_replacing("NOTES.TXT");
        const bool written = handle.ok() && drive.write(handle.value, as_bytes("brand new")).value == 9u &&
                             drive.close(handle.value) == DosError::none;
        ::_exit(written && contents("notes.txt") == "brand new" ? saved : save_failed);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == no_mounting_here) GTEST_SKIP() << "no mount table of our own here";
    EXPECT_EQ(WEXITSTATUS(status), saved);
    // The parent does not see the bind mount. The bytes written through notes.txt in the child
    // went to mounted.txt, and the covered notes.txt still holds its old text.
    EXPECT_EQ(contents("mounted.txt"), "brand new");
    EXPECT_EQ(contents("notes.txt"), "old");
    EXPECT_EQ(host_names(), (Names{"mounted.txt", "notes.txt"}));
}

TEST_F(DosCreateReplacing, a_new_file_appears_only_when_closed) {
    DosFileSystem& drive = dos();
    const DosReply<std::uint16_t> handle = drive.create_replacing("fresh.txt");
    ASSERT_TRUE(handle.ok());
    drive.write(handle.value, as_bytes("text"));
    // Until the close there is no entry under this name, so nobody can come upon a half-written
    // file.
    EXPECT_FALSE(exists("fresh.txt"));
    EXPECT_EQ(drive.close(handle.value), DosError::none);
    EXPECT_EQ(host_names(), Names{"fresh.txt"});
    EXPECT_EQ(contents("fresh.txt"), "text");
}

TEST_F(DosCreateReplacing, the_new_file_keeps_the_old_files_permission_bits) {
    namespace fs = std::filesystem;
    make_file("script.sh", "old");
    // This is mode 0750, which a newly made file would hardly get by default, so a match shows
    // that the bits were carried over from the old file.
    const fs::perms bits = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec;
    fs::permissions(root() / "script.sh", bits);
    DosFileSystem& drive = dos();
    const DosReply<std::uint16_t> handle = drive.create_replacing("SCRIPT.SH");
    ASSERT_TRUE(handle.ok());
    drive.write(handle.value, as_bytes("new"));
    ASSERT_EQ(drive.close(handle.value), DosError::none);
    EXPECT_EQ(fs::status(root() / "script.sh").permissions(), bits);
    EXPECT_EQ(contents("script.sh"), "new");
}

TEST_F(DosCreateReplacing, a_symbolic_link_stays_and_its_target_is_replaced) {
    make_file("real/target.txt", "old");
    std::filesystem::create_symlink("real/target.txt", root() / "link.txt");
    DosFileSystem& drive = dos();
    const DosReply<std::uint16_t> handle = drive.create_replacing("LINK.TXT");
    ASSERT_TRUE(handle.ok());
    drive.write(handle.value, as_bytes("new"));
    ASSERT_EQ(drive.close(handle.value), DosError::none);
    // Renaming over link.txt itself would have turned the link into an ordinary file and left the
    // target old.
    EXPECT_TRUE(std::filesystem::is_symlink(root() / "link.txt"));
    EXPECT_EQ(contents("real/target.txt"), "new");
    EXPECT_EQ(host_names(), (Names{"link.txt", "real"}));
    EXPECT_EQ(host_names("real"), Names{"target.txt"});
}

// In a sticky directory that anyone may write, such as /tmp, another user's link in place
// of a file is not followed: the save is refused, as the kernel refuses to follow it.
TEST_F(DosCreateReplacing, another_users_link_in_a_shared_sticky_directory_is_not_followed) {
    make_directory("shared");
    // Mode 1777, as /tmp has it.
    std::filesystem::permissions(root() / "shared", std::filesystem::perms::all | std::filesystem::perms::sticky_bit);
    make_file("mine.txt", "mine");
    std::filesystem::create_symlink("../mine.txt", root() / "shared" / "ours.txt");
    DosFileSystem& drive = dos();
    // The link belongs to the user who follows it, so it is followed even in a sticky directory.
    const DosReply<std::uint16_t> ours = drive.create_replacing("SHARED\\OURS.TXT");
    ASSERT_TRUE(ours.ok());
    drive.write(ours.value, as_bytes("through our own link"));
    EXPECT_EQ(drive.close(ours.value), DosError::none);
    EXPECT_EQ(contents("mine.txt"), "through our own link");

    if (!test_support::running_as_superuser()) GTEST_SKIP() << "only the superuser can give a link to another user";
    std::filesystem::create_symlink("../mine.txt", root() / "shared" / "theirs.txt");
    // lchown changes the owner of the link itself; chown would follow it and give away mine.txt.
    // The link's owner now matches neither the caller nor the directory's owner, the case in which
    // the kernel refuses to follow.
    ASSERT_EQ(::lchown((root() / "shared" / "theirs.txt").c_str(), test_support::other_user, test_support::shared_group), 0);
    EXPECT_EQ(drive.create_replacing("SHARED\\THEIRS.TXT").error, DosError::access_denied);
    EXPECT_EQ(contents("mine.txt"), "through our own link");
}

TEST_F(DosCreateReplacing, a_save_never_closed_leaves_the_old_file_and_no_litter) {
    make_file("notes.txt", "old");
    {
        // A local drive rather than dos(), whose drives live until the fixture ends: the block's
        // end destroys this one with its handle still open.
        DosFileSystem drive(root(), root(), printer);
        const DosReply<std::uint16_t> handle = drive.create_replacing("NOTES.TXT");
        ASSERT_TRUE(handle.ok());
        drive.write(handle.value, as_bytes("half"));
    }
    EXPECT_EQ(contents("notes.txt"), "old");
    EXPECT_EQ(host_names(), Names{"notes.txt"});
}

TEST_F(DosCreateReplacing, a_plain_create_on_a_full_disk_keeps_what_fitted) {
    make_file("notes.txt", "old");
    DosFileSystem& drive = dos();
    drive.set_free_space(2);
    const DosReply<std::uint16_t> handle = drive.create("NOTES.TXT");
    ASSERT_TRUE(handle.ok());
    // Two of three bytes fit, and unlike a replacing save the close reports no error, so "ne"
    // stays and the old text is gone.
    EXPECT_EQ(drive.write(handle.value, as_bytes("new")).value, 2u);
    EXPECT_EQ(drive.close(handle.value), DosError::none);
    EXPECT_EQ(contents("notes.txt"), "ne");
}

}  // namespace
}  // namespace wup::platform::dosfs_testing
