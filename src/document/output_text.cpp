#include "document/output_text.h"

#include <algorithm>

#include "document/character_set.h"
#include "document/line_ends.h"
#include "document/line_index.h"

namespace wup {

namespace {

constexpr std::uint8_t first_visible = 0x21;

std::span<const std::uint8_t> without_trailing_blanks(std::span<const std::uint8_t> text) {
    const auto last_visible =
        std::find_if(text.rbegin(), text.rend(), [](std::uint8_t byte) { return byte >= first_visible; });
    return text.first(static_cast<std::size_t>(text.rend() - last_visible));
}

}  // namespace

std::span<const std::uint8_t> document_bytes(platform::Machine& machine, const WindowRecord& record) {
    const std::span<const std::uint8_t> store = document_text(machine, record);
    return store.first(std::min<std::size_t>(record.byte_count, store.size()));
}

std::span<const std::uint8_t> text_to_save(std::span<const std::uint8_t> document) {
    const auto end = std::find(document.begin(), document.end(), end_of_file);
    return without_trailing_blanks(document.first(static_cast<std::size_t>(end - document.begin())));
}

std::vector<std::uint8_t> file_to_save(std::span<const std::uint8_t> document, LineEnds ends,
                                       CharacterSet characters) {
    // 1Ah ends a DOS text; in a Linux text it is a character like any other, and what follows
    // it is kept.
    const auto text = ends == LineEnds::lf ? without_trailing_blanks(document) : text_to_save(document);
    std::vector<std::uint8_t> bytes = file_form(text, ends);
    if (ends == LineEnds::cr_lf) {
        bytes.insert(bytes.end(), file_end.begin(), file_end.end());
    } else if (!bytes.empty()) {
        // A Linux text with no line left is an empty file, as it may have come.
        bytes.push_back(line_feed);
    }
    return file_characters(bytes, characters);
}

std::span<const std::uint8_t> text_to_print(std::span<const std::uint8_t> document) {
    return without_trailing_blanks(document);
}

}  // namespace wup
