/*
 * Makes saves fail at chosen points (a full disk, a file size limit, a name removed, swapped or
 * taken by a pipe, missing permissions) and checks that the host holds either the old text or the
 * whole new one, with no stray files. The outcomes saved, cut_short, failed_at_close and refused
 * tell at which step save() stopped. A second hard link, or a directory the user may not write,
 * makes the save rewrite the file in place where it would otherwise replace it, so several tests
 * run both ways. The tests that loop over cases clear the drive at the start of a round, because
 * host_names() is compared with an exact list.
 */
#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/dosfs/dos_streams.h"
#include "platform/dosfs/host_links.h"
#include "platform/dosfs/save_fixture.h"
#include "support/file_size_limit.h"
#include "support/ordinary_user.h"

namespace wup::platform::dosfs_testing {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;
using dosfs::most_bytes_rewritten_in_place;
using test_support::give_to;
using test_support::HostUser;

class SaveFaults : public SaveTest {};

// new_text is what the editor holds; save() adds the three bytes of file_end, so the file on the
// host is that much longer.
struct CutCase {
    std::string_view behaviour;
    std::string_view old_text;
    std::string_view new_text;
    bool hard_linked;  // a second name keeps the save from replacing the file: it is rewritten
};

// For "new" the whole file is 3 + 3 = 6 bytes, so room runs from 0 to 6 and only 6 fits. Room for
// 0 to 2 bytes stops the text, 3 to 5 the end bytes, and both must come out as cut_short. That
// holds for the rewrite in place as well, so its shortage has to show at the write and not only at
// the close.
TEST_F(SaveFaults, a_disk_that_fills_at_any_byte_of_the_save_leaves_the_old_file_as_it_was) {
    const CutCase cases[] = {
        {"a longer old file replaced", "a longer old text\r\n\x1a", "new", false},
        {"a shorter old file replaced", "old", "a much longer new text", false},
        {"a longer old file rewritten in place", "a longer old text\r\n\x1a", "new", true},
        {"a shorter old file rewritten in place", "old", "a much longer new text", true},
    };
    // A time well in the past, so that any write to the file would show in its time stamp, however
    // coarse the file system's clock is.
    const fs::file_time_type old_time = fs::file_time_type::clock::now() - std::chrono::hours(50);
    for (const CutCase& c : cases) {
        const Names names = c.hard_linked ? Names{"notes.txt", "other.txt"} : Names{"notes.txt"};
        const std::size_t whole = c.new_text.size() + file_end.size();
        for (std::size_t room = 0; room <= whole; ++room) {
            SCOPED_TRACE(std::string(c.behaviour) + ", room for " + std::to_string(room) + " bytes");
            clear_drive();
            make_file("notes.txt", c.old_text);
            if (c.hard_linked) fs::create_hard_link(root() / "notes.txt", root() / "other.txt");
            fs::last_write_time(root() / "notes.txt", old_time);
            // Kept to tell the two ways of saving apart afterwards: a replaced file gets a new
            // inode, a rewritten one keeps its own.
            const ino_t inode = info("notes.txt").st_ino;
            DosFileSystem& drive = dos();
            // Limits what the drive takes as free, so no real disk has to be filled.
            drive.set_free_space(room);

            const bool fits = room == whole;
            EXPECT_EQ(save(drive, "NOTES.TXT", c.new_text), fits ? saved : cut_short);
            // Holds after a failure too: neither a half-written replacement nor a copy of the old
            // file may stay behind.
            EXPECT_EQ(host_names(), names);
            for (const std::string& name : names) {
                EXPECT_EQ(contents(name), fits ? saved_text(c.new_text) : std::string(c.old_text)) << name;
            }
            // The same inode with two links shows that both names still lead to one file. A
            // replacement would have left other.txt alone with the old text.
            if (c.hard_linked) {
                EXPECT_EQ(info("notes.txt").st_nlink, 2u);
                EXPECT_EQ(info("notes.txt").st_ino, inode);
            }
            // Comparing the text alone would miss a file that was written and then put back; the
            // time has to be the old one as well.
            if (!fits) {
                EXPECT_EQ(fs::last_write_time(root() / "notes.txt"), old_time);
            }
        }
    }
}

struct LimitCase {
    std::string_view behaviour;
    std::optional<std::string_view> old_text;  // nothing: no old file
    std::string_view new_text;
};

// The editor ignores SIGXFSZ, so a write past the limit fails as a full disk does.
TEST_F(SaveFaults, a_file_size_limit_at_any_byte_of_the_save_leaves_the_old_file_as_it_was) {
    const LimitCase cases[] = {
        {"a longer old file replaced", "a longer old text\r\n\x1a", "new"},
        {"a shorter old file replaced", "old", "a much longer new text"},
        {"a new file", std::nullopt, "new"},
    };
    for (const LimitCase& c : cases) {
        const std::size_t whole = c.new_text.size() + file_end.size();
        // Steps through each possible cut, as the full disk test does, but here the kernel fails
        // the write instead of the drive's own count.
        for (std::size_t limit = 0; limit <= whole; ++limit) {
            SCOPED_TRACE(std::string(c.behaviour) + ", a limit of " + std::to_string(limit) + " bytes");
            clear_drive();
            if (c.old_text) make_file("notes.txt", *c.old_text);
            const bool fits = limit == whole;
            const SaveResult result =
                test_support::under_file_size_limit(limit, [&] { return save(dos(), "notes.txt", c.new_text); });
            EXPECT_EQ(result, fits ? saved : cut_short);
            // When the save is cut short, the name must remain if it was there before and must not
            // appear if it was not.
            EXPECT_EQ(host_names(), fits || c.old_text ? Names{"notes.txt"} : Names{});
            if (fits) {
                EXPECT_EQ(contents("notes.txt"), saved_text(c.new_text));
            } else if (c.old_text) {
                EXPECT_EQ(contents("notes.txt"), *c.old_text);
            }
        }
    }
}

TEST_F(SaveFaults, a_save_in_place_never_closed_puts_the_old_file_back) {
    make_file("notes.txt", "the old text, longer");
    fs::create_hard_link(root() / "notes.txt", root() / "other.txt");
    {
        // A drive of its own instead of dos(), so that its destructor runs at the end of the block
        // while the handle is still open.
        DosFileSystem drive(root(), root(), printer);
        const DosReply<std::uint16_t> handle = drive.create_replacing("NOTES.TXT");
        ASSERT_TRUE(handle.ok());
        ASSERT_EQ(drive.write(handle.value, as_bytes("half")).value, 4u);
        // Read through the second name, which shares the inode: the four bytes were accepted but
        // must not be in the file yet.
        EXPECT_EQ(contents("other.txt"), "the old text, longer") << "touched before the close";
    }
    EXPECT_EQ(contents("notes.txt"), "the old text, longer");
    // The abandoned save must not leave its copy of the old file behind either.
    EXPECT_EQ(host_names(), (Names{"notes.txt", "other.txt"}));
}

// Under a limit on the size of the files the program writes, with the limit's signal
// ignored, a write beyond it fails; the save is refused before the file is touched, also
// when the old file is larger than the limit, and no copy is left behind.
TEST_F(SaveFaults, a_save_beyond_the_file_size_limit_leaves_a_hard_linked_file_as_it_was) {
    constexpr rlim_t limit = 20;
    // Hides the LimitCase declared above for this test; here there is always an old file, and the
    // expected outcome is part of the row.
    struct LimitCase {
        std::string_view behaviour;
        std::string old_text;
        std::string new_text;  // the file is 3 bytes longer
        bool fits;
    };
    // With file_end the new files take 35, 20, 6 and 28 bytes against a limit of 20. The second
    // row meets it exactly: 17 + 3. In the third, a full copy of the 40 old bytes could not be
    // written under the limit either, and still the save has to succeed.
    const LimitCase cases[] = {
        {"a new file longer than the limit", "short old text", "a new text longer than the limit", false},
        {"a new file of the limit's size", "short old text", std::string(limit - 3, 'n'), true},
        {"an old file beyond the limit, the new one within", std::string(40, 'o'), "new", true},
        {"both beyond the limit", std::string(40, 'o'), std::string(25, 'n'), false},
    };
    const fs::file_time_type old_time = fs::file_time_type::clock::now() - std::chrono::hours(50);
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.behaviour);
        clear_drive();
        make_file("notes.txt", c.old_text);
        fs::create_hard_link(root() / "notes.txt", root() / "other.txt");
        fs::last_write_time(root() / "notes.txt", old_time);
        // The limit is set in a child process, because an ordinary process cannot raise its hard
        // limit again and the rest of the test run would have to live with it.
        const pid_t child = fork();
        if (child == 0) {
            // By default the signal ends the process. Ignored, it lets the write return an error
            // that the save can handle.
            std::signal(SIGXFSZ, SIG_IGN);
            const struct rlimit limited = {limit, limit};
            if (setrlimit(RLIMIT_FSIZE, &limited) != 0) _exit(3);
            const SaveResult result = save(dos(), "NOTES.TXT", c.new_text);
            // _exit skips destructors and exit handlers, which belong to the parent's test run.
            // The code carries the result across: 0 saved, 1 cut short, 2 any other result, and 3
            // above when the limit could not be set.
            _exit(result == saved ? 0 : result == cut_short ? 1 : 2);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // A child killed by a signal has no exit code to compare, so that case is stopped here.
        ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
        EXPECT_EQ(WEXITSTATUS(status), c.fits ? 0 : 1) << "0: saved, 1: cut short";
        EXPECT_EQ(host_names(), (Names{"notes.txt", "other.txt"}));
        EXPECT_EQ(contents("other.txt"), c.fits ? saved_text(c.new_text) : c.old_text);
        if (!c.fits) {
            EXPECT_EQ(fs::last_write_time(root() / "notes.txt"), old_time);
        }
    }
}

