/*
 * Converts a text file between its own encoding and the one-byte characters a document holds.
 * Loading strips the mark, decodes the rest and maps each character to a byte; a single failure on
 * the way makes the whole file fall back to its raw bytes. Saving reverses this from the character
 * set chosen at loading, so the two must be kept together.
 */
#include "document/character_set.h"

#include <algorithm>
#include <optional>
#include <string>

#include "platform/codepage437.h"
#include "platform/text_bytes.h"

namespace wup {

namespace {

constexpr char32_t first_beyond_ascii = 0x80;

// The code page byte that holds `character`, when one does.
std::optional<std::uint8_t> held_byte(char32_t character) {
    if (character < first_beyond_ascii) return static_cast<std::uint8_t>(character);
    const std::optional<std::uint8_t> byte = platform::unicode_to_cp437(character);
    if (!byte || *byte < first_beyond_ascii) return std::nullopt;
    return byte;
}

bool begins_with_mark(std::span<const std::uint8_t> file) {
    // The size test comes first because taking three bytes of a shorter span is undefined.
    return file.size() >= utf8_mark.size() && std::ranges::equal(file.first(utf8_mark.size()), utf8_mark);
}

}  // namespace

HeldCharacters held_characters(std::span<const std::uint8_t> file) {
    const bool marked = begins_with_mark(file);
    const std::span<const std::uint8_t> text = marked ? file.subspan(utf8_mark.size()) : file;
    const std::optional<std::u32string> decoded = platform::utf8_decode(platform::as_text(text));
    // Copies `file`, not `text`, so a mark stays among the held bytes; saving as bytes adds none.
    const auto as_bytes = [&] { return HeldCharacters{CharacterSet::bytes, {file.begin(), file.end()}}; };
    if (!decoded) return as_bytes();
    HeldCharacters held{marked ? CharacterSet::utf8_marked : CharacterSet::utf8, {}};
    held.bytes.reserve(decoded->size());
    for (const char32_t character : *decoded) {
        const std::optional<std::uint8_t> byte = held_byte(character);
        if (!byte) return as_bytes();
        held.bytes.push_back(*byte);
    }
    return held;
}

std::vector<std::uint8_t> file_characters(std::span<const std::uint8_t> text, CharacterSet characters) {
    if (characters == CharacterSet::code_page || characters == CharacterSet::bytes) return {text.begin(), text.end()};
    std::vector<std::uint8_t> bytes;
    // Only a starting size: a byte from 80h up becomes two or three, and the vector grows.
    bytes.reserve(text.size() + utf8_mark.size());
    if (characters == CharacterSet::utf8_marked) bytes.assign(utf8_mark.begin(), utf8_mark.end());
    for (const std::uint8_t byte : text) {
        if (byte < first_beyond_ascii) {
            bytes.push_back(byte);
            continue;
        }
        // For example, 82h is U+00E9 and is written as C3 A9.
        const std::string encoded = platform::utf8_encode(platform::cp437_to_unicode(byte));
        bytes.insert(bytes.end(), encoded.begin(), encoded.end());
    }
    return bytes;
}

}  // namespace wup
