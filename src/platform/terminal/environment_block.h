// The DOS environment block: NAME=value strings, each ended by NUL, then an empty string.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace wup::platform {

// DOS keeps an environment in at most 32 KB.
constexpr std::size_t environment_block_capacity = 32768;

struct EnvironmentBlock {
    std::vector<std::uint8_t> bytes;
    std::size_t left_out = 0;  // entries that did not fit
};

// A variable the machine supplies when the host's environment does not name it.
struct EnvironmentDefault {
    std::string name;
    std::string value;
};

// The host's NAME=value entries in their order, after the defaults the host lacks. The
// defaults come first so that the variables the program looks for always fit. Entries
// without '=' or with an empty name are not variables and are skipped. An entry that no
// longer fits into environment_block_capacity bytes is left out; smaller ones after it
// still go in.
EnvironmentBlock build_environment_block(const std::vector<std::string>& host,
                                         const std::vector<EnvironmentDefault>& defaults);

// The block's entries as NAME=value strings again, for a child program's environment.
std::vector<std::string> environment_entries(const std::vector<std::uint8_t>& block);

}  // namespace wup::platform
