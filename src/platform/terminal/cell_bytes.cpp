#include "platform/terminal/cell_bytes.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/terminal/cell_glyph.h"

namespace wup::platform {

namespace {

// The character of the VT100 line-drawing set for each piece (the acsc names).
char vt100_piece(LineGlyph line) {
    // The result is a key to search for in acsc, not the byte to send; the terminal's own byte
    // stands next to it there.
    switch (line) {
    case LineGlyph::hline: return 'q';
    case LineGlyph::vline: return 'x';
    case LineGlyph::ulcorner: return 'l';
    case LineGlyph::urcorner: return 'k';
    case LineGlyph::llcorner: return 'm';
    case LineGlyph::lrcorner: return 'j';
    case LineGlyph::ltee: return 't';
    case LineGlyph::rtee: return 'u';
    case LineGlyph::btee: return 'v';
    case LineGlyph::ttee: return 'w';
    case LineGlyph::plus: return 'n';
    case LineGlyph::board: return 'h';
    case LineGlyph::ckboard: return 'a';
    case LineGlyph::block: return '0';
    case LineGlyph::uarrow: return '-';
    case LineGlyph::darrow: return '.';
    case LineGlyph::larrow: return ',';
    case LineGlyph::rarrow: return '+';
    }
    return 'q';
}

// What stands in for a piece the terminal cannot draw.
char ascii_piece(LineGlyph line) {
    switch (line) {
    case LineGlyph::hline: return '-';
    case LineGlyph::vline: return '|';
    case LineGlyph::board: case LineGlyph::block: return '#';
    case LineGlyph::ckboard: return ':';
    case LineGlyph::uarrow: return '^';
    case LineGlyph::darrow: return 'v';
    case LineGlyph::larrow: return '<';
    case LineGlyph::rarrow: return '>';
    // Corners, tees and the crossing all become a plus sign.
    default: return '+';
    }
}

}  // namespace

// Merges SGR sequences that follow each other directly: ESC[1m ESC[31m becomes ESC[1;31m. While
// `open` is true, `out` ends in a sequence whose final m is still owed, so it has to be written
// before any other byte and at the end of the text.
std::string joined_sgr(std::string_view text) {
    std::string out;
    bool open = false;
    while (!text.empty()) {
        if (text.starts_with("\x1b[")) {
            const std::size_t end = text.find_first_not_of("0123456789;:", 2);
            // Only digits, semicolons and colons may stand before the m. Other sequences, such as
            // ESC[?25h, and ones cut short fail this test and are copied byte by byte.
            if (end != std::string_view::npos && text[end] == 'm') {
                std::string_view parameters = text.substr(2, end - 2);
                // An empty parameter list means 0, a reset. Writing the 0 keeps it visible once
                // joined: ESC[m ESC[1m becomes ESC[0;1m.
                if (parameters.empty()) parameters = "0";
                out += open ? ";" : "\x1b[";
                out += parameters;
                open = true;
                text.remove_prefix(end + 1);
                continue;
            }
        }
        if (open) out += 'm';
        open = false;
        out += text.front();
        text.remove_prefix(1);
    }
    if (open) out += 'm';
    return out;
}

GlyphTable glyph_table(const TerminalCapabilities& capabilities, bool utf8) {
    GlyphTable table{};
    const std::string& acsc = capabilities.acsc;
    for (int byte = 0; byte < 256; ++byte) {
        const CellGlyph glyph = cell_glyph(static_cast<std::uint8_t>(byte), utf8);
        GlyphBytes& out = table[static_cast<std::size_t>(byte)];
        char32_t character = glyph.character;
        if (glyph.kind == CellGlyph::Kind::line_drawing) {
            const char piece = vt100_piece(glyph.line);
            character = static_cast<unsigned char>(ascii_piece(glyph.line));
            // acsc is a list of pairs, the VT100 name and then the byte this terminal wants for
            // it. The first match wins and an odd last byte is ignored. Without smacs there is no
            // way to switch to the alternate set, so the pairs are not used.
            for (std::size_t at = 0; at + 1 < acsc.size(); at += 2) {
                if (acsc[at] == piece && !capabilities.smacs.empty()) {
                    character = static_cast<unsigned char>(acsc[at + 1]);
                    out.alternate = true;
                    break;
                }
            }
        }
        // A control character would act on the terminal instead of filling the cell, so a question
        // mark takes its place.
        if (character < 0x20 || character == 0x7F) character = U'?';
        // UTF-8 by hand, up to three bytes, which is enough for characters up to FFFFh. E9h gives
        // C3 A9, and 2500h gives E2 94 80.
        if (character < 0x80) {
            out.bytes[0] = static_cast<char>(character);
            out.length = 1;
        } else if (character < 0x800) {
            out.bytes[0] = static_cast<char>(0xC0 | (character >> 6));
            out.bytes[1] = static_cast<char>(0x80 | (character & 0x3F));
            out.length = 2;
        } else {
            out.bytes[0] = static_cast<char>(0xE0 | (character >> 12));
            out.bytes[1] = static_cast<char>(0x80 | ((character >> 6) & 0x3F));
            out.bytes[2] = static_cast<char>(0x80 | (character & 0x3F));
            out.length = 3;
        }
    }
    return table;
}

std::vector<std::string> repeat_strings(const TerminalCapabilities& capabilities, int longest) {
    // Other forms (a character given some other way) cannot take the bytes of a UTF-8 glyph.
    constexpr std::string_view character_first = "%p1%c";
    if (!capabilities.rep.starts_with(character_first)) return {};
    const std::string repeat = capabilities.rep.substr(character_first.size());
    std::vector<std::string> table(static_cast<std::size_t>(std::max(longest, 1)) + 1);
    for (int count = 2; count <= longest; ++count) {
        table[static_cast<std::size_t>(count)] = with_parameters(repeat, 0, count);
        // A repeat that says nothing is of no use.
        if (table[static_cast<std::size_t>(count)].empty()) return {};
    }
    return table;
}

ColourSequenceTable colour_sequences(const TerminalCapabilities& capabilities, ColourDepth depth,
                                     const AttributeTable& attributes) {
    ColourSequenceTable table;
    const bool colours = depth != ColourDepth::none;
    // The attributes use sixteen colours at most: each sequence is made once.
    std::vector<std::pair<int, std::string>> foregrounds, backgrounds;
    // Looks the colour up among those already made and adds it if it is new. Without colours the
    // text is empty, which leaves only reset, bold and blink in the result. The reference points
    // into the vector, so the callers copy it before the next call can add to it.
    auto sequence = [colours](std::vector<std::pair<int, std::string>>& made, const std::string& capability,
                              int colour) -> const std::string& {
        for (const auto& [number, text] : made) {
            if (number == colour) return text;
        }
        made.emplace_back(colour, colours ? with_parameters(capability, colour) : std::string());
        return made.back().second;
    };
    foregrounds.reserve(16);
    backgrounds.reserve(16);
    for (std::size_t attribute = 0; attribute < table.size(); ++attribute) {
        const TerminalAttribute& look = attributes[attribute];
        ColourSequences& out = table[attribute];
        out.foreground = sequence(foregrounds, capabilities.setaf, look.foreground);
        out.background = sequence(backgrounds, capabilities.setab, look.background);
        out.colours = joined_sgr(out.foreground + out.background);
        // The reset has to come first, since it would undo bold, blink and colours set before it.
        // With ESC[m, ESC[1m, ESC[34m and ESC[41m the whole becomes ESC[0;1;34;41m.
        std::string full = capabilities.sgr0;
        if (look.bold) full += capabilities.bold;
        if (look.blink) full += capabilities.blink;
        out.full = joined_sgr(full + out.foreground + out.background);
    }
    return table;
}

}  // namespace wup::platform
