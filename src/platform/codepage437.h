// Code page 437, the PC's character set, and its Unicode glyphs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace wup::platform {

// The standard glyph of a code page 437 byte; 00h gives a blank (U+0020), and the bytes
// below 20h give their PC glyphs (01h is a smiling face, 11h a left-pointing triangle).
char32_t cp437_to_unicode(std::uint8_t byte);
// The code page 437 byte that shows `glyph`, if there is one. U+0000 to U+007F map to the
// same byte, so that control characters typed at a terminal keep their codes.
std::optional<std::uint8_t> unicode_to_cp437(char32_t glyph);
// The nearest printable ASCII character for a byte, for terminals that show neither
// Unicode nor line drawing ('+', '-', '|' for frames, '#' for blocks, '?' where nothing fits).
char cp437_to_ascii(std::uint8_t byte);

// Console text (banner, messages) as UTF-8; CR, LF, TAB, BEL and BS stay control characters.
std::string cp437_to_utf8(std::span<const std::uint8_t> bytes);
std::string utf8_encode(char32_t glyph);
// The same bytes written into `out`, which has room for them (four at most, three for a
// glyph of code page 437); returns how many. Allocates nothing: a signal handler may call it.
std::size_t utf8_encode_into(char32_t glyph, std::span<std::uint8_t> out);
// The code points of UTF-8 text; nothing when it is not well-formed UTF-8 (a stray or
// missing continuation byte, an overlong form, a surrogate, a value past U+10FFFF).
std::optional<std::u32string> utf8_decode(std::string_view text);

// a to z as A to Z, the way DOS capitalises names; every other byte, accented letters
// included, stays as it is.
constexpr std::uint8_t capital_letter(std::uint8_t byte) {
    return byte >= 'a' && byte <= 'z' ? static_cast<std::uint8_t>(byte - 'a' + 'A') : byte;
}
inline void capitalise_letters(std::span<std::uint8_t> bytes) {
    for (std::uint8_t& byte : bytes) byte = capital_letter(byte);
}

}  // namespace wup::platform