// The copy kept while a file is rewritten never opens or replaces a name that is taken.
TEST_F(SaveFaults, the_copy_kept_during_a_rewrite_takes_a_free_name_and_follows_no_link) {
    make_file("notes.txt", "the old text");
    fs::create_hard_link(root() / "notes.txt", root() / "other.txt");
    // The link leads to a name that does not exist. Creating the copy through it would make the
    // file "elsewhere", which is checked below.
    fs::create_symlink(root() / "elsewhere", root() / "notes.txt.save");
    make_file("notes.txt.save.1", "an older copy");
    EXPECT_EQ(save(dos(), "NOTES.TXT", "new"), saved);
    // Both names that were taken are still there, and the copy under a third name is gone after
    // the save.
    EXPECT_EQ(host_names(), (Names{"notes.txt", "notes.txt.save", "notes.txt.save.1", "other.txt"}));
    EXPECT_FALSE(exists("elsewhere")) << "the link was followed";
    EXPECT_EQ(contents("notes.txt.save.1"), "an older copy");
    EXPECT_EQ(contents("other.txt"), saved_text("new"));
}

// The writes to a file rewritten in place are gathered until the close; seeks, writes and
// cuts leave it as they leave a file replaced by a new one.
TEST_F(SaveFaults, seeks_writes_and_cuts_leave_a_file_rewritten_in_place_as_a_replaced_one) {
    for (const bool hard_linked : {false, true}) {
        SCOPED_TRACE(hard_linked ? "rewritten in place" : "replaced");
        clear_drive();
        make_file("notes.txt", "the old text, longer");
        if (hard_linked) fs::create_hard_link(root() / "notes.txt", root() / "other.txt");
        DosFileSystem& drive = dos();
        const DosReply<std::uint16_t> handle = drive.create_replacing("NOTES.TXT");
        ASSERT_TRUE(handle.ok());
        // An empty text passes through as a write of no bytes, which sets the end of the file.
        const auto write = [&](std::string_view text) { return drive.write(handle.value, as_bytes(text)).value; };
        EXPECT_EQ(write("abcdef"), 6u);
        // From here the content goes from "abcdef" to "abXdef", is cut at 4 to "abXd", and grows
        // again when "Z" is written at 6. The bytes at 4 and 5 were never written after the cut,
        // so they must read as zero and not as the old "ef".
        EXPECT_EQ(drive.seek(handle.value, 2).value, 2u);
        EXPECT_EQ(write("X"), 1u);
        EXPECT_EQ(drive.seek(handle.value, 4).value, 4u);
        EXPECT_EQ(write(""), 0u);  // the file ends here
        EXPECT_EQ(drive.seek(handle.value, 6).value, 6u);
        EXPECT_EQ(write("Z"), 1u);
        EXPECT_EQ(drive.close(handle.value), DosError::none);
        // The length is given because the text has zero bytes in it; without it the string would
        // end after "abXd".
        EXPECT_EQ(contents("notes.txt"), std::string("abXd\0\0Z", 7));
    }
}

