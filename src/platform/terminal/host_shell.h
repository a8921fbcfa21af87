// The command interpreter the machine offers in COMSPEC when the host's environment names
// none: the program that SHELL names (else /bin/sh), under its DOS name. SHELL names a
// program, not a command line, but COMSPEC is read only up to its first blank and for at
// most comspec_path_bytes: a name that would not come through whole is offered under a
// stand-in, which the machine runs as the program itself.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace wup::platform {

// As long as the shell path the editor copies out of COMSPEC.
constexpr std::size_t comspec_path_bytes = 80;
// What COMSPEC holds when the shell's own name would be cut short.
constexpr std::string_view shell_stand_in = "$SHELL";

struct HostShell {
    std::string comspec;            // the value for COMSPEC
    std::filesystem::path program;  // what the stand-in runs; empty when COMSPEC names the program itself
};

// `shell`: the value of SHELL, empty when unset. `dos_name`: the name the program sees for
// a host path.
HostShell host_shell(std::string_view shell, const std::function<std::string(const std::filesystem::path&)>& dos_name);

}  // namespace wup::platform
