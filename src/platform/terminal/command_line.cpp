#include "platform/terminal/command_line.h"

#include <algorithm>
#include <system_error>

namespace wup::platform {

std::array<std::uint8_t, 128> build_command_tail(const std::vector<std::string>& arguments,
                                                 const ArgumentTranslation& translate) {
    std::string text;
    for (const std::string& argument : arguments) {
        text += ' ';
        if (argument == "--help" || argument == "-h") {
            text += "/?";
        } else if (const auto dos_name = translate ? translate(argument) : std::nullopt) {
            text += *dos_name;
        } else {
            text += argument;
        }
        if (text.size() >= command_tail_capacity) break;
    }
    const std::size_t length = std::min(text.size(), command_tail_capacity);

    std::array<std::uint8_t, 128> tail{};
    tail[0] = static_cast<std::uint8_t>(length);
    std::copy_n(text.begin(), length, tail.begin() + 1);
    tail[1 + length] = '\r';
    return tail;
}

std::optional<std::string> dos_name_of_argument(const std::string& argument,
                                                const std::filesystem::path& working_directory,
                                                const DosFileSystem& dos) {
    // An empty word would name the working directory itself.
    if (argument.empty()) return std::nullopt;
    const std::filesystem::path given(argument);
    const std::filesystem::path host = given.is_absolute() ? given : working_directory / given;
    std::error_code error;
    if (!std::filesystem::exists(host, error)) return std::nullopt;
    return dos.dos_name(host);
}

}  // namespace wup::platform
