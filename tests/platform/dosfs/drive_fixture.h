// A temporary host directory seen as drive C:, and a printer that records its jobs.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/dosfs/dos_file_system.h"
#include "platform/text_bytes.h"
#include "support/host_files.h"
#include "support/temporary_drive.h"
#include "support/text_bytes.h"

namespace wup::platform::dosfs_testing {

// Stands in for the printer behind PRN. Tests set the two `_works` flags to make opening or
// writing fail, then read the counters and the collected bytes.
class FakePrinter final : public PrinterDevice {
public:
    std::uint8_t status() override { return printer_status::ready; }
    bool open() override {
        // Counted before the result is known, so `opens` is the number of attempts, including
        // failed ones.
        ++opens;
        return open_works;
    }
    bool write(std::span<const std::uint8_t> bytes) override {
        // A refused write leaves `printed` as it was, so it holds just the bytes that were
        // accepted, in order.
        if (!write_works) return false;
        printed.insert(printed.end(), bytes.begin(), bytes.end());
        return true;
    }
    bool close() override {
        ++closes;
        return true;
    }

    bool open_works = true;
    bool write_works = true;
    int opens = 0;
    int closes = 0;
    std::vector<std::uint8_t> printed;
};

// Each test gets its own directory; it is removed with everything in it afterwards.
class DriveTest : public ::testing::Test {
protected:
    // The drives go first, while the printer and the directory they were built with still exist.
    ~DriveTest() override { systems_.clear(); }

    const std::filesystem::path& root() const { return drive_.path(); }

    // A fresh view of the drive, with C:'s current directory at `working` below the root.
    DosFileSystem& dos(const std::filesystem::path& working = {}) {
        systems_.push_back(std::make_unique<DosFileSystem>(root_, working.empty() ? root_ : root_ / working, printer));
        systems_.back()->set_state_directory(state_directory());
        return *systems_.back();
    }

    void make_file(const std::filesystem::path& relative, std::string_view content = {}) { drive_.write(relative, content); }
    void make_directory(const std::filesystem::path& relative) { std::filesystem::create_directories(root_ / relative); }
    std::string contents(const std::filesystem::path& relative) const {
        return test_support::read_host_file(root_ / relative).value_or("");
    }
    bool exists(const std::filesystem::path& relative) const {
        std::error_code error;
        return std::filesystem::exists(std::filesystem::symlink_status(root_ / relative, error));
    }
    std::vector<std::string> host_names(const std::filesystem::path& relative = {}) const {
        return test_support::names_in(root_ / relative);
    }

    // The user's state directory that the drives are given; it is made when a save needs it.
    std::filesystem::path state_directory() const { return state_.path() / "wup"; }

    FakePrinter printer;

private:
    test_support::TemporaryDrive drive_{"dosfs"};
    test_support::TemporaryDrive state_{"state"};
    // Must stay below `drive_`, since members are initialised in the order of declaration and this
    // one refers to the path of `drive_`.
    const std::filesystem::path& root_ = drive_.path();
    std::vector<std::unique_ptr<DosFileSystem>> systems_;
};

// Every name that find first and find next give for `pattern`.
inline std::vector<std::string> found_names(DosFileSystem& dos, std::string_view pattern, std::uint8_t mask) {
    std::vector<std::string> names;
    // The position in the search is kept by `dos`, so nothing else may search on the same drive
    // during the loop. Any error ends it, so a missing directory gives an empty list just as an
    // unmatched pattern does.
    for (DosReply<FindRecord> found = dos.find_first(pattern, mask); found.ok(); found = dos.find_next()) {
        names.push_back(found.value.name);
    }
    return names;
}

using test_support::bytes_of;

}  // namespace wup::platform::dosfs_testing