// A cut far beyond the end would make the file larger than a rewrite in place may hold.
TEST_F(SaveFaults, a_cut_beyond_what_a_rewrite_in_place_may_hold_fails_and_leaves_the_file) {
    make_file("notes.txt", "the old text");
    fs::create_hard_link(root() / "notes.txt", root() / "other.txt");
    DosFileSystem& drive = dos();
    const DosReply<std::uint16_t> handle = drive.create_replacing("NOTES.TXT");
    ASSERT_TRUE(handle.ok());
    // The seek itself is allowed, since moving the pointer changes no size. Only the empty write
    // after it asks for a file one byte over the limit.
    ASSERT_TRUE(drive.seek(handle.value, static_cast<std::uint32_t>(most_bytes_rewritten_in_place + 1)).ok());
    EXPECT_FALSE(drive.write(handle.value, {}).ok());
    // The failed cut is remembered: the close reports it and must not store the empty text
    // gathered so far, which would wipe the old one.
    EXPECT_EQ(drive.close(handle.value), DosError::write_fault);
    EXPECT_EQ(contents("other.txt"), "the old text");
}

struct VanishedCase {
    std::string_view behaviour;
    bool hard_linked;
    bool removed_during_the_save;  // else before it began
    SaveResult result;
    Names names;
};

