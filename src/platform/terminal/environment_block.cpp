/*
 * Converts between a list of environment strings and one flat block of bytes, where the builder
 * counts what fails to fit and the reader stops at the first empty string.
 */
#include "platform/terminal/environment_block.h"

#include <string_view>

namespace wup::platform {

namespace {

bool is_variable(std::string_view entry) {
    const std::size_t equals = entry.find('=');
    // An embedded NUL would split the entry in two when the block is read back, so such an entry
    // is refused too.
    return equals != std::string_view::npos && equals > 0 && entry.find('\0') == std::string_view::npos;
}

bool names(std::string_view entry, std::string_view name) {
    // The '=' must follow the name directly, so PATH does not match PATHEXT=x; the size check
    // keeps that index in range.
    return entry.size() > name.size() && entry.substr(0, name.size()) == name && entry[name.size()] == '=';
}

}  // namespace

EnvironmentBlock build_environment_block(const std::vector<std::string>& host,
                                         const std::vector<EnvironmentDefault>& defaults) {
    std::vector<std::string> entries;
    for (const EnvironmentDefault& variable : defaults) {
        bool present = false;
        for (const std::string& entry : host) present = present || names(entry, variable.name);
        if (!present) entries.push_back(variable.name + "=" + variable.value);
    }
    for (const std::string& entry : host) entries.push_back(entry);

    EnvironmentBlock block;
    // The empty string that ends the block needs its one byte.
    std::size_t room = environment_block_capacity - 1;
    for (const std::string& entry : entries) {
        if (!is_variable(entry)) continue;
        // The 1 is the entry's own NUL: with 10 bytes of room, a 9-character entry fits exactly
        // and leaves 0.
        if (entry.size() + 1 > room) {
            ++block.left_out;
            continue;
        }
        block.bytes.insert(block.bytes.end(), entry.begin(), entry.end());
        block.bytes.push_back(0);
        room -= entry.size() + 1;
    }
    block.bytes.push_back(0);
    return block;
}

std::vector<std::string> environment_entries(const std::vector<std::uint8_t>& block) {
    std::vector<std::string> entries;
    std::string entry;
    for (const std::uint8_t byte : block) {
        if (byte != 0) {
            entry += static_cast<char>(byte);
        } else if (entry.empty()) {
            break;
        } else {
            entries.push_back(std::move(entry));
            entry.clear();
        }
    }
    // Text whose NUL never came before the bytes ran out is dropped.
    return entries;
}

}  // namespace wup::platform
