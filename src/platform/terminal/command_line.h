// The DOS command tail of the program segment prefix, built from the host's command line.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/dosfs/dos_file_system.h"

namespace wup::platform {

// The most text a command tail holds: the length byte and the closing CR take the rest of
// the 128 bytes at offset 80h.
constexpr std::size_t command_tail_capacity = 126;

// The DOS name to pass instead of a command-line word, or nothing to pass the word as it is.
using ArgumentTranslation = std::function<std::optional<std::string>(const std::string& argument)>;

// Length byte, text, CR: a blank and then the words joined by single blanks, cut after
// command_tail_capacity bytes. No words give an empty tail. "--help" and "-h" become "/?";
// every other word is looked up with `translate`.
std::array<std::uint8_t, 128> build_command_tail(const std::vector<std::string>& arguments,
                                                 const ArgumentTranslation& translate);

// The editor keeps a file name of at most this many bytes.
constexpr std::size_t longest_file_name = 50;

// A command-line word names an existing file whose every DOS form is longer than the editor
// keeps.
struct PathTooLong : std::runtime_error {
    explicit PathTooLong(const std::string& argument) : std::runtime_error("the path is too long: " + argument) {}
};

// A command-line word would have the editor open a file other than the one the user named:
// the file lies outside drive C:, or the word is a relative name that cannot be looked up
// where the user is, since the working directory lies outside drive C:.
struct NotOnDrive : std::runtime_error {
    NotOnDrive(const std::string& what_is_off, const std::filesystem::path& root, const std::string& argument)
        : std::runtime_error(what_is_off + " not on drive C: (WUP_DRIVE_C=" + root.string() + "): " + argument) {}
};

// The shortest DOS name of the host file or directory that `argument` names (relative to
// `working_directory`), when it exists and lies on drive C:: relative to C:'s current
// directory, through ".." where that is shorter, or from the root. A symbolic link keeps its
// own name. Throws PathTooLong when even the shortest is longer than longest_file_name, and
// NotOnDrive for an existing file outside drive C:, or for a relative name that names nothing
// while the working directory lies outside drive C: (C:'s current directory is then its root,
// where a file of that name would be taken instead). Other words (options, DOS paths, names of
// files that do not exist) have no DOS name and are passed as they are.
std::optional<std::string> dos_name_of_argument(const std::string& argument,
                                                const std::filesystem::path& working_directory,
                                                const DosFileSystem& dos);

}  // namespace wup::platform
