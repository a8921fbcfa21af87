/*
 * Turns DOS names into UTF-8 and host names into code points that compare without regard to case.
 * One direction maps single bytes through code page 437. In the other, decode_host_name splits the
 * bytes with decode_one, and folded_name then puts each character through upper_case. No input is
 * refused: bytes that do not decode are carried along as escapes.
 */
#include "platform/dosfs/host_names.h"

#include <cstdint>

#include "platform/codepage437.h"

namespace wup::platform::dosfs {

namespace {

constexpr char32_t escaped_byte_base = 0xDC00;

bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the UTF-8 sequence at `at` and its code point, or 0 when it is not valid
// (truncated, overlong, a surrogate or beyond U+10FFFF).
std::size_t decode_one(std::string_view text, std::size_t at, char32_t& out) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        out = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    // Must come before the loop, which reads the bytes after the lead unchecked.
    if (at + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[at + i]);
        if (!is_continuation(byte)) return 0;
        value = (value << 6) | (byte & 0x3F);
    }
    // The bytes C0 AF give 2Fh, below the minimum 80h, so this longer spelling of a slash is
    // refused.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    out = value;
    return length;
}

}  // namespace

std::string host_name_from_dos(std::string_view dos) {
    std::string out;
    out.reserve(dos.size());
    for (const char c : dos) {
        // Where char is signed, the byte 82h would otherwise be negative and pass for ASCII.
        const auto byte = static_cast<std::uint8_t>(c);
        if (byte < 0x80) {
            out += c;
        } else {
            out += utf8_encode(cp437_to_unicode(byte));
        }
    }
    return out;
}

std::u32string decode_host_name(std::string_view utf8) {
    std::u32string out;
    out.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        char32_t c = 0;
        const std::size_t length = decode_one(utf8, at, c);
        if (length == 0) {
            // Only one byte is escaped before decoding resumes: E2 82 41 becomes U+DCE2, U+DC82
            // and A. Surrogates never decode, so an escape cannot equal a decoded character.
            out += escaped_byte_base + static_cast<unsigned char>(utf8[at]);
            ++at;
        } else {
            out += c;
            at += length;
        }
    }
    return out;
}

char32_t upper_case(char32_t c) {
    if (c >= U'a' && c <= U'z') return c - 0x20;
    // à to þ, except the division sign
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
    // α to ω, except the final sigma
    if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return c - 0x20;
    return c;
}

std::u32string folded_name(std::string_view host_name) {
    std::u32string name = decode_host_name(host_name);
    for (char32_t& c : name) c = upper_case(c);
    return name;
}

}  // namespace wup::platform::dosfs
