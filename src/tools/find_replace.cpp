#include "tools/find_replace.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "core/beep.h"
#include "core/cursor_locate.h"
#include "core/cursor_movement.h"
#include "core/editor.h"
#include "core/keys.h"
#include "core/redraw.h"
#include "core/screen_output.h"
#include "document/editing_primitives.h"
#include "document/line_index.h"
#include "editing/editing.h"
#include "tools/find_dialog.h"

namespace wup {

namespace {

// Lines longer than this, their terminator included, are not searched, unless the replace
// run itself made them that long.
constexpr std::size_t longest_searched_line = 200;

// A match on one of the first lines shows with the window at the document's top; one
// further down shows on row 11, with 9 lines above it.
constexpr std::uint16_t last_unscrolled_match_line = 8;
constexpr std::uint16_t lines_above_match = 9;
constexpr std::uint8_t scrolled_match_row = 11;
// A match right of the window shows 10 columns before the window's last column.
constexpr std::uint16_t columns_right_of_match = 10;

constexpr std::string_view question = "REPLACE? (Y/N)";
constexpr std::uint8_t question_row = 17;
constexpr std::uint8_t question_column = 33;
constexpr std::uint8_t question_attribute = 0x74;

constexpr std::string_view no_match_text = "No match...";
constexpr std::uint8_t no_match_row = 12;
constexpr std::uint8_t no_match_column = 35;
constexpr std::uint8_t no_match_attribute = 0x4E;  // yellow on red
constexpr std::uint8_t no_match_closing_attribute = 0x1E;
// About 1.7 seconds.
constexpr std::uint16_t no_match_pause_ticks = 30;

struct Match {
    std::uint16_t line;
    std::uint16_t position;  // of its first character in the line
};

// The leftmost match in `line` at or after `start`, with the line's letters folded when the
// search ignores case (the find text is folded already). The find text holds no byte below
// 20h, so a match never reaches the line's terminator.
std::optional<std::uint16_t> match_in(std::span<const std::uint8_t> line, std::span<const std::uint8_t> find,
                                      std::size_t start, bool case_sensitive) {
    if (find.empty() || start >= line.size()) return std::nullopt;
    const auto same = [case_sensitive](std::uint8_t in_line, std::uint8_t in_find) {
        return (case_sensitive ? in_line : fold_case(in_line)) == in_find;
    };
    const auto found =
        std::search(line.begin() + static_cast<std::ptrdiff_t>(start), line.end(), find.begin(), find.end(), same);
    if (found == line.end()) return std::nullopt;
    return static_cast<std::uint16_t>(found - line.begin());
}

// Searches forward from one past the character under the cursor to the last line. The
// window is left as it stands: a match scrolls it to show the match, and after no match the
// cursor still stands on the character it stood on. `searched_whole` is a line that the
// replace run has lengthened: it is searched whatever its length.
std::optional<Match> search_from_cursor(Editor& editor, std::optional<std::uint16_t> searched_whole = std::nullopt) {
    EditorState& state = editor.state;
    const WindowRecord& record = state.active;
    const FindState& find = state.find;
    const platform::CursorPosition cursor = read_cursor(editor);
    // 16-bit sums, as in cursor locate: a cursor off the window's rows lies beyond the text.
    const auto first_line = static_cast<std::uint16_t>(record.top_line + cursor.row - first_text_row);
    const auto column_in_line = static_cast<std::uint16_t>(cursor.column - state.windows.geometry.first_cursor_column +
                                                           record.scroll_column);
    std::size_t start = std::size_t{column_in_line} + 1;

    if (record.index == nullptr) return std::nullopt;
    const std::span<const std::uint8_t> text = document_text(editor.machine, record);
    const std::size_t text_end = std::min<std::size_t>(record.byte_count, text.size());
    const std::span<const std::uint8_t> find_text(find.find_text.data(),
                                                  std::min<std::size_t>(find.find_length, find_field_width));
    for (std::uint32_t line = first_line; line < record.line_count; ++line, start = 0) {
        const LineEntry entry = record.index[line];
        if (entry.length == 0) continue;
        if (entry.length > longest_searched_line && line != searched_whole) continue;
        // A line that does not lie inside the text is never read.
        if (std::size_t{entry.offset} + entry.length > text_end) continue;
        const std::span<const std::uint8_t> in_text = text.subspan(entry.offset, entry.length);
        if (const auto position = match_in(in_text, find_text, start, find.case_sensitive)) {
            return Match{static_cast<std::uint16_t>(line), *position};
        }
    }
    return std::nullopt;
}

// Puts the cursor on the match's first character, scrolling the window to show it.
void show_match(Editor& editor, const Match& match) {
    EditorState& state = editor.state;
    WindowRecord& record = state.active;
    const WindowGeometry& geometry = state.windows.geometry;
    platform::CursorPosition cursor;
    if (match.position < geometry.window_text_width) {
        record.scroll_column = 0;
        cursor.column = static_cast<std::uint8_t>(geometry.first_cursor_column + match.position);
    } else {
        const std::uint16_t column_in_window = geometry.window_text_width - 1 - columns_right_of_match;
        record.scroll_column = static_cast<std::uint16_t>(match.position - column_in_window);
        cursor.column = static_cast<std::uint8_t>(geometry.first_cursor_column + column_in_window);
    }
    if (match.line > last_unscrolled_match_line) {
        record.top_line = static_cast<std::uint16_t>(match.line - lines_above_match);
        cursor.row = scrolled_match_row;
    } else {
        record.top_line = 0;
        cursor.row = static_cast<std::uint8_t>(first_text_row + match.line);
    }
    put_cursor(editor, cursor);
}

// The edit window during a replace run. The run asks for a redraw at every match and every
// character it inserts, but the screen is seen only when the terminal is brought up to date:
// at a wait (the margin bell, the question, a box) or back in the main loop, which redraws
// anyway. So the redraw asked for is made only before the next such wait, once for every
// change since the last one.
class RunWindow {
public:
    explicit RunWindow(Editor& editor) : editor_(editor) {}
    void changed() { stale_ = true; }
    void show() {
        if (!stale_) return;
        redraw(editor_);
        stale_ = false;
    }

private:
    Editor& editor_;
    bool stale_ = false;
};

enum class Answer { replace, skip, stop };

Answer ask(Editor& editor, RunWindow& window) {
    const bool saved = editor.state.memory.second_present;
    window.show();
    if (saved) save_screen(editor);
    open_box(editor, boxes::replace_question);
    write_text(editor, question, question_attribute, question_row, question_column);
    const Key key = read_key(editor.machine);
    if (key.character == keys::escape_character) {
        if (saved) restore_screen(editor);
        return Answer::stop;
    }
    // The box goes: the saved screen comes back, or the redraw paints the window over it.
    window.changed();
    if (saved) restore_screen(editor);
    return key.character == 'Y' || key.character == 'y' ? Answer::replace : Answer::skip;
}

// Whether a replacement would take the text past the edit size limit; a replacement that
// does not lengthen the text is made whatever the byte count.
bool outgrows_size_limit(const Editor& editor) {
    const FindState& find = editor.state.find;
    if (find.replacement_length <= find.find_length) return false;
    return editor.state.active.byte_count + (find.replacement_length - find.find_length) > edit_size_limit;
}

// Where the margin bell rings while the replacement goes in: the index of the inserted
// character that makes the line's text as long as the right margin, if one does. The
// replacement goes in after the match is removed, so the text only grows from there.
std::optional<std::size_t> bell_character(const Editor& editor, std::uint16_t text_length_before) {
    const EditorState& state = editor.state;
    const FindState& find = state.find;
    if (state.windows.split_view) return std::nullopt;
    const std::int32_t without_match = std::int32_t{text_length_before} - find.find_length;
    const std::int32_t reaching = std::int32_t{state.margins.right} - without_match - 1;
    if (reaching < 0 || reaching >= find.replacement_length) return std::nullopt;
    return static_cast<std::size_t>(reaching);
}

// Replaces the match under the cursor and leaves the cursor on the last character inserted.
// False when the run has to stop: the text would grow past the size limit (the size-limit
// box has been shown) or the document did not take the change.
//
// The cursor advances over each inserted character as typing does, and the margin bell
// rings with the window showing the character that made the line as long as the margin, so
// the text goes in as two pieces when the bell rings: up to that character, and the rest.
bool replace_match(Editor& editor, RunWindow& window) {
    EditorState& state = editor.state;
    WindowRecord& record = state.active;
    const FindState& find = state.find;
    if (outgrows_size_limit(editor)) {
        window.show();
        show_size_limit_box(editor);
        return false;
    }
    const DocumentView document = document_view(editor.machine, record);
    const std::uint32_t offset = cursor_locate(editor).text_offset;
    const std::span<const std::uint8_t> replacement(find.replacement.data(), find.replacement_length);
    const std::optional<std::size_t> bell =
        bell_character(editor, text_length(document.text, record.index[record.current_line]));
    const std::size_t first_piece = bell ? *bell + 1 : replacement.size();

    const auto put = [&](std::uint32_t at, std::uint16_t removed, std::span<const std::uint8_t> inserted) {
        const EditResult result = replace_characters(document, at, tail_length(record, at), removed, inserted);
        if (result == EditResult::no_room) {
            window.show();
            show_size_limit_box(editor);
        }
        window.changed();
        return result == EditResult::done;
    };
    if (!put(offset, find.find_length, replacement.first(first_piece))) return false;
    for (std::size_t i = 0; i < first_piece; ++i) {
        if (i == bell) {
            window.show();
            margin_bell(editor);
        }
        cursor_advance(editor);
    }
    if (first_piece < replacement.size()) {
        if (!put(static_cast<std::uint32_t>(offset + first_piece), 0, replacement.subspan(first_piece))) return false;
        for (std::size_t i = first_piece; i < replacement.size(); ++i) cursor_advance(editor);
    }
    platform::CursorPosition cursor = read_cursor(editor);
    --cursor.column;
    put_cursor(editor, cursor);
    return true;
}

void show_no_match(Editor& editor) {
    Machine& machine = editor.machine;
    open_box(editor, boxes::no_match);
    write_text(editor, no_match_text, no_match_attribute, no_match_row, no_match_column);
    refusal_beep(editor);
    machine.wait_ticks(static_cast<std::uint16_t>(machine.ticks()), no_match_pause_ticks);
    Box closing = boxes::no_match;
    closing.attribute = no_match_closing_attribute;
    close_box(editor, closing, editor.state.box_background);
    if (editor.state.memory.second_present) restore_screen(editor);
}

// Every match from the cursor to the end of the document, each offered first when the
// prompt answer was Y; the next search starts right after a replacement, so the inserted
// text is never searched again, and one past a match left alone, so overlapping matches
// are offered too.
void replace_run(Editor& editor) {
    EditorState& state = editor.state;
    FindState& find = state.find;
    find.match_count = 0;
    RunWindow window(editor);
    // The line of the last replacement: the run goes on searching it to its end, however
    // long the replacements have made it.
    std::optional<std::uint16_t> replaced_line;
    while (const std::optional<Match> match = search_from_cursor(editor, replaced_line)) {
        show_match(editor, *match);
        window.changed();
        state.active.modified = true;
        ++find.match_count;
        if (find.prompt) {
            const Answer answer = ask(editor, window);
            if (answer == Answer::stop) break;
            if (answer == Answer::skip) continue;
        }
        if (!replace_match(editor, window)) break;
        replaced_line = match->line;
    }
    if (find.match_count == 0) show_no_match(editor);
}

}  // namespace

Next find_and_replace(Editor& editor) {
    switch (run_find_dialog(editor)) {
        case FindRequest::none: break;
        case FindRequest::find:
            if (const std::optional<Match> match = search_from_cursor(editor)) {
                show_match(editor, *match);
            } else {
                show_no_match(editor);
            }
            break;
        case FindRequest::replace: replace_run(editor); break;
    }
    return Next::redraw;
}

}  // namespace wup
