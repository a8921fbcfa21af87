// A fresh directory under the system's temporary directory (drive C: of a test machine, or
// any place a test needs), removed with everything in it when the test ends, also when the
// test made parts of it unreadable.
#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <string_view>

#include "support/host_files.h"

namespace wup::test_support {

class TemporaryDrive {
public:
    explicit TemporaryDrive(std::string_view purpose = "drive") {
        std::random_device random;
        do {
            path_ = std::filesystem::temp_directory_path() /
                    ("wup-" + std::string(purpose) + "-" + std::to_string(random()) + "-" + std::to_string(random()));
        } while (!std::filesystem::create_directory(path_));
        path_ = std::filesystem::canonical(path_);
    }
    ~TemporaryDrive() {
        std::error_code ignored;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                     ignored);
        for (auto entry = std::filesystem::recursive_directory_iterator(
                 path_, std::filesystem::directory_options::skip_permission_denied, ignored);
             entry != std::filesystem::recursive_directory_iterator(); entry.increment(ignored)) {
            if (entry->is_directory(ignored) && !entry->is_symlink(ignored)) {
                std::filesystem::permissions(entry->path(), std::filesystem::perms::owner_all,
                                             std::filesystem::perm_options::add, ignored);
            }
        }
        std::filesystem::remove_all(path_, ignored);
    }
    TemporaryDrive(const TemporaryDrive&) = delete;
    TemporaryDrive& operator=(const TemporaryDrive&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // Writes a host file below the directory, making its directories as needed.
    void write(const std::filesystem::path& name, std::string_view bytes) const { write_host_file(path_ / name, bytes); }
    bool holds(const std::filesystem::path& name) const { return std::filesystem::exists(path_ / name); }

private:
    std::filesystem::path path_;
};

}  // namespace wup::test_support
