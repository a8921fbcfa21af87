// Files and directories put on a test's drive C, as a user would have left them there.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace wup::test_support {

inline void write_host_file(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(file.good()) << path;
}

// A file of `size` bytes of text.
inline void write_host_file_of_size(const std::filesystem::path& path, std::size_t size) {
    write_host_file(path, std::string(size, 'x'));
}

}  // namespace wup::test_support
