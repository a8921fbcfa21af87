// Host files as a test writes them before an operation and reads them after it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wup::test_support {

// A host file holding `bytes`, with its directories made as needed.
inline void write_host_file(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(file.good()) << path;
}

// A host file of `size` bytes of text.
inline void write_host_file_of_size(const std::filesystem::path& path, std::size_t size) {
    write_host_file(path, std::string(size, 'x'));
}

// Every byte of a host file; nothing when it cannot be opened.
inline std::optional<std::string> read_host_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The names a host directory holds, sorted; not those below its subdirectories.
inline std::vector<std::string> names_in(const std::filesystem::path& directory) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) names.push_back(entry.path().filename());
    std::ranges::sort(names);
    return names;
}

}  // namespace wup::test_support
