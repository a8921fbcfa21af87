#include "document/line_index.h"

#include <algorithm>
#include <stdexcept>

#include "document/line_ends.h"
#include "platform/machine.h"
#include "platform/memory/zeroed_array.h"

namespace wup {

namespace {

constexpr std::uint16_t empty_document_lines = 40;

// Runs before a builder writes anything, so a throw leaves the text and the record as they were.
// The index is tested for null only: its number of entries is up to the caller.
void require_store_and_index(std::span<const std::uint8_t> text, std::size_t bytes, const WindowRecord& record,
                             const char* operation) {
    if (record.index == nullptr) throw std::invalid_argument(std::string(operation) + ": the record has no line index");
    if (text.size() < bytes) throw std::invalid_argument(std::string(operation) + ": the document store is too small");
}

std::string line_fault(std::size_t line, const std::string& what) {
    return "line " + std::to_string(line) + ": " + what;
}

// Indexes `size` bytes of text in the store and appends the CR LF that ends the last line.
void index_text(std::span<std::uint8_t> text, std::uint32_t size, WindowRecord& record) {
    const std::uint8_t* const bytes = text.data();
    std::uint32_t line_start = 0;
    std::uint16_t line_count = 0;
    for (;;) {
        const std::uint8_t* const found = std::find(bytes + line_start, bytes + size, carriage_return);
        const auto cr = static_cast<std::uint32_t>(found - bytes);
        // A CR that is the text's last byte stays inside the last line, before the CR LF
        // appended below.
        if (cr + 1 >= size) break;
        const std::uint32_t end = bytes[cr + 1] == line_feed ? cr + 2 : cr + 1;
        record.index[line_count++] =
            LineEntry{static_cast<std::uint16_t>(line_start), static_cast<std::uint16_t>(end - line_start)};
        line_start = end;
    }
    text[size] = carriage_return;
    text[size + 1] = line_feed;
    record.index[line_count++] =
        LineEntry{static_cast<std::uint16_t>(line_start), static_cast<std::uint16_t>(size - line_start + 2)};
    record.line_count = line_count;
    record.byte_count = size + 2;
}

// A file's last line that has no line break of its own gets one, so that it can be typed on:
// the last line of the document, where typing is refused, then follows it empty. An empty
// file becomes one empty line. The end mark 1Ah that ends a DOS text at its very end is
// looked past, so that a file as a save writes it (the text, CR LF, 1Ah) loads as before; a
// final lone CR, which the index keeps inside the last line, becomes the line's end with an
// LF. Returns the size of the text now.
std::uint32_t end_last_line(std::span<std::uint8_t> text, std::uint32_t size, LineEnds ends) {
    std::uint32_t end = size;
    if (ends == LineEnds::cr_lf && end > 0 && text[end - 1] == end_of_file) --end;
    if (end >= 2 && text[end - 2] == carriage_return && text[end - 1] == line_feed) return size;
    if (end > 0 && text[end - 1] == carriage_return) {
        // Before the end mark the CR ends its line already.
        if (end < size) return size;
        text[size] = line_feed;
        return size + 1;
    }
    text[size] = carriage_return;
    text[size + 1] = line_feed;
    return size + 2;
}

}  // namespace

std::span<std::uint8_t> document_text(platform::Machine& machine, const WindowRecord& record) {
    if (record.text_segment == 0) return {};
    return machine.memory_at(record.text_segment, document_store_bytes);
}

DocumentView document_view(platform::Machine& machine, WindowRecord& record) {
    return {document_text(machine, record), record};
}

void build_empty_document(std::span<std::uint8_t> text, WindowRecord& record) {
    require_store_and_index(text, 2 * std::size_t{empty_document_lines}, record, "build_empty_document");
    platform::clear_keeping_zero_pages(text);
    platform::clear_keeping_zero_pages(std::span(record.index, line_index_entries));
    for (std::uint16_t i = 0; i < empty_document_lines; ++i) {
        const auto offset = static_cast<std::uint16_t>(2 * i);
        record.index[i] = LineEntry{offset, 2};
        text[offset] = carriage_return;
        text[offset + 1] = line_feed;
    }
    record.line_count = empty_document_lines;
    record.byte_count = 2 * empty_document_lines;
}

void build_index_from_text(std::span<std::uint8_t> text, std::uint32_t size, WindowRecord& record) {
    // The loaders refuse longer files before they are read.
    if (size > max_loaded_bytes) throw std::invalid_argument("build_index_from_text: more than 64003 bytes of text");
    require_store_and_index(text, std::size_t{size} + 2, record, "build_index_from_text");
    index_text(text, size, record);
}

void build_index_from_file(std::span<std::uint8_t> text, std::uint32_t size, LineEnds ends, WindowRecord& record) {
    if (size > max_loaded_bytes) throw std::invalid_argument("build_index_from_file: more than 64003 bytes of text");
    require_store_and_index(text, std::size_t{size} + 4, record, "build_index_from_file");
    index_text(text, end_last_line(text, size, ends), record);
}

std::uint16_t terminator_length(std::span<const std::uint8_t> text, const LineEntry& line) {
    const std::size_t end = std::size_t{line.offset} + line.length;
    if (line.length == 0 || end > text.size()) return 0;
    // Tested before CR LF, so a line ending in two CRs has a one-byte terminator and the first CR
    // counts as text.
    if (text[end - 1] == carriage_return) return 1;
    // The length test keeps the search for a CR inside this line; without it, a line of one LF
    // could borrow the CR that ends the line before.
    if (line.length >= 2 && text[end - 1] == line_feed && text[end - 2] == carriage_return) return 2;
    return 0;
}

std::uint16_t text_length(std::span<const std::uint8_t> text, const LineEntry& line) {
    // A line without a terminator counts in full, since 0 is subtracted.
    return static_cast<std::uint16_t>(line.length - terminator_length(text, line));
}

std::optional<std::string> check_invariants(std::span<const std::uint8_t> text, const WindowRecord& record) {
    if (record.index == nullptr) return "the record has no line index";
    if (record.line_count == 0) return "the line count is 0";
    if (record.byte_count > document_store_bytes) {
        return "byte count " + std::to_string(record.byte_count) + " exceeds the store's " +
               std::to_string(document_store_bytes) + " bytes";
    }
    if (record.byte_count > text.size()) {
        return "byte count " + std::to_string(record.byte_count) + " exceeds the " + std::to_string(text.size()) +
               " bytes of text given";
    }
    // Held in 32 bits, because the end of a full store, 65536, would wrap to 0 in 16.
    std::uint32_t expected_offset = 0;
    for (std::size_t i = 0; i < record.line_count; ++i) {
        const LineEntry& line = record.index[i];
        if (line.offset != expected_offset) {
            return line_fault(i, "offset " + std::to_string(line.offset) + ", expected " +
                                     std::to_string(expected_offset));
        }
        if (line.length == 0) return line_fault(i, "length 0");
        expected_offset += line.length;
        // Checked before the terminator is looked at, so the bytes read there lie within the byte
        // count.
        if (expected_offset > record.byte_count) {
            return line_fault(i, "ends at " + std::to_string(expected_offset) + ", beyond the byte count " +
                                     std::to_string(record.byte_count));
        }
        const std::uint16_t terminator = terminator_length(text, line);
        if (terminator == 0) return line_fault(i, "does not end in CR LF or a lone CR");
        // A lone CR may end any line but the last.
        if (i + 1 == record.line_count && terminator != 2) return line_fault(i, "the last line does not end in CR LF");
    }
    if (expected_offset != record.byte_count) {
        return "the lines hold " + std::to_string(expected_offset) + " bytes, the byte count says " +
               std::to_string(record.byte_count);
    }
    return std::nullopt;
}

}  // namespace wup
