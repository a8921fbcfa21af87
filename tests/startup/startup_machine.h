// A test machine on a drive of its own with an editor on it, and the way to run the
// program's entry on it and see how it ended.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>

#include "core/editor.h"
#include "platform/test/test_machine.h"

namespace wup::testing {

// A fresh directory as drive C, removed with everything in it afterwards.
class TemporaryDrive {
public:
    TemporaryDrive() {
        std::random_device random;
        do {
            path_ = std::filesystem::temp_directory_path() /
                    ("wup-startup-" + std::to_string(random()) + "-" + std::to_string(random()));
        } while (!std::filesystem::create_directory(path_));
    }
    ~TemporaryDrive() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TemporaryDrive(const TemporaryDrive&) = delete;
    TemporaryDrive& operator=(const TemporaryDrive&) = delete;

    const std::filesystem::path& path() const { return path_; }

    void write(const std::string& name, std::string_view bytes) const {
        std::ofstream file(path_ / name, std::ios::binary);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        ASSERT_TRUE(file.good()) << name;
    }
    bool holds(const std::string& name) const { return std::filesystem::exists(path_ / name); }

private:
    std::filesystem::path path_;
};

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

class StartupMachine {
public:
    explicit StartupMachine(platform::TestMachineSetup setup = {})
        : machine(on_drive(std::move(setup), drive.path())), editor(machine) {}

    TemporaryDrive drive;
    platform::TestMachine machine;
    Editor editor;

private:
    static platform::TestMachineSetup on_drive(platform::TestMachineSetup setup, const std::filesystem::path& root) {
        setup.drive_c_root = root;
        return setup;
    }
};

inline platform::TestMachineSetup with_tail(std::string tail) {
    platform::TestMachineSetup setup;
    setup.command_tail = std::move(tail);
    return setup;
}

}  // namespace wup::testing
