// The primitives that change the document store and its line index together. Each
// works on the record's current line (as the cursor locate just before set it) and
// leaves the index and the text in agreement. None tests the edit size limit: callers do.
//
// `tail` is the tail length from `offset` (byte count - offset).
#pragma once

#include <cstdint>
#include <span>

#include "document/line_index.h"

namespace wup {

// What a primitive did. Unless it is done, nothing changed.
enum class EditResult : std::uint8_t {
    done,
    // The result would not fit the store, a line's 16-bit length or the index.
    no_room,
    // The arguments do not fit the current line, or the index does not fit the text: no
    // correct caller asks for that, so it is also asserted.
    refused,
};

// Inserts the character at `offset`, a position inside the current line's text or at its end.
EditResult insert_character(DocumentView document, std::uint32_t offset, std::uint32_t tail, std::uint8_t character);
// Removes the character at `offset`, one of the current line's text characters.
EditResult delete_character(DocumentView document, std::uint32_t offset, std::uint32_t tail);
// Replaces the `removed` characters of the current line's text from `offset` by `inserted`,
// moving the rest of the text once, however many bytes change.
EditResult replace_characters(DocumentView document, std::uint32_t offset, std::uint32_t tail, std::uint16_t removed,
                              std::span<const std::uint8_t> inserted);
// Appends n - 1 spaces and the character to the current line's text; `offset` is the
// line's terminator.
EditResult pad_and_insert(DocumentView document, std::uint32_t offset, std::uint32_t tail, std::uint16_t count,
                          std::uint8_t character);
// Splits the current line at `offset` (column `column` of the line); the new line starts
// with left_margin - 1 spaces.
EditResult split_line(DocumentView document, std::uint32_t offset, std::uint16_t column, std::uint32_t tail,
                      std::uint16_t left_margin);
// Joins the next line onto the current one; `offset` is the current line's terminator.
EditResult join_lines(DocumentView document, std::uint32_t offset, std::uint32_t tail);
// Removes the current line, which must not be the last; `offset` is its first byte.
EditResult delete_line(DocumentView document, std::uint32_t offset, std::uint32_t tail);

}  // namespace wup
