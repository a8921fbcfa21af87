// A document as the editor holds it: its line index entries and its window record.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/dosfs/dos_file_system.h"

namespace wup {

struct LineEntry {
    std::uint16_t offset = 0;
    std::uint16_t length = 0;  // bytes of the line, its terminator included
    friend bool operator==(const LineEntry&, const LineEntry&) = default;
};

// A document store has room for this many bytes; the edit size limit keeps the text below it.
constexpr std::size_t document_store_bytes = 65536;
constexpr std::size_t max_file_bytes = 64000;
// A file may be longer by the end mark a save writes after the text: CR, LF, 1Ah.
constexpr std::size_t max_loaded_bytes = max_file_bytes + 3;
// Every line takes at least one byte, so this many entries hold every line a store can have.
constexpr std::size_t line_index_entries = document_store_bytes + 1;
constexpr std::size_t file_name_bytes = 50;

// How the file's lines end. A Linux text file (LF bytes and no CR) is held with CR LF like any
// other and gets its LF line ends back when it is saved.
enum class LineEnds : std::uint8_t { cr_lf, lf };

// How the file's characters are held. A DOS text and a new document are code page 437 as they
// stand. A Linux text in UTF-8 all of whose characters code page 437 has is held one byte a
// character and written back in UTF-8, with the byte-order mark it began with (`utf8_marked`).
// Any other Linux text is held as its bytes, and takes no typed character beyond ASCII: it
// would be a byte of another character set in its file.
enum class CharacterSet : std::uint8_t { code_page, utf8, utf8_marked, bytes };

struct WindowRecord {
    std::array<std::uint8_t, file_name_bytes> file_name{};
    std::uint16_t scroll_column = 0;
    std::uint16_t top_line = 0;
    std::uint32_t byte_count = 0;
    std::uint16_t current_line = 0;
    std::uint16_t line_count = 0;
    std::uint16_t name_length = 0;
    std::uint8_t cursor_row = 0;
    std::uint8_t cursor_column = 0;
    std::uint16_t text_segment = 0;  // the document store: segment:0000
    LineEntry* index = nullptr;      // the line index
    // The host file the document was loaded from or last saved to; empty for a new one.
    platform::HostFile host_file;
    // The text changed since it was loaded or saved. Each document keeps its own, so that
    // saving one never hides the unsaved changes of the other.
    bool modified = false;
    LineEnds line_ends = LineEnds::cr_lf;
    CharacterSet characters = CharacterSet::code_page;
};

// The document's name as a DOS path, drive and directory as they were typed or found: the
// first name-length bytes of the name field, and never more than the field holds.
std::string_view dos_path_of(const WindowRecord& record);

// Gives the record the name `name`: the name field cleared, then as much of the name as it
// holds, and the name length.
void give_name(WindowRecord& record, std::span<const std::uint8_t> name);

}  // namespace wup
