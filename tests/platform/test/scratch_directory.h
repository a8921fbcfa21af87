// A fresh directory under the system's temporary directory, removed with everything in it
// when the test ends: drive C: of a test machine.
#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <string_view>

namespace wup::platform {

class ScratchDirectory {
public:
    explicit ScratchDirectory(std::string_view purpose) {
        std::random_device random;
        path_ = std::filesystem::temp_directory_path() /
                ("wup-" + std::string(purpose) + "-" + std::to_string(random()) + std::to_string(random()));
        std::filesystem::create_directories(path_);
    }
    ~ScratchDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace wup::platform
