// Linux text files: lines ended by LF alone. In memory every line ends in CR LF, so a Linux
// text file is held with each LF turned into CR LF.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "document/window_record.h"
#include "platform/control_characters.h"

namespace wup {

// In memory every line of the text ends in CR LF; a DOS file's text may end at 1Ah.
using platform::carriage_return;
using platform::end_of_file;
using platform::line_feed;

// LF bytes and no CR: a Linux text file; so is a file with no line end at all (an empty file,
// or a token or a version file), unless it ends in the end mark 1Ah, which DOS programs
// write. Anything else (CR LF, lone CRs) is a DOS text, held as it is.
LineEnds line_ends_of(std::span<const std::uint8_t> file);

// The bytes `file` takes in memory.
std::size_t held_size(std::span<const std::uint8_t> file, LineEnds ends);

// Copies `file` into `store` as it is held, cut at the store's end; the bytes written.
std::size_t hold_file(std::span<const std::uint8_t> file, LineEnds ends, std::span<std::uint8_t> store);

// The text as the file holds it again: every CR LF as LF for a Linux text file.
std::vector<std::uint8_t> file_form(std::span<const std::uint8_t> text, LineEnds ends);

}  // namespace wup
