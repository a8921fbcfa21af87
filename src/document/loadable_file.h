// Which files a document can hold: at most 64000 bytes of text, not counting the end mark
// (or, in a Linux text, the closing line end) that a save writes after the text, so that
// every file the editor saves loads again.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "document/window_record.h"
#include "platform/dosfs/dos_file_system.h"

namespace wup {

// Whether a file of `size` bytes whose last bytes are `tail` (up to three of them) fits a
// document: 64000 bytes or fewer once an end mark at its very end (1Ah, with the CR LF
// before it) is left out.
bool fits_document(std::uint32_t size, std::span<const std::uint8_t> tail);

enum class FileCheck { loadable, too_large, unreadable };

struct LoadableFile {
    FileCheck check = FileCheck::unreadable;
    LineEnds line_ends = LineEnds::cr_lf;
    CharacterSet characters = CharacterSet::code_page;
    std::uint32_t held_bytes = 0;  // what the document holds of it once loaded
    // The file's characters as the check read them, one byte each, for the load to hold with
    // its line ends: a loaded file is read only once.
    std::vector<std::uint8_t> bytes{};
    // The host file it is, told just before it was read.
    platform::HostFile host_file{};
};

// Opens and reads the file `size` bytes long that `name` names, as loading it would, and
// tells whether it can be loaded: a Linux text file is counted as it will be held, one byte a
// character and with CR LF line ends, so a UTF-8 file of more than 64000 bytes may fit. A
// directory, a name with wildcards, a file that is not there any more or that may not be read
// is unreadable.
LoadableFile check_loadable(platform::DosFileSystem& dos, std::string_view name, std::uint32_t size);

}  // namespace wup