// A replacement takes the name whether or not the old file is still there, so losing that file
// does no harm. A rewrite in place needs the name to lead to the file it opened, and has to find
// out by the close that it no longer does; other.txt then keeps the old text.
TEST_F(SaveFaults, a_file_removed_before_or_during_the_save) {
    const VanishedCase cases[] = {
        {"removed before the save: it is made anew", false, false, saved, {"notes.txt"}},
        {"removed while its replacement was written", false, true, saved, {"notes.txt"}},
        // Rewritten in place, the text would end up in a file with no name.
        {"removed while it was rewritten in place", true, true, failed_at_close, {"other.txt"}},
    };
    for (const VanishedCase& c : cases) {
        SCOPED_TRACE(c.behaviour);
        clear_drive();
        make_file("notes.txt", "old");
        if (c.hard_linked) fs::create_hard_link(root() / "notes.txt", root() / "other.txt");
        const auto remove = [&] { fs::remove(root() / "notes.txt"); };
        if (!c.removed_during_the_save) remove();
        // The callback runs after the writes and before the close. An empty std::function tests as
        // false, so save() skips it in the row where the file is already gone.
        EXPECT_EQ(save(dos(), "notes.txt", "new", c.removed_during_the_save ? remove : std::function<void()>{}), c.result);
        EXPECT_EQ(host_names(), c.names);
        if (c.result == saved) {
            EXPECT_EQ(contents("notes.txt"), saved_text("new"));
        }
        if (c.hard_linked) {
            EXPECT_EQ(contents("other.txt"), "old");
        }
    }
}

// A named pipe that took the loaded file's place is refused without being opened: opening
// it would end what a reader at its other end was waiting for.
TEST_F(SaveFaults, a_named_pipe_in_the_loaded_files_place_is_refused_unopened) {
    make_file("notes.txt", "old");
    DosFileSystem& drive = dos();
    // Taken while the name still leads to a regular file, so the first call below works from what
    // was loaded and the second from the name alone.
    const HostFile loaded = drive.host_file("NOTES.TXT");
    fs::remove(root() / "notes.txt");
    ASSERT_EQ(::mkfifo((root() / "notes.txt").c_str(), 0600), 0);
    // Non-blocking, so that the read below returns at once when there is no event to fetch.
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    // The watch is set once the pipe exists and before the saves, so an open made by them would be
    // queued.
    ASSERT_GE(::inotify_add_watch(watch, (root() / "notes.txt").c_str(), IN_OPEN), 0);

    EXPECT_EQ(drive.create_replacing(loaded).error, DosError::access_denied);
    EXPECT_EQ(drive.create_replacing("NOTES.TXT").error, DosError::access_denied);
    // The kernel writes inotify_event records into the buffer, hence the alignment.
    alignas(inotify_event) char events[4096];
    // -1 is the wanted result: no event is waiting. An open would have given a positive byte
    // count.
    EXPECT_EQ(::read(watch, events, sizeof events), -1) << "the pipe was opened";
    ::close(watch);
    EXPECT_EQ(host_names(), Names{"notes.txt"});
}

