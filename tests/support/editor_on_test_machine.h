// An editor on a test machine whose drive C is a fresh temporary directory, removed again
// when the test ends.
#pragma once

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>

#include "core/editor.h"
#include "platform/test/test_machine.h"

namespace wup::test_support {

class TemporaryDrive {
public:
    TemporaryDrive() {
        std::random_device random;
        for (;;) {
            path_ = std::filesystem::temp_directory_path() /
                    ("wup-document-" + std::to_string(random()) + "-" + std::to_string(random()));
            if (std::filesystem::create_directory(path_)) return;
        }
    }
    ~TemporaryDrive() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TemporaryDrive(const TemporaryDrive&) = delete;
    TemporaryDrive& operator=(const TemporaryDrive&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

struct MachineSize {
    std::uint16_t ems_pages = 64;  // 0: no expanded-memory manager
    std::uint32_t conventional_kilobytes = 512;
};

class EditorOnTestMachine {
public:
    explicit EditorOnTestMachine(MachineSize size = {}) : machine(setup(size)), editor(machine) {}

    TemporaryDrive drive;
    platform::TestMachine machine;
    Editor editor;

private:
    platform::TestMachineSetup setup(MachineSize size) const {
        platform::TestMachineSetup s;
        s.drive_c_root = drive.path();
        s.ems_pages = size.ems_pages;
        s.conventional_kilobytes = size.conventional_kilobytes;
        return s;
    }
};

}  // namespace wup::test_support
