/*
 * Converts text between a file's own bytes and the CR LF form held in memory. The line-end kind,
 * found by scanning the whole file, steers the other functions: held_size gives the room hold_file
 * needs, and file_form drops the CRs that hold_file put in.
 */
#include "document/line_ends.h"

#include <algorithm>

namespace wup {

LineEnds line_ends_of(std::span<const std::uint8_t> file) {
    const bool any_lf = std::ranges::find(file, line_feed) != file.end();
    const bool any_cr = std::ranges::find(file, carriage_return) != file.end();
    // One CR anywhere decides, even among bare LFs; hold_file then copies the bytes unchanged.
    if (any_cr) return LineEnds::cr_lf;
    if (any_lf) return LineEnds::lf;
    return !file.empty() && file.back() == end_of_file ? LineEnds::cr_lf : LineEnds::lf;
}

std::size_t held_size(std::span<const std::uint8_t> file, LineEnds ends) {
    if (ends == LineEnds::cr_lf) return file.size();
    // Each LF gains a CR: `a LF b LF` grows from 4 bytes to 6.
    return file.size() + static_cast<std::size_t>(std::ranges::count(file, line_feed));
}

std::size_t hold_file(std::span<const std::uint8_t> file, LineEnds ends, std::span<std::uint8_t> store) {
    std::size_t out = 0;
    for (const std::uint8_t byte : file) {
        if (ends == LineEnds::lf && byte == line_feed) {
            // The pair goes in whole or not at all, so a cut never parts them.
            if (out + 2 > store.size()) break;
            store[out++] = carriage_return;
        }
        if (out >= store.size()) break;
        store[out++] = byte;
    }
    return out;
}

std::vector<std::uint8_t> file_form(std::span<const std::uint8_t> text, LineEnds ends) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool cr_lf = text[i] == carriage_return && i + 1 < text.size() && text[i + 1] == line_feed;
        if (ends == LineEnds::lf && cr_lf) continue;  // the LF after it stays
        bytes.push_back(text[i]);
    }
    return bytes;
}

}  // namespace wup
