#include "document/editing_primitives.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <optional>
#include <span>
#include <string>

#include "document/line_ends.h"
#include "document/line_index.h"
#include "platform/assertion.h"

namespace wup {

namespace {

constexpr std::uint8_t space = 0x20;
// Line lengths and the line count are 16-bit fields of the index and the record.
constexpr std::uint32_t max_line_length = 0xFFFF;
constexpr std::uint32_t max_line_count = std::min<std::size_t>(0xFFFF, line_index_entries);

// The document as a primitive finds it, and where its current line lies.
struct CurrentLine {
    std::span<std::uint8_t> text;
    WindowRecord* record;
    LineEntry* line;
    std::uint32_t start;     // the line's first byte
    std::uint32_t text_end;  // the first byte of its terminator
    std::uint32_t end;       // one past its terminator
};

using platform::holds;

// Nothing when the record, the current line or `offset` and `tail` disagree: a primitive
// acting on such a picture of the document would tear the index away from the text. No
// correct caller asks for that, so each of these is asserted.
std::optional<CurrentLine> locate_current_line(DocumentView document, std::uint32_t offset, std::uint32_t tail) {
    WindowRecord& record = document.record;
    const std::span<std::uint8_t> text = document.text;
    if (!holds(record.index != nullptr, "the record has a line index")) return std::nullopt;
    if (!holds(record.byte_count <= text.size(), "the byte count lies within the store")) return std::nullopt;
    if (!holds(record.current_line < record.line_count, "the current line is a line of the document")) {
        return std::nullopt;
    }
    if (!holds(offset <= record.byte_count, "the offset lies within the text")) return std::nullopt;
    if (!holds(tail == record.byte_count - offset, "the tail reaches from the offset to the byte count")) {
        return std::nullopt;
    }
    LineEntry& line = record.index[record.current_line];
    const std::uint32_t end = std::uint32_t{line.offset} + line.length;
    if (!holds(end <= record.byte_count, "the current line ends within the text")) return std::nullopt;
    const std::uint16_t terminator = terminator_length(text, line);
    if (!holds(terminator != 0, "the current line ends in CR LF or a lone CR")) return std::nullopt;
    return CurrentLine{text, &record, &line, line.offset, end - terminator, end};
}

// Where assertions are checked, the index and the text must agree when a primitive returns,
// whatever it did.
class InvariantCheck {
public:
    explicit InvariantCheck(const DocumentView& document) : document_(document) {}
    InvariantCheck(const InvariantCheck&) = delete;
    InvariantCheck& operator=(const InvariantCheck&) = delete;
    ~InvariantCheck() {
        if constexpr (platform::assertions_active) {
            const std::optional<std::string> fault = check_invariants(document_.text, document_.record);
            WUP_ASSERT(!fault, *fault);
        }
    }

private:
    const DocumentView& document_;
};

bool store_has_room(const CurrentLine& at, std::uint32_t growth) {
    return std::size_t{at.record->byte_count} + growth <= at.text.size();
}

// Every line from `first` on moves by `delta` bytes. The results stay below the byte
// count, which the callers keep within the 65536 bytes a 16-bit offset can address.
// Eight 16-bit numbers that are added as one: four entries' offsets and lengths.
using EntryLanes = std::uint16_t __attribute__((vector_size(16)));
constexpr std::uint32_t entries_per_lanes = sizeof(EntryLanes) / sizeof(LineEntry);
static_assert(sizeof(LineEntry) == 2 * sizeof(std::uint16_t) && offsetof(LineEntry, offset) == 0);

void shift_offsets(WindowRecord& record, std::uint32_t first, std::int32_t delta) {
    // Taken out of the record first, so that the loop over the entries runs on its own.
    LineEntry* const index = record.index;
    const std::uint32_t count = record.line_count;
    const auto by = static_cast<std::uint16_t>(delta);
    // Four entries at a time: `by` is added to each offset and nothing to each length, and
    // each offset wraps on its own, as a 16-bit number does.
    const EntryLanes added{by, 0, by, 0, by, 0, by, 0};
    std::uint32_t i = first;
    for (; i + entries_per_lanes <= count; i += entries_per_lanes) {
        EntryLanes entries;
        std::memcpy(&entries, static_cast<const void*>(index + i), sizeof entries);
        entries += added;
        std::memcpy(static_cast<void*>(index + i), &entries, sizeof entries);
    }
    for (; i < count; ++i) index[i].offset = static_cast<std::uint16_t>(index[i].offset + by);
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

EditResult insert_character(DocumentView document, std::uint32_t offset, std::uint32_t tail, std::uint8_t character) {
    const InvariantCheck check(document);
    const auto at = locate_current_line(document, offset, tail);
    if (!at || !holds(offset >= at->start && offset <= at->text_end, "the offset lies in the current line's text")) {
        return EditResult::refused;
    }
    if (!store_has_room(*at, 1) || at->line->length + 1u > max_line_length) return EditResult::no_room;

    move_up(at->text, offset, tail, 1);
    at->text[offset] = character;
    ++at->line->length;
    shift_offsets(*at->record, at->record->current_line + 1u, 1);
    ++at->record->byte_count;
    return EditResult::done;
}

EditResult delete_character(DocumentView document, std::uint32_t offset, std::uint32_t tail) {
    const InvariantCheck check(document);
    const auto at = locate_current_line(document, offset, tail);
    if (!at || !holds(offset >= at->start && offset < at->text_end, "the offset is a character of the current line")) {
        return EditResult::refused;
    }

    move_down(at->text, offset, tail, 1);
    --at->line->length;
    shift_offsets(*at->record, at->record->current_line + 1u, -1);
    --at->record->byte_count;
    return EditResult::done;
}

EditResult replace_characters(DocumentView document, std::uint32_t offset, std::uint32_t tail, std::uint16_t removed,
                              std::span<const std::uint8_t> inserted) {
    const InvariantCheck check(document);
    const auto at = locate_current_line(document, offset, tail);
    if (!at || !holds(offset >= at->start && offset + removed <= at->text_end,
                      "the replaced characters lie in the current line's text")) {
        return EditResult::refused;
    }
    const std::uint32_t length = at->line->length;
    if (inserted.size() > removed) {
        const std::size_t growth = inserted.size() - removed;
        if (std::size_t{at->record->byte_count} + growth > at->text.size() || length + growth > max_line_length) {
            return EditResult::no_room;
        }
    }
    // Within a line's 16-bit length from here on.
    const auto added = static_cast<std::uint32_t>(inserted.size());
    if (added > removed) {
        move_up(at->text, offset + removed, tail - removed, added - removed);
    } else if (added < removed) {
        move_down(at->text, offset + added, tail - added, removed - added);
    }
    std::ranges::copy(inserted, at->text.begin() + offset);
    if (added != removed) {
        const std::int32_t delta = static_cast<std::int32_t>(added) - static_cast<std::int32_t>(removed);
        at->line->length = static_cast<std::uint16_t>(static_cast<std::int32_t>(length) + delta);
        shift_offsets(*at->record, at->record->current_line + 1u, delta);
        at->record->byte_count = static_cast<std::uint32_t>(std::int64_t{at->record->byte_count} + delta);
    }
    return EditResult::done;
}

EditResult pad_and_insert(DocumentView document, std::uint32_t offset, std::uint32_t tail, std::uint16_t count,
                          std::uint8_t character) {
    const InvariantCheck check(document);
    const auto at = locate_current_line(document, offset, tail);
    if (!at || !holds(offset == at->text_end, "the offset is the current line's terminator") ||
        !holds(count > 0, "at least the character is added")) {
        return EditResult::refused;
    }
    if (!store_has_room(*at, count) || at->line->length + std::uint32_t{count} > max_line_length) {
        return EditResult::no_room;
    }

    // The terminator moves up with the rest, whichever kind it is: a lone CR stays one byte.
    move_up(at->text, offset, tail, count);
    std::fill_n(at->text.begin() + offset, count - 1, space);
    at->text[offset + count - 1] = character;
    at->line->length = static_cast<std::uint16_t>(at->line->length + count);
    shift_offsets(*at->record, at->record->current_line + 1u, count);
    at->record->byte_count += count;
    return EditResult::done;
}

EditResult split_line(DocumentView document, std::uint32_t offset, std::uint16_t column, std::uint32_t tail,
                      std::uint16_t left_margin) {
    const InvariantCheck check(document);
    const auto at = locate_current_line(document, offset, tail);
    if (!at || !holds(offset >= at->start && offset <= at->text_end, "the offset lies in the current line's text") ||
        !holds(offset - at->start == column, "the column is the offset's") ||
        !holds(left_margin > 0, "the left margin is a column of the window")) {
        return EditResult::refused;
    }
    const std::uint32_t margin = left_margin;
    const std::uint32_t growth = margin + 1;  // CR LF, and margin - 1 spaces of indent
    const std::uint32_t new_length = at->end - offset + margin - 1;
    WindowRecord& record = *at->record;
    if (!store_has_room(*at, growth) || new_length > max_line_length || record.line_count + 1u > max_line_count) {
        return EditResult::no_room;
    }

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
    return EditResult::done;
}

EditResult join_lines(DocumentView document, std::uint32_t offset, std::uint32_t tail) {
    const InvariantCheck check(document);
    const auto at = locate_current_line(document, offset, tail);
    if (!at || !holds(offset == at->text_end, "the offset is the current line's terminator")) {
        return EditResult::refused;
    }
    WindowRecord& record = *at->record;
    const std::uint32_t current = record.current_line;
    if (!holds(current + 1 < record.line_count, "a line follows the current one")) return EditResult::refused;
    // A lone CR is a one-byte terminator: only it goes, never a byte of the next line.
    const std::uint32_t terminator = at->end - at->text_end;
    const std::uint32_t joined_length = at->line->length + std::uint32_t{record.index[current + 1].length} - terminator;
    if (joined_length > max_line_length) return EditResult::no_room;

    move_down(at->text, offset, tail, terminator);
    at->line->length = static_cast<std::uint16_t>(joined_length);
    remove_entry(record, current + 1);
    shift_offsets(record, current + 1, -static_cast<std::int32_t>(terminator));
    record.byte_count -= terminator;
    return EditResult::done;
}

EditResult delete_line(DocumentView document, std::uint32_t offset, std::uint32_t tail) {
    const InvariantCheck check(document);
    const auto at = locate_current_line(document, offset, tail);
    if (!at || !holds(offset == at->start, "the offset is the current line's first byte")) return EditResult::refused;
    WindowRecord& record = *at->record;
    const std::uint32_t current = record.current_line;
    // The last line always stays: the document must keep one.
    if (!holds(current + 1 < record.line_count, "the current line is not the last")) return EditResult::refused;
    const std::uint32_t length = at->line->length;

    move_down(at->text, offset, tail, length);
    remove_entry(record, current);
    shift_offsets(record, current, -static_cast<std::int32_t>(length));
    record.byte_count -= length;
    return EditResult::done;
}

}  // namespace wup
