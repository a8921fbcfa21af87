// Scenarios that need the host's permission checks. The superuser passes every check, so
// when the tests run as the superuser a scenario runs in a forked child that has become an
// ordinary user (user and group 65534); under any other user it runs in the test's own
// process, as that user. The scenario returns what the test checks: a failed check inside
// the child would not be seen.
#pragma once

#include <grp.h>
#include <sys/types.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/forked_scenario.h"

namespace wup::test_support {

inline bool running_as_superuser() { return geteuid() == 0; }

struct HostUser {
    uid_t user = 0;
    gid_t group = 0;
    std::vector<gid_t> other_groups;
};

// IDs that no account needs to hold: the superuser gives files to them to make them someone
// else's, and makes the ordinary user a member of the shared group when a test asks.
constexpr uid_t other_user = 65533;
constexpr gid_t shared_group = 65533;

// The user a scenario runs as, a member of `other_groups` too (only the superuser can make
// it so; see can_join_groups).
inline HostUser ordinary_user(std::vector<gid_t> other_groups = {}) {
    if (running_as_superuser()) return {65534, 65534, std::move(other_groups)};
    return {getuid(), getgid(), {}};
}

// Files of other users, and groups the user is not in, can only be set up by the superuser.
inline bool can_set_up_other_owners() { return running_as_superuser(); }

// Gives `path` to `who` (in `group` when one is named); under any other user than the
// superuser the test's files are that user's already.
inline void give_to(const std::filesystem::path& path, const HostUser& who, std::optional<gid_t> group = {}) {
    if (!running_as_superuser()) return;
    ASSERT_EQ(lchown(path.c_str(), who.user, group.value_or(who.group)), 0) << path;
}

namespace detail {

inline bool become(const HostUser& who) {
    return setgroups(who.other_groups.size(), who.other_groups.data()) == 0 &&
           setresgid(who.group, who.group, who.group) == 0 && setresuid(who.user, who.user, who.user) == 0;
}

}  // namespace detail

// Runs `scenario` as `who` and gives back what it returned, which must be trivially
// copyable: it comes back from the child through a pipe.
template <class Scenario>
auto run_as(const HostUser& who, Scenario scenario) -> decltype(scenario()) {
    if (!running_as_superuser()) return scenario();
    return run_in_child([&] { return detail::become(who); }, scenario,
                        "the scenario did not run to its end as user " + std::to_string(who.user));
}

}  // namespace wup::test_support