struct SwapCase {
    std::string_view behaviour;
    bool file_at_check;  // else the name was free when the save looked at it
    bool target_hard_linked;
};

// Between the look at the name and its open, another user renames a link over it, as one
// may in a sticky directory that anyone may write. The link is not followed: the save is
// refused and the link's target is left alone, though it is a file the save could write.
TEST_F(SaveFaults, a_link_swapped_in_after_the_name_was_checked_is_not_followed) {
    // The number of names of the target matters because a file with one name would be replaced and
    // one with two rewritten in place. Neither way may reach it through the link.
    const SwapCase cases[] = {
        {"a file's place taken, a target with one name", true, false},
        {"a file's place taken, a target with two names", true, true},
        {"a free name taken, a target with two names", false, true},
    };
    for (const SwapCase& c : cases) {
        SCOPED_TRACE(c.behaviour);
        clear_drive();
        make_file("theirs/profile", "their own text");
        if (c.target_hard_linked) fs::create_hard_link(root() / "theirs/profile", root() / "theirs/profile.bak");
        if (c.file_at_check) make_file("notes.txt", "old");
        // The two steps of a save, finding the target and opening it, are called separately so
        // that the swap can happen between them.
        const DosReply<fs::path> target = dosfs::followable_target(root() / "notes.txt");
        ASSERT_TRUE(target.ok());
        // The check has to answer with the name itself; otherwise the link put there next would
        // not be in the way of the open.
        ASSERT_EQ(target.value, root() / "notes.txt");

        // Made under a spare name and then renamed, since creating a link fails on a name that is
        // taken while rename puts it over the old file in one step. The relative target is
        // resolved from the directory the link is in.
        fs::create_symlink("theirs/profile", root() / "swap");
        fs::rename(root() / "swap", root() / "notes.txt");
        dosfs::FreeSpace free_space;
        DosReply<std::unique_ptr<dosfs::DosStream>> save = dosfs::create_replacing_resolved_file(target.value, state_directory(), free_space);
        // Should the open succeed after all, the save is carried through, so the contents check
        // below shows whether the target was overwritten.
        if (save.ok()) {
            save.value->write(as_bytes("new"));
            save.value->close();
        }

        EXPECT_EQ(save.error, DosError::access_denied);
        EXPECT_EQ(contents("theirs/profile"), "their own text");
        EXPECT_TRUE(fs::is_symlink(root() / "notes.txt"));
        EXPECT_EQ(host_names(), (Names{"notes.txt", "theirs"}));
    }
}

TEST_F(SaveFaults, a_file_rewritten_in_place_is_kept_in_memory_only_up_to_a_limit) {
    const std::pair<std::uintmax_t, SaveResult> cases[] = {
        {most_bytes_rewritten_in_place, saved},
        {most_bytes_rewritten_in_place + 1, refused},
    };
    for (const auto& [size, result] : cases) {
        SCOPED_TRACE(size);
        clear_drive();
        make_file("big.txt");
        // Sets the size without writing the bytes, which keeps the two large cases cheap.
        fs::resize_file(root() / "big.txt", size);
        fs::create_hard_link(root() / "big.txt", root() / "other.txt");
        EXPECT_EQ(save(dos(), "BIG.TXT", "new"), result);
        // At the limit the file shrinks to the 6 bytes of the new save; one byte above it, the
        // save is refused at the create and the size stays.
        EXPECT_EQ(fs::file_size(root() / "other.txt"), result == saved ? saved_text("new").size() : size);
        EXPECT_EQ(host_names(), (Names{"big.txt", "other.txt"}));
    }
}

struct RefusalCase {
    std::string_view behaviour;
    std::optional<mode_t> mode;  // nothing: no old file
    bool directory_writable;
};

