// The history of changes of one document, for undo and redo. It lives in the program's own
// memory, beside the document store, and keeps a copy of the text and of the line lengths as
// they stood at the last step boundary: a step is the difference between that copy and the
// text when the step ends, found by comparing the two from both ends, so no editing
// operation needs to report what it changed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "document/window_record.h"

namespace wup {

// Where the cursor and the window stood. The cursor is counted from the window's first text
// row and first cursor column, so that a step made in one window of the split view puts the
// cursor back at the same place in the text when it is undone in another.
struct ViewPlace {
    std::uint16_t top_line = 0;
    std::uint16_t scroll_column = 0;
    std::uint8_t row = 0;
    std::uint8_t column = 0;
    friend bool operator==(const ViewPlace&, const ViewPlace&) = default;
};

// A document keeps at least its last history_kept_steps steps, and all of them while they
// take less than history_kept_bytes; the oldest go first.
constexpr std::size_t history_kept_steps = 1000;
constexpr std::size_t history_kept_bytes = std::size_t{4} << 20;

// What an undo or a redo did.
struct StepTaken {
    ViewPlace place;  // where the cursor goes: before the step for an undo, after it for a redo
    bool document_replaced = false;  // another document (name, file, text) is now in the window
};

class ChangeHistory {
public:
    bool started() const { return started_; }
    // Forgets every step: the text and lines of `record` as they stand are where the next
    // step starts. A record that is not modified holds the text last loaded or saved.
    void start(std::span<const std::uint8_t> text, const WindowRecord& record);

    // Ends a step: how the text and the lines differ from the last step boundary becomes a
    // step that can be undone. Nothing is recorded when they do not differ; returns whether
    // a step was. The steps that could have been redone are dropped.
    bool record_change(std::span<const std::uint8_t> text, const WindowRecord& record, ViewPlace before,
                       ViewPlace after);
    // Ends a step that put another document in the window: `replaced` is the record of the
    // document as it was (its text is the one of the last boundary), `text` and `record` the
    // new document's.
    void record_replacement(const WindowRecord& replaced, std::span<const std::uint8_t> text,
                            const WindowRecord& record, ViewPlace before, ViewPlace after);

    bool can_undo() const { return applied_ > 0; }
    bool can_redo() const { return applied_ < steps_.size(); }
    // Puts the text, the lines and the modified flag of `record` (whose store is `store`) back
    // as they were before the last step, or forward again after the step last undone. Nothing
    // when there is none, or when the document does not hold what the history expects (then
    // the history starts over from the text as it stands).
    std::optional<StepTaken> undo(std::span<std::uint8_t> store, WindowRecord& record);
    std::optional<StepTaken> redo(std::span<std::uint8_t> store, WindowRecord& record);

    // The text as it stands is the one last loaded or saved.
    void mark_saved();
    bool at_saved_point() const;

    std::size_t step_count() const { return steps_.size(); }
    // What the steps take, the copy of the text they are measured from left out.
    std::size_t bytes() const { return bytes_; }

private:
    // The document an Alt+R or an F8 replaced, or the one it put in the window once that
    // step is undone: the two change places at every undo and redo of the step.
    struct ReplacedDocument {
        WindowRecord record;
        std::vector<std::uint8_t> text;
        std::vector<std::uint16_t> lines;
        std::optional<std::uint64_t> saved_at;
    };
    // The bytes from `offset` and the lines from `first_line` that the step replaced, and
    // what it put in their place.
    struct Step {
        std::uint32_t offset = 0;
        std::vector<std::uint8_t> removed;
        std::vector<std::uint8_t> inserted;
        std::uint32_t first_line = 0;
        std::vector<std::uint16_t> removed_lines;
        std::vector<std::uint16_t> inserted_lines;
        std::unique_ptr<ReplacedDocument> replaced;
        ViewPlace before;
        ViewPlace after;
        std::size_t bytes() const;
    };

    std::uint64_t position() const { return dropped_ + applied_; }
    void push(Step step);
    bool apply(std::span<std::uint8_t> store, WindowRecord& record, const Step& step, bool forward);
    bool swap_documents(std::span<std::uint8_t> store, WindowRecord& record, ReplacedDocument& other);
    void fail(std::span<const std::uint8_t> store, const WindowRecord& record);
    // One step back (an undo) or forward again (a redo); the caller has checked there is one.
    std::optional<StepTaken> take(std::span<std::uint8_t> store, WindowRecord& record, bool forward);

    bool started_ = false;
    // The text and every line's length at the last step boundary.
    std::vector<std::uint8_t> text_;
    std::vector<std::uint16_t> lines_;
    std::deque<Step> steps_;
    std::size_t applied_ = 0;       // steps_[0, applied_) are done, the rest undone
    std::uint64_t dropped_ = 0;     // the oldest steps given up to the limits
    std::size_t bytes_ = 0;
    // The position (steps since the start) whose text is the one last loaded or saved.
    std::optional<std::uint64_t> saved_at_;
};

}  // namespace wup
