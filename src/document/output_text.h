// How much of a document goes out to a file or to the printer. Both leave out the blanks,
// empty lines and control bytes at its end; a file also stops at the first end-of-file byte.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "document/line_ends.h"
#include "document/window_record.h"
#include "platform/emergency_copy.h"

namespace wup {

namespace platform {
class Machine;
}

// Ends every saved file: CR LF, then the end-of-file byte.
constexpr std::array<std::uint8_t, 3> file_end{carriage_return, line_feed, end_of_file};
// Ends every print job: a form feed, then ESC E, which resets a PCL printer.
constexpr std::array<std::uint8_t, 3> printer_end{0x0C, 0x1B, 0x45};

// The document of `record` as far as its byte count reaches (never past its store).
std::span<const std::uint8_t> document_bytes(platform::Machine& machine, const WindowRecord& record);

// The bytes before the first 1Ah, less the bytes below 21h at their end.
std::span<const std::uint8_t> text_to_save(std::span<const std::uint8_t> document);
// What a save writes for `document`: text_to_save, then CR LF 1Ah; for a Linux text file the
// whole text, less the bytes below 21h at its end, with LF line ends and a closing LF (none
// when no text is left), without the end-of-file mark, in the file's own characters.
std::vector<std::uint8_t> file_to_save(std::span<const std::uint8_t> document, LineEnds ends,
                                       CharacterSet characters);
// The same bytes as file_to_save, written into `file` (room for platform::file_room of the
// document's size); returns how many. Allocates nothing: a signal handler may call it.
std::size_t write_file_form(std::span<const std::uint8_t> document, LineEnds ends, CharacterSet characters,
                            std::span<std::uint8_t> file);
// write_file_form for a document held with `ends` and `characters`, as the machine is handed it.
platform::FileEncoding file_encoding(LineEnds ends, CharacterSet characters);
// Everything up to and including the last byte of 21h or above; empty when there is none.
std::span<const std::uint8_t> text_to_print(std::span<const std::uint8_t> document);

}  // namespace wup
