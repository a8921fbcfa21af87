// The characters of a Linux text file: UTF-8 whose characters code page 437 all has is held
// one code page byte a character, and turned back into the same UTF-8 when it is saved.
// Every other text is held as its bytes.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "document/window_record.h"

namespace wup {

// The byte-order mark a UTF-8 text may begin with; it is kept aside, not held.
constexpr std::array<std::uint8_t, 3> utf8_mark{0xEF, 0xBB, 0xBF};

// The longest UTF-8 file that can still fit a document: every held character is at most three
// bytes of UTF-8, and the mark adds three.
constexpr std::size_t max_utf8_file_bytes = 3 * max_file_bytes + utf8_mark.size();

struct HeldCharacters {
    CharacterSet characters = CharacterSet::bytes;
    std::vector<std::uint8_t> bytes;  // one a character for UTF-8, the file's own otherwise
};

// How the Linux text file `file` is held. ASCII stays as it is; a character beyond ASCII
// counts as one code page 437 has only when one of the bytes 80h to FFh shows it, since the
// bytes below 80h go back to the file as themselves (a file holding the glyph of 01h, a
// smiling face, is held as its bytes).
HeldCharacters held_characters(std::span<const std::uint8_t> file);

// `text` as held in `characters` written in the file's own characters again.
std::vector<std::uint8_t> file_characters(std::span<const std::uint8_t> text, CharacterSet characters);

// Whether a character byte typed at the keyboard may go into a document held in `characters`:
// a document held as its bytes takes ASCII alone.
constexpr bool takes_typed(CharacterSet characters, std::uint8_t character) {
    return characters != CharacterSet::bytes || character < 0x80;
}

}  // namespace wup
