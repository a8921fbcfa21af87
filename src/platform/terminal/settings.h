// The settings of the terminal machine, read from the WUP_* environment variables.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace wup::platform {

// Where the jobs printed to "prn" go.
struct PrinterSink {
    enum class Kind { spooler, file, command };
    Kind kind = Kind::spooler;
    std::string target;  // the file's path, or the command for /bin/sh -c
    friend bool operator==(const PrinterSink&, const PrinterSink&) = default;
};

struct Settings {
    std::filesystem::path drive_c = "/";  // WUP_DRIVE_C
    std::uint32_t conventional_kilobytes = 512;  // WUP_CONV_KB
    std::uint16_t ems_pages = 64;  // WUP_EMS_PAGES
    PrinterSink printer;  // WUP_PRINTER: a file, or "|command"
    // $XDG_STATE_HOME/wup, else ~/.local/state/wup; empty when neither is an absolute path.
    std::filesystem::path state_directory;
};

struct SettingsReading {
    Settings settings;
    // One line per value that could not be used, naming the setting and the default taken.
    std::vector<std::string> warnings;
};

// Reads the settings from NAME=value strings. When a name occurs more than once the first
// one counts, as getenv sees it; an empty value counts as unset. The drive's directory is
// taken as written: whether it exists is for the caller to find out.
SettingsReading read_settings(const std::vector<std::string>& environment);

// A value from the environment as a message quotes it: control bytes would act on the
// terminal, and a value of any length must not flood it.
std::string quoted_value(std::string_view value);

}  // namespace wup::platform
