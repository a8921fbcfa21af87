#include "platform/terminal/command_line.h"

#include <algorithm>
#include <string_view>
#include <system_error>

#include "platform/control_characters.h"
#include "platform/dosfs/dos_names.h"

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
    tail[1 + length] = carriage_return;
    return tail;
}

namespace {

std::vector<std::string> components_of(std::string_view dos_name) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : dos_name) {
        if (c == '\\') {
            if (!part.empty()) parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) parts.push_back(part);
    return parts;
}

// `from_root` (\A\B\FILE) written relative to C:'s current directory through "..", when the
// current directory's parent has a DOS name; nothing otherwise.
std::optional<std::string> through_parents(const std::string& from_root, const std::filesystem::path& current,
                                           const DosFileSystem& dos) {
    const std::optional<std::string> parent = dos.dos_name(current.parent_path());
    if (!parent || current.parent_path() == current) return std::nullopt;
    // The parent lies outside the current directory, so its name is written from the root.
    const std::vector<std::string> above = components_of(*parent);
    const std::vector<std::string> target = components_of(from_root);
    std::size_t shared = 0;
    while (shared < above.size() && shared < target.size() && above[shared] == target[shared]) ++shared;
    // One ".." leaves the current directory, one more each folder of its parent's name not shared.
    std::vector<std::string> steps(above.size() + 1 - shared, "..");
    steps.insert(steps.end(), target.begin() + static_cast<std::ptrdiff_t>(shared), target.end());
    std::string relative;
    for (const std::string& step : steps) relative += (relative.empty() ? "" : "\\") + step;
    return relative;
}

// A word written as a DOS path: from a drive (C:...) or from the root (\...).
bool dos_path_form(std::string_view word) { return dosfs::starts_with_drive(word) || word.starts_with('\\'); }

}  // namespace

std::optional<std::string> dos_name_of_argument(const std::string& argument,
                                                const std::filesystem::path& working_directory,
                                                const DosFileSystem& dos) {
    // An empty word would name the working directory itself.
    if (argument.empty()) return std::nullopt;
    const std::filesystem::path given(argument);
    const std::filesystem::path host = given.is_absolute() ? given : working_directory / given;
    std::error_code error;
    if (!std::filesystem::exists(host, error)) {
        if (!given.is_absolute() && !dos_path_form(argument) && !dos.on_drive(working_directory)) {
            throw NotOnDrive("the working directory is", dos.root(), argument);
        }
        return std::nullopt;
    }
    std::optional<std::string> name = dos.dos_name(host);
    if (!name) {
        if (!dos.on_drive(host)) throw NotOnDrive("the file is", dos.root(), argument);
        return std::nullopt;
    }
    if (name->starts_with('\\')) {
        const std::optional<std::string> relative = through_parents(*name, working_directory, dos);
        if (relative && relative->size() < name->size()) name = relative;
    }
    if (name->size() > longest_file_name) throw PathTooLong(argument);
    return name;
}

}  // namespace wup::platform
