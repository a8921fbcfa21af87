/*
 * Runs host_shell over a table of SHELL values, with dos_name translating the paths, and checks
 * both halves of the result. A row expects either a name in comspec and an empty program, or the
 * literal $SHELL in comspec and the host path in program.
 */
#include "platform/terminal/host_shell.h"

#include <gtest/gtest.h>

#include <string>

namespace wup::platform {
namespace {

namespace fs = std::filesystem;

// Paths below /c are on drive C:, with names the test makes up; the rest keep their host names.
std::string dos_name(const fs::path& host) {
    const std::string text = host.string();
    if (text == "/c/my shell/sh") return "\\MYSHEL~1\\SH";
    return text;
}

TEST(HostShell, comspec_names_the_whole_shell_or_a_stand_in_for_it) {
    // 5 + 80 + 3 = 88 characters with no blank or tab, so length alone sends this path to $SHELL.
    const std::string long_path = "/opt/" + std::string(80, 'x') + "/sh";
    struct Case {
        const char* what;
        std::string shell;
        std::string comspec;
        fs::path program;
    } const cases[] = {
        {"SHELL unset", "", "/bin/sh", {}},
        {"a plain path", "/bin/bash", "/bin/bash", {}},
        {"a blank on drive C:", "/c/my shell/sh", "\\MYSHEL~1\\SH", {}},
        {"a blank elsewhere", "/x/my shell/sh", "$SHELL", "/x/my shell/sh"},
        {"a tab", "/x/my\tsh", "$SHELL", "/x/my\tsh"},
        {"longer than COMSPEC is read", long_path, "$SHELL", long_path},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HostShell shell = host_shell(c.shell, dos_name);
        EXPECT_EQ(shell.comspec, c.comspec);
        EXPECT_EQ(shell.program, c.program);
    }
}

}  // namespace
}  // namespace wup::platform
