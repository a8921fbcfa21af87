/*
 * Turns a held document into the bytes for a file or for printing. write_file_form trims the text,
 * converts line ends and characters and adds the closing bytes; file_to_save runs it into a vector
 * of its own, while file_encoding pairs the same conversion with a one-byte form for use on
 * another buffer. Text to print is only trimmed.
 */
#include "document/output_text.h"

#include <algorithm>

#include "document/character_set.h"
#include "document/line_ends.h"
#include "document/line_index.h"
#include "platform/codepage437.h"
#include "platform/text_bytes.h"

namespace wup {

namespace {

constexpr std::uint8_t first_visible = 0x21;
constexpr std::uint8_t first_beyond_ascii = 0x80;

// Searches backwards for the last byte of 21h or more, so trailing spaces, line ends and other
// control bytes go: `A CR LF space CR LF` leaves `A`. Blanks alone give an empty span.
std::span<const std::uint8_t> without_trailing_blanks(std::span<const std::uint8_t> text) {
    const auto last_visible =
        std::find_if(text.rbegin(), text.rend(), [](std::uint8_t byte) { return byte >= first_visible; });
    return text.first(static_cast<std::size_t>(text.rend() - last_visible));
}

}  // namespace

std::span<const std::uint8_t> document_bytes(platform::Machine& machine, const WindowRecord& record) {
    const std::span<const std::uint8_t> store = document_text(machine, record);
    // A record without a text segment has an empty store, so the byte count alone must not set the
    // length.
    return store.first(std::min<std::size_t>(record.byte_count, store.size()));
}

std::span<const std::uint8_t> text_to_save(std::span<const std::uint8_t> document) {
    // Cutting at the first 1Ah comes before trimming, so that blanks just ahead of the mark go
    // too.
    const auto end = std::find(document.begin(), document.end(), end_of_file);
    return without_trailing_blanks(document.first(static_cast<std::size_t>(end - document.begin())));
}

std::vector<std::uint8_t> file_to_save(std::span<const std::uint8_t> document, LineEnds ends,
                                       CharacterSet characters) {
    std::vector<std::uint8_t> bytes(platform::file_room(document.size()));
    bytes.resize(write_file_form(document, ends, characters, bytes));
    return bytes;
}

// `file` must have room for the whole result; the returned length tells how much of it was used.
std::size_t write_file_form(std::span<const std::uint8_t> document, LineEnds ends, CharacterSet characters,
                            std::span<std::uint8_t> file) {
    std::size_t out = 0;
    const bool in_utf8 = characters == CharacterSet::utf8 || characters == CharacterSet::utf8_marked;
    const auto put = [&](std::uint8_t byte) {
        if (!in_utf8 || byte < first_beyond_ascii) {
            file[out++] = byte;
            return;
        }
        // One held byte can become several: 82h is U+00E9, written as C3h A9h.
        out += platform::utf8_encode_into(platform::cp437_to_unicode(byte), file.subspan(out));
    };
    if (characters == CharacterSet::utf8_marked) {
        // Written past put, which would encode the mark's bytes as characters.
        for (const std::uint8_t byte : utf8_mark) file[out++] = byte;
    }
    // 1Ah ends a DOS text; in a Linux text it is a character like any other, and what follows
    // it is kept.
    const auto text = ends == LineEnds::lf ? without_trailing_blanks(document) : text_to_save(document);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool cr_lf = text[i] == carriage_return && i + 1 < text.size() && text[i + 1] == line_feed;
        if (ends == LineEnds::lf && cr_lf) continue;  // the LF after it stays
        put(text[i]);
    }
    if (ends == LineEnds::cr_lf) {
        for (const std::uint8_t byte : file_end) put(byte);
    } else if (!text.empty()) {
        // A Linux text with no line left is an empty file, as it may have come.
        put(line_feed);
    }
    return out;
}

namespace {

constexpr std::uint8_t form_of(LineEnds ends, CharacterSet characters) {
    // Line ends take the high four bits and characters the low four, as write_form unpacks them: 1
    // and 2 give 12h. Both values must stay below 16.
    return static_cast<std::uint8_t>(static_cast<unsigned>(ends) << 4 | static_cast<unsigned>(characters));
}

std::size_t write_form(std::span<const std::uint8_t> held, std::uint8_t form, std::span<std::uint8_t> file) {
    return write_file_form(held, static_cast<LineEnds>(form >> 4), static_cast<CharacterSet>(form & 0x0F), file);
}

}  // namespace

platform::FileEncoding file_encoding(LineEnds ends, CharacterSet characters) {
    return {write_form, form_of(ends, characters)};
}

std::span<const std::uint8_t> text_to_print(std::span<const std::uint8_t> document) {
    // An inner 1Ah does not end the text here, unlike in text_to_save.
    return without_trailing_blanks(document);
}

}  // namespace wup
