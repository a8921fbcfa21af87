// Emergency copies: when the session ends in a way the user did not choose (the terminal
// went away, the program was told to stop, or it crashed), each document with unsaved
// changes goes to a file of its own beside its file. A copy never replaces or follows
// anything that exists, and only its owner may read it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace wup::platform {

class DosFileSystem;

// One document's copy as the editor hands it over: the DOS name of its file (empty for a
// document that has no file of its own yet), the host file the document remembers (empty
// when none) and the bytes to write.
struct EmergencyCopy {
    std::string dos_name;
    std::vector<std::uint8_t> bytes;
    std::filesystem::path host_file;
    friend bool operator==(const EmergencyCopy&, const EmergencyCopy&) = default;
};

// How a document's text as the store holds it becomes its file's bytes: `encode` writes them
// into `file`, which has room for file_room(held.size()) bytes, and returns how many it wrote.
// It allocates nothing and touches nothing but its arguments, so that a signal handler may
// call it; `form` says which file form it writes.
struct FileEncoding {
    using Encode = std::size_t (*)(std::span<const std::uint8_t> held, std::uint8_t form, std::span<std::uint8_t> file);
    Encode encode = nullptr;
    std::uint8_t form = 0;
};

// The most bytes a file form takes for `held` bytes of text: three for each held character
// (UTF-8), a byte-order mark and the end of the file.
constexpr std::size_t file_room(std::size_t held) { return 3 * held + 8; }

// A document with unsaved changes as the editor shows it to the machine: its names as for
// EmergencyCopy (the host file's as the system spells it), its text as the store holds it
// (all valid only during the call it is shown in) and how that text is written to its file.
struct HeldDocument {
    std::string_view dos_name;
    std::string_view host_file;
    std::span<const std::uint8_t> held;
    FileEncoding encoding;
};

// The copy F1 would write for `document`.
EmergencyCopy copy_of(const HeldDocument& document);

// Where a copy may go, best first: NAME.save beside the document's host file (the one it
// remembers, else the one its DOS name names), then WUP.save in `working_directory` (the
// only place for a document without a file).
std::vector<std::filesystem::path> emergency_copy_places(const DosFileSystem& dos,
                                                         const std::filesystem::path& working_directory,
                                                         const EmergencyCopy& copy);
std::vector<std::filesystem::path> emergency_copy_places(const DosFileSystem& dos,
                                                         const std::filesystem::path& working_directory,
                                                         std::string_view dos_name,
                                                         const std::filesystem::path& host_file);

// NAME.save for the host file NAME: where its copy goes first.
std::filesystem::path first_copy_place(const std::filesystem::path& host_file);

// `host_file` as an absolute path with its links resolved as far as it exists, or as it is
// when that fails: the one name of a file that copies of it are found under.
std::filesystem::path resolved_host_path(const std::filesystem::path& host_file);

// The place in the user's state directory for a copy of `host_file` (resolved_host_path) when the file's own directory takes none: the file's name, a number
// made from its whole path, then ".save", so that each file has a place of its own there.
std::filesystem::path state_copy_place(const std::filesystem::path& state_directory,
                                       const std::filesystem::path& host_file);

// How the new file of a save beside `host_file` is named until it takes the old file's
// place: the prefix, the program's process ID and a number, then the suffix.
std::string unfinished_save_prefix(const std::filesystem::path& host_file);
constexpr std::string_view unfinished_save_suffix = ".tmp";

// What a start on `host_file` tells the user of: the newest copy of it that this user owns
// (NAME.save, NAME.save.1 ... beside the file, or its place in `state_directory`), then the
// newest unfinished save of it left beside it. Files of other users are never named: anyone
// who may write the directory could have put them there.
std::vector<std::filesystem::path> copies_left_of(const std::filesystem::path& host_file,
                                                  const std::filesystem::path& state_directory);

// A place's name, NUL-terminated, in a buffer with room for the number that makes it free
// (".1" to ".999"), made beforehand so that a signal handler can use it.
class CopyName {
public:
    static constexpr unsigned last_number = 999;

    explicit CopyName(const std::filesystem::path& place);
    const char* c_str() const { return text_.data(); }
    // Puts ".number" after the place's name; 0 takes the number away.
    void number(unsigned number);

private:
    std::vector<char> text_;
    std::size_t base_length_;
};

// Creates `name`'s place, or the first of place.1, place.2 ... that is free, exclusively
// with mode 0600, writes `bytes` and flushes them to disk. Afterwards `name` holds the file
// written. Returns false when nothing could be created there or the write failed (a file
// half written is removed again). Makes only async-signal-safe calls.
bool write_exclusive_copy(CopyName& name, std::span<const std::uint8_t> bytes);

// What the user is told of a copy, one line each on standard error:
//   wup: <cause>; the unsaved changes to NOTES.TXT are saved in /home/u/notes.txt.save
//   wup: <cause>; the unsaved changes to the new document could not be saved
//   wup: <cause>; there were no unsaved changes
namespace copy_report {
constexpr std::string_view start = "wup: ";
constexpr std::string_view changes_to = "; the unsaved changes to ";
constexpr std::string_view saved_in = " are saved in ";
constexpr std::string_view not_saved = " could not be saved";
constexpr std::string_view nothing_unsaved = "; there were no unsaved changes";
constexpr std::string_view new_document = "the new document";
}  // namespace copy_report

// What a copy holds, for its line: its DOS name, or "the new document".
std::string_view copy_subject(const EmergencyCopy& copy);
// The line for `copy`, saved in `written` or (empty) not saved at all.
std::string copy_report_line(std::string_view cause, const EmergencyCopy& copy, const std::filesystem::path& written);
// The line for an end with nothing to save.
std::string nothing_unsaved_line(std::string_view cause);

// Writes `text` to `fd` in full, retrying interrupted writes; async-signal-safe.
void write_fully(int fd, std::string_view text);

// Why the session ended, in words for the user: "the terminal hung up (SIGHUP)". Signal 0:
// standard input ended. The text is a literal, so a signal handler may use it.
std::string_view session_end_cause(int signal);

}  // namespace wup::platform
