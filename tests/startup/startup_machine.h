// A test machine on a drive of its own with an editor on it, and the way to run the
// program's entry on it and see how it ended.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/editor.h"
#include "platform/test/test_machine.h"
#include "support/editor_on_test_machine.h"

namespace wup::testing {

using test_support::TemporaryDrive;

// How a run ended: the exit code, or nothing when it was waiting for a key the script
// did not have.
template <class Run>
std::optional<int> exit_code_of(Run&& run) {
    try {
        std::forward<Run>(run)();
    } catch (const platform::ProcessExit& exit) {
        return exit.code;
    } catch (const platform::ScriptEnded&) {
        return std::nullopt;
    }
    ADD_FAILURE() << "the run returned instead of ending";
    return std::nullopt;
}

using StartupMachine = test_support::EditorOnTestMachine;

inline platform::TestMachineSetup with_tail(std::string tail) {
    platform::TestMachineSetup setup;
    setup.command_tail = std::move(tail);
    return setup;
}

}  // namespace wup::testing
