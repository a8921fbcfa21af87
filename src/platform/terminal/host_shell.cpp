#include "platform/terminal/host_shell.h"

#include <algorithm>

namespace wup::platform {

namespace {

constexpr std::string_view default_shell = "/bin/sh";

// Whether the value comes out of COMSPEC as it went in.
bool read_whole(std::string_view value) {
    // Without the cast, bytes from 80h up would count as blanks where char is signed. Exactly 80
    // bytes still pass.
    return value.size() <= comspec_path_bytes &&
           std::ranges::none_of(value, [](char c) { return static_cast<unsigned char>(c) <= 0x20; });
}

}  // namespace

HostShell host_shell(std::string_view shell, const std::function<std::string(const std::filesystem::path&)>& dos_name) {
    const std::filesystem::path program(shell.empty() ? default_shell : shell);
    std::string name = dos_name(program);
    if (read_whole(name)) return {std::move(name), {}};
    return {std::string(shell_stand_in), program};
}

}  // namespace wup::platform
