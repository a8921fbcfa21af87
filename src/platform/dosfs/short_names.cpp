#include "platform/dosfs/short_names.h"

#include <optional>

#include "platform/dosfs/dos_names.h"
#include "platform/dosfs/host_names.h"

namespace wup::platform::dosfs {

namespace {

constexpr std::size_t stem_width = 8;
constexpr std::size_t extension_width = 3;
// Aliases of one stem keep its first six characters while N has one digit.
constexpr std::size_t alias_key_width = 6;
constexpr unsigned largest_alias_number = 9'999'999;  // "~9999999" fills the whole stem

// The characters of a host name as they may appear in an alias: blanks and dots are left
// out, letters become upper case, and anything a DOS name may not hold becomes _.
std::string alias_characters(std::u32string_view text, std::size_t width) {
    std::string out;
    for (const char32_t c : text) {
        if (out.size() == width) break;
        if (c == U' ' || c == U'.') continue;
        const char ascii = c < 0x80 ? upper_ascii(static_cast<char>(c)) : '_';
        out += is_short_name_character(ascii) ? ascii : '_';
    }
    return out;
}

struct AliasParts {
    std::string stem;       // at most 8 characters, possibly empty
    std::string extension;  // ".XYZ" or empty
};

// A leading dot (a hidden host name) is no extension: ".profile" gives the stem PROFILE.
AliasParts alias_parts(std::string_view host_name) {
    std::u32string name = decode_host_name(host_name);
    const std::size_t first = name.find_first_not_of(U'.');
    name.erase(0, first == std::u32string::npos ? name.size() : first);
    const std::size_t dot = name.rfind(U'.');
    AliasParts parts;
    if (dot == std::u32string::npos) {
        parts.stem = alias_characters(name, stem_width);
    } else {
        parts.stem = alias_characters(std::u32string_view(name).substr(0, dot), stem_width);
        const std::string extension = alias_characters(std::u32string_view(name).substr(dot + 1), extension_width);
        if (!extension.empty()) parts.extension = "." + extension;
    }
    return parts;
}

std::string alias(const AliasParts& parts, unsigned number) {
    const std::string tail = "~" + std::to_string(number);
    return parts.stem.substr(0, stem_width - tail.size()) + tail + parts.extension;
}

}  // namespace

bool ShortNameClaims::claim(const std::string& name) { return taken_.insert(name).second; }

std::string ShortNameClaims::claim_alias(std::string_view host_name) {
    const AliasParts parts = alias_parts(host_name);
    const std::string key = parts.stem.substr(0, alias_key_width) + parts.extension;
    unsigned& number = next_number_.try_emplace(key, 1).first->second;
    while (number <= largest_alias_number && taken_.contains(alias(parts, number))) ++number;
    if (number > largest_alias_number) return {};
    std::string name = alias(parts, number);
    taken_.insert(name);
    ++number;
    return name;
}

std::vector<std::string> short_names_for(std::span<const std::string> sorted_host_names) {
    std::vector<std::string> names(sorted_host_names.size());
    ShortNameClaims claims;
    std::vector<std::size_t> needing_alias;
    for (std::size_t i = 0; i < sorted_host_names.size(); ++i) {
        const std::optional<std::string> own = as_short_name(sorted_host_names[i]);
        if (own && claims.claim(*own)) {
            names[i] = *own;
        } else {
            needing_alias.push_back(i);
        }
    }
    for (const std::size_t i : needing_alias) names[i] = claims.claim_alias(sorted_host_names[i]);
    return names;
}

}  // namespace wup::platform::dosfs
