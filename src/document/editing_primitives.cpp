#include "document/editing_primitives.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <span>


namespace wup {

namespace {

constexpr std::uint8_t carriage_return = 0x0D;
constexpr std::uint8_t line_feed = 0x0A;
constexpr std::uint8_t space = 0x20;
// Line lengths and the line count are 16-bit fields of the index and the record.
constexpr std::uint32_t max_line_length = 0xFFFF;
constexpr std::uint32_t max_line_count = std::min<std::size_t>(0xFFFF, line_index_entries);

// The active document as a primitive finds it, and where its current line lies.
struct CurrentLine {
    std::span<std::uint8_t> text;
    WindowRecord* record;
    LineEntry* line;
    std::uint32_t start;     // the line's first byte
    std::uint32_t text_end;  // the first byte of its terminator
    std::uint32_t end;       // one past its terminator
};

// Nothing when the record, the current line or `offset` and `tail` disagree: a primitive
// acting on such a picture of the document would tear the index away from the text.
std::optional<CurrentLine> locate_current_line(DocumentView document, std::uint32_t offset, std::uint32_t tail) {
    WindowRecord& record = document.record;
    const std::span<std::uint8_t> text = document.text;
    if (record.index == nullptr || record.byte_count > text.size()) return std::nullopt;
    if (record.current_line >= record.line_count) return std::nullopt;
    if (offset > record.byte_count || tail != record.byte_count - offset) return std::nullopt;
    LineEntry& line = record.index[record.current_line];
    const std::uint32_t end = std::uint32_t{line.offset} + line.length;
    if (end > record.byte_count) return std::nullopt;
    const std::uint16_t terminator = terminator_length(text, line);
    if (terminator == 0) return std::nullopt;
    return CurrentLine{text, &record, &line, line.offset, end - terminator, end};
}

bool store_has_room(const CurrentLine& at, std::uint32_t growth) {
    return std::size_t{at.record->byte_count} + growth <= at.text.size();
}

// Every line from `first` on moves by `delta` bytes. The results stay below the byte
// count, which the callers keep within the 65536 bytes a 16-bit offset can address.
void shift_offsets(WindowRecord& record, std::uint32_t first, std::int32_t delta) {
    for (std::uint32_t i = first; i < record.line_count; ++i) {
        record.index[i].offset = static_cast<std::uint16_t>(record.index[i].offset + delta);
    }
}

// Opens a gap of `gap` bytes at `offset`: the `tail` bytes from there move up.
void move_up(std::span<std::uint8_t> text, std::uint32_t offset, std::uint32_t tail, std::uint32_t gap) {
    std::memmove(text.data() + offset + gap, text.data() + offset, tail);
}

// Closes the `gap` bytes at `offset`: the `tail` - `gap` bytes after them move down.
void move_down(std::span<std::uint8_t> text, std::uint32_t offset, std::uint32_t tail, std::uint32_t gap) {
    std::memmove(text.data() + offset, text.data() + offset + gap, tail - gap);
}

void remove_entry(WindowRecord& record, std::uint32_t line) {
    std::copy(record.index + line + 1, record.index + record.line_count, record.index + line);
    --record.line_count;
}

}  // namespace

bool insert_character(DocumentView document, std::uint32_t offset, std::uint32_t tail, std::uint8_t character) {
    const auto at = locate_current_line(document, offset, tail);
    if (!at || offset < at->start || offset > at->text_end) return false;
    if (!store_has_room(*at, 1) || at->line->length + 1u > max_line_length) return false;

    move_up(at->text, offset, tail, 1);
    at->text[offset] = character;
    ++at->line->length;
    shift_offsets(*at->record, at->record->current_line + 1u, 1);
    ++at->record->byte_count;
    return true;
}

bool delete_character(DocumentView document, std::uint32_t offset, std::uint32_t tail) {
    const auto at = locate_current_line(document, offset, tail);
    if (!at || offset < at->start || offset >= at->text_end) return false;

    move_down(at->text, offset, tail, 1);
    --at->line->length;
    shift_offsets(*at->record, at->record->current_line + 1u, -1);
    --at->record->byte_count;
    return true;
}

bool pad_and_insert(DocumentView document, std::uint32_t offset, std::uint32_t tail, std::uint16_t count,
                    std::uint8_t character) {
    const auto at = locate_current_line(document, offset, tail);
    if (!at || offset != at->text_end || count == 0) return false;
    if (!store_has_room(*at, count) || at->line->length + std::uint32_t{count} > max_line_length) return false;

    // The terminator moves up with the rest, whichever kind it is: a lone CR stays one byte.
    move_up(at->text, offset, tail, count);
    std::fill_n(at->text.begin() + offset, count - 1, space);
    at->text[offset + count - 1] = character;
    at->line->length = static_cast<std::uint16_t>(at->line->length + count);
    shift_offsets(*at->record, at->record->current_line + 1u, count);
    at->record->byte_count += count;
    return true;
}

bool split_line(DocumentView document, std::uint32_t offset, std::uint16_t column, std::uint32_t tail,
                std::uint16_t left_margin) {
    const auto at = locate_current_line(document, offset, tail);
    if (!at || offset < at->start || offset > at->text_end || offset - at->start != column) return false;
    const std::uint32_t margin = left_margin;
    if (margin == 0) return false;
    const std::uint32_t growth = margin + 1;  // CR LF, and margin - 1 spaces of indent
    const std::uint32_t new_length = at->end - offset + margin - 1;
    if (!store_has_room(*at, growth) || new_length > max_line_length) return false;
    WindowRecord& record = *at->record;
    if (record.line_count + 1u > max_line_count) return false;

    move_up(at->text, offset, tail, growth);
    at->text[offset] = carriage_return;
    at->text[offset + 1] = line_feed;
    std::fill_n(at->text.begin() + offset + 2, margin - 1, space);

    const std::uint32_t current = record.current_line;
    std::copy_backward(record.index + current + 1, record.index + record.line_count,
                       record.index + record.line_count + 1);
    ++record.line_count;
    record.index[current + 1] =
        LineEntry{static_cast<std::uint16_t>(offset + 2), static_cast<std::uint16_t>(new_length)};
    at->line->length = static_cast<std::uint16_t>(column + 2);
    shift_offsets(record, current + 2, static_cast<std::int32_t>(growth));
    record.byte_count += growth;
    return true;
}

bool join_lines(DocumentView document, std::uint32_t offset, std::uint32_t tail) {
    const auto at = locate_current_line(document, offset, tail);
    if (!at || offset != at->text_end) return false;
    WindowRecord& record = *at->record;
    const std::uint32_t current = record.current_line;
    if (current + 1 >= record.line_count) return false;
    // A lone CR is a one-byte terminator: only it goes, never a byte of the next line.
    const std::uint32_t terminator = at->end - at->text_end;
    const std::uint32_t joined_length = at->line->length + std::uint32_t{record.index[current + 1].length} - terminator;
    if (joined_length > max_line_length) return false;

    move_down(at->text, offset, tail, terminator);
    at->line->length = static_cast<std::uint16_t>(joined_length);
    remove_entry(record, current + 1);
    shift_offsets(record, current + 1, -static_cast<std::int32_t>(terminator));
    record.byte_count -= terminator;
    return true;
}

bool delete_line(DocumentView document, std::uint32_t offset, std::uint32_t tail) {
    const auto at = locate_current_line(document, offset, tail);
    if (!at || offset != at->start) return false;
    WindowRecord& record = *at->record;
    const std::uint32_t current = record.current_line;
    // The last line always stays: the document must keep one.
    if (current + 1 >= record.line_count) return false;
    const std::uint32_t length = at->line->length;

    move_down(at->text, offset, tail, length);
    remove_entry(record, current);
    shift_offsets(record, current, -static_cast<std::int32_t>(length));
    record.byte_count -= length;
    return true;
}

}  // namespace wup
