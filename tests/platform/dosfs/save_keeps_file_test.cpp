/*
 * Checks that a save changes the text of a host file and leaves the rest as it was: owner, group,
 * mode, link count, extended attributes, ACL and capabilities. The tests on existing files record
 * these before save() and compare them afterwards, both for files that are replaced and for files
 * rewritten in place. New files are covered as well, with the mode they get from the umask and the
 * ACL they inherit from the directory. Cases that need other owners, the superuser or a file
 * system with the right attributes are skipped where these are not available.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/dosfs/save_fixture.h"
#include "support/ordinary_user.h"

namespace wup::platform::dosfs_testing {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;
using test_support::give_to;
using test_support::HostUser;
using test_support::other_user;
using test_support::shared_group;

using Attributes = std::map<std::string, std::string>;

// Linux shows ACLs as extended attributes under these names. The access ACL governs the entry
// itself; the default one belongs to a directory and is handed on to what is created in it.
constexpr const char* access_acl = "system.posix_acl_access";
constexpr const char* default_acl = "system.posix_acl_default";

// A POSIX ACL as the kernel stores it in its extended attribute: a version, then entries of
// tag, permissions and id, little-endian, in the order of their tags.
class AclValue {
public:
    // Each value opens with the version as four bytes, 02 00 00 00, so entries can only be
    // appended after it.
    AclValue() { put32(2); }
    // Adds eight bytes and returns the object for chaining; the order of the calls is the order
    // stored, so callers go by rising tag. entry(user_obj, read | write) appends 01 00 06 00 FF FF
    // FF FF. The default id is the kernel's mark for a tag that names no user or group.
    AclValue& entry(std::uint16_t tag, std::uint16_t permissions, std::uint32_t id = 0xFFFFFFFF) {
        put16(tag);
        put16(permissions);
        put32(id);
        return *this;
    }
    const std::string& bytes() const { return bytes_; }

private:
    // Low byte first on any host, and both bytes are appended even when they are zero.
    void put16(std::uint16_t v) { bytes_ += {char(v & 0xFF), char(v >> 8)}; }
    void put32(std::uint32_t v) {
        put16(static_cast<std::uint16_t>(v & 0xFFFF));
        put16(static_cast<std::uint16_t>(v >> 16));
    }
    std::string bytes_;
};

// The kernel's tag numbers, in the rising order that the entries must follow.
constexpr std::uint16_t user_obj = 0x01, named_user = 0x02, group_obj = 0x04, mask = 0x10, other = 0x20;
// Permission bits, joined with |. Within this namespace the names hide the system calls read and
// write.
constexpr std::uint16_t read = 4, write = 2, execute = 1;

// Read and write for another user, on top of the owner's read and write.
std::string acl_for_another_user() {
    // The mask caps what the named user and the group get, so it needs the write bit for that
    // user's entry to count. On a file with such an ACL the group bits of the mode show the mask,
    // so this one appears as 0660.
    return AclValue()
        .entry(user_obj, read | write)
        .entry(named_user, read | write, other_user)
        .entry(group_obj, read)
        .entry(mask, read | write)
        .entry(other, 0)
        .bytes();
}

class SaveKeepsFile : public SaveTest {
protected:
    // Returns the names and values of all attributes the caller may list, so comparing two maps
    // also finds an attribute that was added. The l-calls look at the entry itself and do not
    // follow a link.
    Attributes attributes(const fs::path& relative) const {
        const std::string path = (root() / relative).string();
        // A call without a buffer gives the size needed, and the second one fills the string. A
        // failure returns -1, which max turns into an empty list.
        std::string names(static_cast<std::size_t>(std::max<ssize_t>(llistxattr(path.c_str(), nullptr, 0), 0)), '\0');
        names.resize(static_cast<std::size_t>(std::max<ssize_t>(llistxattr(path.c_str(), names.data(), names.size()), 0)));
        Attributes result;
        // The names stand one after the other, each closed by a zero byte. In "a\0bb\0" the loop
        // starts at 0, goes on at 2 and stops at 5, the size.
        for (std::size_t at = 0; at < names.size(); at = names.find('\0', at) + 1) {
            const std::string name = names.c_str() + at;
            // Sized by the call like the list of names, since a value may hold zero bytes, as ACLs
            // and capabilities do.
            std::string value(static_cast<std::size_t>(std::max<ssize_t>(lgetxattr(path.c_str(), name.c_str(), nullptr, 0), 0)), '\0');
            value.resize(static_cast<std::size_t>(std::max<ssize_t>(lgetxattr(path.c_str(), name.c_str(), value.data(), value.size()), 0)));
            result[name] = value;
        }
        return result;
    }
    // False when the file system of the test's directory does not take the attribute.
    bool set_attribute(const fs::path& relative, const char* name, const std::string& value) {
        if (setxattr((root() / relative).c_str(), name, value.data(), value.size(), 0) == 0) return true;
        // Only a file system without support is a reason to skip. Any other error is recorded as a
        // test failure, and the caller still gets false.
        EXPECT_TRUE(errno == ENOTSUP || errno == EOPNOTSUPP) << name << ": " << errno;
        return false;
    }
    // The hidden files beside the saved one.
    std::vector<fs::path> hidden_files() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(root())) {
            if (entry.path().filename().string().starts_with('.')) found.push_back(entry.path());
        }
        return found;
    }
};

// Sets the umask for the length of a scope. It belongs to the whole process, so leaving it changed
// would alter the modes of files made by later tests. Copying is ruled out because each copy would
// restore the old value again when it ends.
class Umask {
public:
    // umask() returns the previous value while setting the new one; there is no call that only
    // reads it.
    explicit Umask(mode_t mask) : old_(umask(mask)) {}
    ~Umask() { umask(old_); }
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;

private:
    mode_t old_;
};

// The defaults describe the plain case: an ordinary user's own 0644 file with one name, in a
// directory they may write. A row names only what differs, and its designated initializers must
// follow the order of the fields here.
struct KeepCase {
    std::string_view behaviour;
    bool by_the_superuser = false;     // else by the ordinary user
    bool needs_other_owners = false;   // a set-up only the superuser can make
    bool user_in_shared_group = false;
    bool directory_writable = true;    // by whoever saves
    std::optional<uid_t> owner{};      // nothing: the saver's own file
    std::optional<gid_t> group{};
    mode_t mode = 0644;
    bool hard_linked = false;
};

TEST_F(SaveKeepsFile, the_saved_file_keeps_its_owner_group_mode_and_names) {
    // The set-group-ID rows matter because the kernel drops that bit when an ordinary user writes
    // to a group-executable file such as 02750, so the save has to set it again. In the 0200 row
    // the saver cannot read the old text, and the save must do without it.
    const KeepCase cases[] = {
        {.behaviour = "a hard-linked file", .by_the_superuser = true, .hard_linked = true},
        {.behaviour = "a file the user may write in a directory they may not", .directory_writable = false},
        {.behaviour = "another user's file that the user's group may write", .needs_other_owners = true,
         .user_in_shared_group = true, .owner = other_user, .group = shared_group, .mode = 0664},
        {.behaviour = "the user's own file of a group they are in", .needs_other_owners = true,
         .user_in_shared_group = true, .group = shared_group, .mode = 0660},
        {.behaviour = "the user's own file of a group they are not in", .needs_other_owners = true,
         .group = shared_group, .mode = 0640},
        {.behaviour = "another user's file saved by the superuser", .by_the_superuser = true,
         .needs_other_owners = true, .owner = other_user, .group = shared_group, .mode = 0640},
        {.behaviour = "a file its owner may write but not read", .mode = 0200},
        {.behaviour = "a set-group-ID file", .mode = 02750},
        {.behaviour = "a set-group-ID file in a directory its owner may not write", .directory_writable = false,
         .mode = 02750},
        {.behaviour = "a hard-linked file of a user in a directory they may not write", .directory_writable = false,
         .mode = 0600, .hard_linked = true},
    };
    for (const KeepCase& c : cases) {
        SCOPED_TRACE(c.behaviour);
        if (c.needs_other_owners && !test_support::can_set_up_other_owners()) continue;
        if (c.by_the_superuser && !test_support::running_as_superuser()) continue;
        clear_drive();
        // User, group and further groups. Membership of the shared group is given only to the rows
        // that ask for it.
        const HostUser who = c.by_the_superuser ? HostUser{0, 0, {}}
                                                : test_support::ordinary_user(c.user_in_shared_group
                                                                                  ? std::vector<gid_t>{shared_group}
                                                                                  : std::vector<gid_t>{});
        make_file("docs/notes.txt", "the old text");
        // Changing the owner can clear the set-group-ID bit, so the mode is set after the file has
        // been given away.
        give_to(root() / "docs/notes.txt", HostUser{c.owner.value_or(who.user), c.group.value_or(who.group), {}});
        set_mode("docs/notes.txt", c.mode);
        if (c.hard_linked) fs::create_hard_link(root() / "docs/notes.txt", root() / "docs/other.txt");
        if (c.directory_writable) give_to(root() / "docs", who);
        else set_mode("docs", 0555);
        // Where docs is closed to the user, the copy of the old file has to go to the state
        // directory, and the user must be able to make that.
        give_to(state_directory().parent_path(), who);
        const struct stat before = info("docs/notes.txt");
        const Names names = c.hard_linked ? Names{"notes.txt", "other.txt"} : Names{"notes.txt"};

        const SaveResult result = c.by_the_superuser
                                      ? save(dos(), "DOCS\\NOTES.TXT", "new")
                                      : test_support::run_as(who, [&] { return save(dos(), "DOCS\\NOTES.TXT", "new"); });
        set_mode("docs", 0755);
        EXPECT_EQ(result, saved);
        EXPECT_EQ(host_names("docs"), names);
        const struct stat after = info("docs/notes.txt");
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_gid, before.st_gid);
        // The whole st_mode is compared, so the file type and the set-group-ID bit are covered
        // along with the permissions.
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_nlink, before.st_nlink);
        // Comes after the comparisons because it changes the mode: 0200 becomes 0600, which makes
        // the text readable for the check below.
        set_mode("docs/notes.txt", c.mode | 0400);  // for a test that is not run by the superuser
        for (const std::string& name : names) EXPECT_EQ(contents("docs/" + name), saved_text("new")) << name;
    }
}

TEST_F(SaveKeepsFile, the_saved_file_keeps_its_extended_attributes_and_acl) {
    // A trial file shows what the file system takes. User attributes and ACLs are tried
    // separately, so the test still runs with the first alone.
    make_file("probe");
    if (!set_attribute("probe", "user.probe", "1")) GTEST_SKIP() << "no extended attributes here";
    const bool acls = set_attribute("probe", access_acl, acl_for_another_user());
    for (const bool hard_linked : {false, true}) {
        SCOPED_TRACE(hard_linked ? "rewritten in place" : "replaced");
        clear_drive();
        make_file("notes.txt", "old");
        if (hard_linked) fs::create_hard_link(root() / "notes.txt", root() / "other.txt");
        ASSERT_TRUE(set_attribute("notes.txt", "user.comment", "kept"));
        if (acls) {
            ASSERT_TRUE(set_attribute("notes.txt", access_acl, acl_for_another_user()));
        }
        // Recorded after the ACL is in place, because setting it changes the mode from the group's
        // side: the mask puts read and write in the group bits.
        const Attributes before = attributes("notes.txt");
        const mode_t mode_before = mode("notes.txt");
        EXPECT_EQ(save(dos(), "NOTES.TXT", "new"), saved);
        EXPECT_EQ(contents("notes.txt"), saved_text("new"));
        EXPECT_EQ(attributes("notes.txt"), before);
        EXPECT_EQ(mode("notes.txt"), mode_before);
    }
}

// Writing to a file takes its capabilities away; the save gives them back.
TEST_F(SaveKeepsFile, a_program_file_keeps_its_capabilities) {
    if (!test_support::running_as_superuser()) GTEST_SKIP() << "only the superuser gives a file capabilities";
    // Version 2 of the capability record, effective: the right to bind low ports (bit 10).
    std::string capabilities = {0x01, 0x00, 0x00, 0x02, 0x00, 0x04, 0x00, 0x00};
    // The record is 20 bytes long: a four-byte header and then two groups of permitted and
    // inheritable bits, four bytes each. The first permitted word above is 0x00000400, which is
    // bit 10; the rest is zero.
    capabilities.resize(20, '\0');
    for (const bool hard_linked : {false, true}) {
        SCOPED_TRACE(hard_linked ? "rewritten in place" : "replaced");
        clear_drive();
        make_file("tool", "old");
        set_mode("tool", 0755);
        if (hard_linked) fs::create_hard_link(root() / "tool", root() / "other");
        // Set only once the file has its text, since a later write would take the capabilities
        // away again.
        if (!set_attribute("tool", "security.capability", capabilities)) GTEST_SKIP() << "no capabilities here";
        const Attributes before = attributes("tool");
        EXPECT_EQ(save(dos(), "TOOL", "new"), saved);
        EXPECT_EQ(contents("tool"), saved_text("new"));
        EXPECT_EQ(attributes("tool"), before);
    }
}

TEST_F(SaveKeepsFile, a_directorys_default_acl_goes_to_a_new_file_only) {
    // Made before the directory gets its default ACL, so it has inherited nothing.
    make_file("old.txt", "old");
    const std::string inherited = AclValue()
                                      .entry(user_obj, read | write | execute)
                                      .entry(named_user, read | write, other_user)
                                      .entry(group_obj, read)
                                      .entry(mask, read | write)
                                      .entry(other, read)
                                      .bytes();
    if (!set_attribute(".", default_acl, inherited)) GTEST_SKIP() << "no ACLs here";
    // Saving old.txt may create a new file in the directory, and that one inherits the ACL. The
    // save has to take it off again for the attributes to match this record.
    const Attributes old_before = attributes("old.txt");
    EXPECT_EQ(save(dos(), "OLD.TXT", "new"), saved);
    EXPECT_EQ(save(dos(), "new.txt", "new"), saved);
    EXPECT_EQ(attributes("old.txt"), old_before);
    // The named user cannot be expressed in plain mode bits, so the inherited ACL is stored as an
    // attribute of the new file.
    EXPECT_TRUE(attributes("new.txt").contains(access_acl));
}

struct PrivateCase {
    std::string_view behaviour;
    std::optional<mode_t> old_mode;  // nothing: a new file
    bool with_acl = false;           // granting another user read and write
};

TEST_F(SaveKeepsFile, the_text_is_written_into_a_file_only_its_owner_may_read_and_takes_its_mode_at_the_end) {
    const PrivateCase cases[] = {
        {"a new file", std::nullopt},
        {"a file everyone may write", 0666},
        {"an executable file", 0755},
        {"a file with an ACL for another user", 0660, true},
    };
    // Fixes the mode expected of the new file: 0666 without 022 is 0644.
    const Umask mask(022);
    for (const PrivateCase& c : cases) {
        SCOPED_TRACE(c.behaviour);
        clear_drive();
        if (c.old_mode) {
            make_file("notes.txt", "old");
            set_mode("notes.txt", *c.old_mode);
            // Without ACL support the row has nothing to test and is left out.
            if (c.with_acl && !set_attribute("notes.txt", access_acl, acl_for_another_user())) continue;
        }
        std::vector<mode_t> modes_while_written;
        // Runs as before_close, when the text has been written and the file has not yet taken its
        // final name.
        const auto look = [&] {
            for (const fs::path& hidden : hidden_files()) modes_while_written.push_back(mode(hidden.filename()));
        };
        EXPECT_EQ(save(dos(), "notes.txt", "new", look), saved);
        // Exactly one hidden file, with mode 0600. The ACL row is covered by this too: a grant to
        // another user would need its bits in the mask, which shows as the group bits.
        EXPECT_EQ(modes_while_written, std::vector<mode_t>{0600});
        EXPECT_EQ(mode("notes.txt"), c.old_mode.value_or(0644));
        EXPECT_EQ(host_names(), Names{"notes.txt"});
    }
}

TEST_F(SaveKeepsFile, a_new_file_gets_0666_less_the_umask) {
    // The result is 0666 with the bits of the umask removed. 0277 leaves 0400, a file its owner
    // may not write, so the save must still be able to fill it before that mode applies.
    const std::pair<mode_t, mode_t> cases[] = {{022, 0644}, {077, 0600}, {002, 0664}, {0, 0666}, {0277, 0400}};
    for (const auto& [umask_bits, created] : cases) {
        SCOPED_TRACE(testing::Message() << "umask " << std::oct << umask_bits);
        clear_drive();
        // Declared inside the loop, so each round puts the umask back before the next one begins.
        const Umask mask(umask_bits);
        EXPECT_EQ(save(dos(), "new.txt", "new"), saved);
        EXPECT_EQ(mode("new.txt"), created);
    }
}

}  // namespace
}  // namespace wup::platform::dosfs_testing
