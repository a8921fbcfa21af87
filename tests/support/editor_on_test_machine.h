// An editor on a test machine whose drive C is a fresh temporary directory, removed again
// when the test ends.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "core/editor.h"
#include "platform/test/test_machine.h"
#include "support/temporary_drive.h"

namespace wup::test_support {

struct MachineSize {
    std::uint16_t ems_pages = 64;  // 0: no expanded-memory manager
    std::uint32_t conventional_kilobytes = 512;
};

class EditorOnTestMachine {
public:
    EditorOnTestMachine() : EditorOnTestMachine(MachineSize{}) {}
    explicit EditorOnTestMachine(MachineSize size) : machine(setup(size)), editor(machine) {}
    // Any other set-up; its drive C is this fixture's directory.
    explicit EditorOnTestMachine(platform::TestMachineSetup setup)
        : machine(on_drive(std::move(setup), drive.path())), editor(machine) {}

    TemporaryDrive drive;
    platform::TestMachine machine;
    Editor editor;

private:
    static platform::TestMachineSetup on_drive(platform::TestMachineSetup setup, const std::filesystem::path& root) {
        setup.drive_c_root = root;
        return setup;
    }
    platform::TestMachineSetup setup(MachineSize size) const {
        platform::TestMachineSetup s;
        s.drive_c_root = drive.path();
        s.ems_pages = size.ems_pages;
        s.conventional_kilobytes = size.conventional_kilobytes;
        return s;
    }
};

}  // namespace wup::test_support