// The directory's permissions only count for the ordinary user the save runs as.
TEST_F(SaveFaults, a_file_the_user_may_not_write_or_could_not_put_back_is_refused_and_left_alone) {
    // In the first row the directory would allow a replacement, so the refusal has to come from
    // the file's own mode. The other rows take away the directory, and with it the place for a new
    // file.
    const RefusalCase cases[] = {
        {"a read-only file", 0444, true},
        {"a read-only file in a directory the user may not write", 0444, false},
        {"a new file in a directory the user may not write", std::nullopt, false},
        // Rewritten in place, it could not be read back to undo a failed save.
        {"a write-only file in a directory the user may not write", 0200, false},
    };
    // Run by the superuser, none of the permissions below would stop the save.
    const HostUser who = test_support::ordinary_user();
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.behaviour);
        clear_drive();
        make_directory("docs");
        const Names names = c.mode ? Names{"notes.txt"} : Names{};
        if (c.mode) {
            make_file("docs/notes.txt", "old");
            set_mode("docs/notes.txt", *c.mode);
            give_to(root() / "docs/notes.txt", who);
        }
        // Either the user owns the directory, or nobody has the write bit on it.
        if (c.directory_writable) give_to(root() / "docs", who);
        else set_mode("docs", 0555);
        const SaveResult result = test_support::run_as(who, [&] { return save(dos(), "DOCS\\NOTES.TXT", "new"); });
        // Given back before the checks, so that the next clear_drive() can remove the entries even
        // when the tests do not run as the superuser.
        set_mode("docs", 0755);
        EXPECT_EQ(result, refused);
        EXPECT_EQ(host_names("docs"), names);
        if (c.mode) {
            EXPECT_EQ(mode("docs/notes.txt"), *c.mode);
            EXPECT_EQ(contents("docs/notes.txt"), "old");
        }
    }
}

TEST_F(SaveFaults, a_file_in_a_directory_the_user_may_not_write_is_not_rewritten_without_a_place_for_its_copy) {
    const HostUser who = test_support::ordinary_user();
    make_file("docs/notes.txt", "the old text");
    give_to(root() / "docs/notes.txt", who);
    set_mode("docs", 0555);
    const SaveResult got = test_support::run_as(who, [&] {
        DosFileSystem& drive = dos();
        // With docs closed to new files, the state directory is the other place for the copy.
        // Without it the save has no way back from a failure, so the writes are accepted and the
        // close fails before the old text is touched.
        drive.set_state_directory({});
        return save(drive, "DOCS\\NOTES.TXT", "the new text");
    });
    set_mode("docs", 0755);
    EXPECT_EQ(got, failed_at_close);
    EXPECT_EQ(host_names("docs"), Names{"notes.txt"});
    EXPECT_EQ(contents("docs/notes.txt"), "the old text");
}

TEST_F(SaveFaults, a_file_in_a_directory_the_user_may_not_write_is_rewritten_and_put_back_on_a_full_disk) {
    // The new file takes 12 + 3 = 15 bytes, so room for 0 or 5 stops the save within the text.
    const std::pair<std::optional<std::uint64_t>, SaveResult> cases[] = {
        {std::nullopt, saved},
        {0, cut_short},
        {5, cut_short},
    };
    const HostUser who = test_support::ordinary_user();
    for (const auto& [room, result] : cases) {
        SCOPED_TRACE(room ? std::to_string(*room) + " bytes free" : "room enough");
        clear_drive();
        make_file("docs/notes.txt", "the old text");
        give_to(root() / "docs/notes.txt", who);
        // The user gets the parent directory so that the save can make the state directory itself,
        // with the mode checked below.
        give_to(state_directory().parent_path(), who);
        set_mode("docs", 0555);
        // The structured binding is captured by copy under its own name, since not every compiler
        // takes one through the default capture.
        const SaveResult got = test_support::run_as(who, [&, room = room] {
            DosFileSystem& drive = dos();
            drive.set_free_space(room);
            return save(drive, "DOCS\\NOTES.TXT", "the new text");
        });
        set_mode("docs", 0755);
        EXPECT_EQ(got, result);
        EXPECT_EQ(host_names("docs"), Names{"notes.txt"});
        if (result == saved) {
            // The copy kept during the rewrite went into the state directory, made private.
            struct stat state {};
            ASSERT_EQ(stat(state_directory().c_str(), &state), 0);
            // The mask keeps the permission and set-ID bits and drops the file type. The copy
            // holds the user's text, so nobody else may enter the directory.
            EXPECT_EQ(state.st_mode & 07777, 0700u);
            EXPECT_TRUE(fs::is_empty(state_directory())) << "the copy was left";
        }
        EXPECT_EQ(contents("docs/notes.txt"), result == saved ? saved_text("the new text") : "the old text");
    }
}

}  // namespace
}  // namespace wup::platform::dosfs_testing
