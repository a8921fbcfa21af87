/*
 * Turns NAME=value strings into the machine's settings, starting from the defaults in Settings and
 * overwriting a field only when its variable holds a usable value. Lookups go through value_of and
 * numbers through decimal; a number or printer command that is refused leaves the default in place
 * and adds a line built by warning. The variables are read independently, except that HOME matters
 * only when XDG_STATE_HOME gives no absolute path.
 */
#include "platform/terminal/settings.h"

#include <charconv>
#include <optional>
#include <string_view>

#include "platform/ems/expanded_memory.h"
#include "platform/memory/conventional_memory.h"

namespace wup::platform {

namespace {

std::optional<std::string_view> value_of(const std::vector<std::string>& environment, std::string_view name) {
    for (const std::string& entry : environment) {
        const std::string_view text(entry);
        // The size test comes first so that text[name.size()] exists. The '=' test keeps a longer
        // name from matching: "HOMEDIR=/x" is no value for HOME.
        if (text.size() > name.size() && text.substr(0, name.size()) == name && text[name.size()] == '=') {
            // The view points into the caller's string, so it must not outlive the environment;
            // read_settings copies what it keeps.
            return text.substr(name.size() + 1);
        }
    }
    return std::nullopt;
}

// Plain decimal digits only: a sign, blanks or a unit make the value unusable rather than
// half-read, so that "64k" is not quietly taken for 64.
std::optional<std::uint32_t> decimal(std::string_view text, std::uint32_t max) {
    if (text.empty()) return std::nullopt;
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // For "64k" the parse succeeds but stops at the k, so the end test refuses it; a number too
    // large for 32 bits is refused through error.
    if (error != std::errc{} || end != text.data() + text.size() || value > max) return std::nullopt;
    return value;
}

}  // namespace

std::string quoted_value(std::string_view value) {
    constexpr std::size_t longest = 64;
    std::string text;
    for (const char byte : value.substr(0, longest)) {
        const auto code = static_cast<unsigned char>(byte);
        // Compared as unsigned, bytes from 0x80 up, as in UTF-8 text, pass unchanged; as a signed
        // char they would be negative and count as control bytes.
        text += code < 0x20 || code == 0x7F ? '?' : byte;
    }
    if (value.size() > longest) text += "...";
    return text;
}

namespace {

std::string warning(std::string_view name, std::string_view value, std::string_view expected,
                    std::string_view default_text) {
    std::string line = "wup: ";
    line.append(name).append("=\"").append(quoted_value(value)).append("\" is not ").append(expected);
    line.append("; using ").append(default_text);
    return line;
}

}  // namespace

SettingsReading read_settings(const std::vector<std::string>& environment) {
    SettingsReading reading;
    Settings& settings = reading.settings;

    if (const auto value = value_of(environment, "WUP_DRIVE_C"); value && !value->empty()) {
        settings.drive_c = std::filesystem::path(*value);
    }

    if (const auto value = value_of(environment, "WUP_CONV_KB"); value && !value->empty()) {
        if (const auto kilobytes = decimal(*value, ConventionalMemory::max_kilobytes)) {
            settings.conventional_kilobytes = *kilobytes;
        } else {
            // The field still holds its default here, so the message quotes it: "64k" is reported
            // as refused, "using 512".
            reading.warnings.push_back(warning(
                "WUP_CONV_KB", *value,
                "a number of kilobytes from 0 to " + std::to_string(ConventionalMemory::max_kilobytes),
                std::to_string(settings.conventional_kilobytes)));
        }
    }

    if (const auto value = value_of(environment, "WUP_EMS_PAGES"); value && !value->empty()) {
        if (const auto pages = decimal(*value, ExpandedMemory::max_pages)) {
            settings.ems_pages = static_cast<std::uint16_t>(*pages);
        } else {
            reading.warnings.push_back(warning(
                "WUP_EMS_PAGES", *value,
                "a number of pages from 0 to " + std::to_string(ExpandedMemory::max_pages),
                std::to_string(settings.ems_pages)));
        }
    }

    // A relative path is passed over without a warning, and HOME is tried next.
    if (const auto value = value_of(environment, "XDG_STATE_HOME"); value && value->starts_with('/')) {
        settings.state_directory = std::filesystem::path(*value) / "wup";
    } else if (const auto home = value_of(environment, "HOME"); home && home->starts_with('/')) {
        settings.state_directory = std::filesystem::path(*home) / ".local" / "state" / "wup";
    }

    if (const auto value = value_of(environment, "WUP_PRINTER"); value && !value->empty()) {
        if (value->front() == '|') {
            const std::string_view command = value->substr(1);
            // A bare "|" or one followed only by blanks names no command, so the printer stays the
            // spooler.
            if (command.find_first_not_of(" \t") == std::string_view::npos) {
                reading.warnings.push_back(
                    warning("WUP_PRINTER", *value, "a file or |command", "the print spooler (lp -o raw)"));
            } else {
                settings.printer = {PrinterSink::Kind::command, std::string(command)};
            }
        } else {
            settings.printer = {PrinterSink::Kind::file, std::string(*value)};
        }
    }

    return reading;
}

}  // namespace wup::platform
