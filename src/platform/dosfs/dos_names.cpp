/*
 * Checks DOS names and compares them with search patterns, without keeping any state between
 * calls. Matching lays pattern and name out in the same eleven-character array and compares them
 * position by position, so neither dots nor lengths matter by then. The 8.3 check instead works on
 * the text itself and refuses what does not fit, where the field layout would cut it. Letters go
 * through one upper-casing function, so case plays no part in matching or in device names.
 */
#include "platform/dosfs/dos_names.h"

#include <array>
#include <cstdint>

#include "platform/codepage437.h"

namespace wup::platform::dosfs {

namespace {

constexpr std::size_t stem_width = 8;
constexpr std::size_t extension_width = 3;
using FcbName = std::array<char, stem_width + extension_width>;

// Copies one field of `text` from `at` up to the next dot. Characters beyond the field's
// width are dropped, as DOS drops them when it parses a name into a file control block.
void fill_field(std::string_view text, std::size_t& at, char* field, std::size_t width) {
    std::size_t filled = 0;
    for (; at < text.size() && text[at] != '.'; ++at) {
        // The scan goes on to the dot even when the field is full. LONGFILENAME.TXT gives LONGFILE
        // and TXT; stopping here would make the extension AME.
        if (filled == width) continue;
        if (text[at] == '*') {
            while (filled < width) field[filled++] = '?';
        } else {
            field[filled++] = upper_ascii(text[at]);
        }
    }
}

FcbName fcb_form(std::string_view text) {
    FcbName fields;
    fields.fill(' ');
    std::size_t at = 0;
    fill_field(text, at, fields.data(), stem_width);
    if (at < text.size()) {
        ++at;  // the dot
        fill_field(text, at, fields.data() + stem_width, extension_width);
    }
    return fields;
}

}  // namespace

bool is_short_name_character(char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    return std::string_view("!#$%&'()-@^_`{}~").find(c) != std::string_view::npos;
}

char upper_ascii(char c) { return static_cast<char>(capital_letter(static_cast<std::uint8_t>(c))); }

std::string upper_ascii(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = upper_ascii(c);
    return out;
}

std::optional<std::string> as_short_name(std::string_view name) {
    const std::size_t dot = name.find('.');
    const std::string_view stem = name.substr(0, dot);
    // Only the first dot splits the name. A later one stays in the extension and fails the
    // character check below, as in A.B.C.
    const std::string_view extension = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
    if (stem.empty() || stem.size() > stem_width) return std::nullopt;
    if (dot != std::string_view::npos && (extension.empty() || extension.size() > extension_width)) {
        return std::nullopt;
    }
    // Upper-casing comes first because the character check accepts no lower-case letters.
    std::string upper = upper_ascii(name);
    for (std::size_t i = 0; i < upper.size(); ++i) {
        if (i != dot && !is_short_name_character(upper[i])) return std::nullopt;
    }
    return upper;
}

bool has_wildcards(std::string_view name) { return name.find_first_of("*?") != std::string_view::npos; }

bool wildcard_matches(std::string_view pattern, std::string_view short_name) {
    const FcbName wanted = fcb_form(pattern);
    const FcbName name = fcb_form(short_name);
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        if (wanted[i] != '?' && wanted[i] != name[i]) return false;
    }
    return true;
}

bool is_valid_new_name(std::string_view name) {
    if (name.find_first_not_of(". ") == std::string_view::npos) return false;
    for (const char c : name) {
        // Where char is signed, code page 437 bytes from 0x80 up are negative and would pass for
        // control characters without this cast.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) return false;
        if (std::string_view("*?<>|\",:").find(c) != std::string_view::npos) return false;
    }
    return true;
}

DosDevice device_named(std::string_view name) {
    const std::string upper = upper_ascii(name);
    if (upper == "PRN" || upper == "LPT1") return DosDevice::printer;
    if (upper == "NUL") return DosDevice::nul;
    return DosDevice::none;
}

}  // namespace wup::platform::dosfs
