/*
 * Gives a read-only view, not a copy, of the active record's text.
 */
#include "core/active_document.h"

#include <algorithm>

#include "core/editor.h"
#include "document/line_index.h"

namespace wup {

std::span<const std::uint8_t> active_document(Editor& editor) {
    const WindowRecord& record = editor.state.active;
    const std::span<const std::uint8_t> store = document_text(editor, record);
    // first() needs a count within the span, hence the minimum.
    return store.first(std::min<std::size_t>(record.byte_count, store.size()));
}

}  // namespace wup
