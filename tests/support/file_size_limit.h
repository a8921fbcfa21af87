// A scenario under a file size limit (ulimit -f), with SIGXFSZ ignored as the editor
// ignores it, so that a write past the limit fails with EFBIG instead of ending the
// process. It runs in a forked child: the limit would bind the test's own files too.
#pragma once

#include <sys/resource.h>

#include <csignal>
#include <cstdint>
#include <string>

#include "support/forked_scenario.h"

namespace wup::test_support {

template <class Scenario>
auto under_file_size_limit(std::uint64_t limit, Scenario scenario) -> decltype(scenario()) {
    const auto prepare = [limit] {
        struct rlimit bound {};
        if (std::signal(SIGXFSZ, SIG_IGN) == SIG_ERR || getrlimit(RLIMIT_FSIZE, &bound) != 0) return false;
        bound.rlim_cur = static_cast<rlim_t>(limit);
        return setrlimit(RLIMIT_FSIZE, &bound) == 0;
    };
    return run_in_child(prepare, scenario, "the scenario did not run to its end under a limit of " +
                                               std::to_string(limit) + " bytes");
}

}  // namespace wup::test_support
