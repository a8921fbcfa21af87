/*
 * Keeps the undo and redo history of a document beside a private copy of its text and line
 * lengths, and finds what changed by comparing the document with that copy. record_change stores
 * just the run that differs, record_replacement the whole earlier document, and both hand their
 * step to push. undo and redo share take, which runs one step backward or forward on the store,
 * the record and the copy together. A step's offsets fit only the text it was made from, so when
 * the document's size no longer agrees with the copy, the history starts afresh.
 */
#include "document/change_history.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/common_ends.h"

namespace wup {

using platform::common_prefix;
using platform::common_suffix;

namespace {

// Lengths are enough to keep, since the offsets are their running sum.
std::vector<std::uint16_t> line_lengths(const WindowRecord& record) {
    std::vector<std::uint16_t> lengths(record.line_count);
    for (std::size_t i = 0; i < lengths.size(); ++i) lengths[i] = record.index[i].length;
    return lengths;
}

// Replaces `count` elements of `v` from `at` by `with`.
template <class T>
void splice(std::vector<T>& v, std::size_t at, std::size_t count, std::span<const T> with) {
    // The shared part is overwritten in place, which leaves one erase or one insert: with `count`
    // 3 and one new element, one is overwritten and two are erased. With equal sizes the insert
    // adds nothing. `with` must not point into `v`, because the insert may move its storage.
    const auto first = v.begin() + static_cast<std::ptrdiff_t>(at);
    const std::size_t common = std::min(count, with.size());
    std::copy_n(with.begin(), common, first);
    if (count > common) {
        v.erase(first + static_cast<std::ptrdiff_t>(common), first + static_cast<std::ptrdiff_t>(count));
    } else {
        v.insert(first + static_cast<std::ptrdiff_t>(common), with.begin() + static_cast<std::ptrdiff_t>(common),
                 with.end());
    }
}

// The offsets of the lines from `first` on follow from the lengths before them.
void renumber_offsets(WindowRecord& record, std::size_t first) {
    // The sum starts from the entry before `first`, which must already be right. Lengths 5, 3, 4
    // give offsets 0, 5, 8.
    std::uint32_t offset = first == 0 ? 0 : std::uint32_t{record.index[first - 1].offset} + record.index[first - 1].length;
    for (std::size_t i = first; i < record.line_count; ++i) {
        record.index[i].offset = static_cast<std::uint16_t>(offset);
        offset += record.index[i].length;
    }
}

// Every field of `from` but the two that say where the document lives, which stay those of
// the window's own store and index.
void take_document_fields(WindowRecord& into, const WindowRecord& from) {
    // Set aside first, because assigning the whole record overwrites these two as well.
    const std::uint16_t segment = into.text_segment;
    LineEntry* const index = into.index;
    into = from;
    into.text_segment = segment;
    into.index = index;
}

}  // namespace

std::size_t ChangeHistory::Step::bytes() const {
    std::size_t total = sizeof(Step) + removed.size() + inserted.size() +
                        sizeof(std::uint16_t) * (removed_lines.size() + inserted_lines.size());
    // This part changes when the step is taken, as the two documents trade places, so a size
    // measured earlier no longer holds.
    if (replaced) {
        total += sizeof(ReplacedDocument) + replaced->text.size() + sizeof(std::uint16_t) * replaced->lines.size() +
                 replaced->record.host_file.path.native().size();
    }
    return total;
}

void ChangeHistory::start(std::span<const std::uint8_t> text, const WindowRecord& record) {
    started_ = true;
    text_.assign(text.begin(), text.end());
    lines_ = line_lengths(record);
    steps_.clear();
    applied_ = 0;
    dropped_ = 0;
    bytes_ = 0;
    saved_at_.reset();
    // The text given here is position 0, so an unmodified document counts as saved there; a
    // modified one has no saved position yet.
    if (!record.modified) saved_at_ = 0;
}

void ChangeHistory::push(Step step) {
    // A new change ends the redo branch. Saved at 5 and undone to 3, the next change must also
    // forget the 5, or two changes later a different text would pass for the saved one.
    while (steps_.size() > applied_) {
        bytes_ -= steps_.back().bytes();
        steps_.pop_back();
    }
    // A saved text that only a dropped redo reached can no longer come back.
    if (saved_at_ && *saved_at_ > position()) saved_at_.reset();
    bytes_ += step.bytes();
    steps_.push_back(std::move(step));
    ++applied_;
    // Both limits must be reached before the oldest step goes, so large steps alone cannot shrink
    // the history below history_kept_steps. Moving one from applied_ to dropped_ keeps their sum,
    // so saved positions stay comparable.
    while (steps_.size() > history_kept_steps && bytes_ >= history_kept_bytes) {
        bytes_ -= steps_.front().bytes();
        steps_.pop_front();
        --applied_;
        ++dropped_;
    }
}

bool ChangeHistory::record_change(std::span<const std::uint8_t> text, const WindowRecord& record, ViewPlace before,
                                  ViewPlace after) {
    // With nothing to compare against, this text becomes the starting point and the change that
    // led to it cannot be undone.
    if (!started_) {
        start(text, record);
        return false;
    }
    const std::span<const std::uint8_t> old_text(text_);
    const std::size_t prefix = common_prefix(old_text, text);
    const bool same_text = prefix == old_text.size() && prefix == text.size();
    // Equal text with a different line count still makes a step, one that holds line lengths and
    // no bytes.
    if (same_text && record.line_count == lines_.size()) return false;
    // The suffix is sought past the prefix so that the two cannot overlap. From "aa" to "aaa" the
    // prefix is 2 and the suffix 0, which leaves one inserted "a".
    const std::size_t suffix = common_suffix(old_text.subspan(prefix), text.subspan(prefix));

    Step step;
    step.offset = static_cast<std::uint32_t>(prefix);
    step.removed.assign(old_text.begin() + static_cast<std::ptrdiff_t>(prefix),
                        old_text.end() - static_cast<std::ptrdiff_t>(suffix));
    step.inserted.assign(text.begin() + static_cast<std::ptrdiff_t>(prefix),
                         text.end() - static_cast<std::ptrdiff_t>(suffix));

    const std::size_t old_lines = lines_.size();
    const std::size_t new_lines = record.line_count;
    // Line lengths are trimmed like the text: splitting the 8 in 5, 8, 4 gives 5, 3, 5, 4, so
    // first and last are both 1, and the step removes 8 and inserts 3, 5.
    std::size_t first = 0;
    while (first < old_lines && first < new_lines && lines_[first] == record.index[first].length) ++first;
    std::size_t last = 0;
    while (last < old_lines - first && last < new_lines - first &&
           lines_[old_lines - 1 - last] == record.index[new_lines - 1 - last].length) {
        ++last;
    }
    step.first_line = static_cast<std::uint32_t>(first);
    step.removed_lines.assign(lines_.begin() + static_cast<std::ptrdiff_t>(first),
                              lines_.end() - static_cast<std::ptrdiff_t>(last));
    step.inserted_lines.resize(new_lines - last - first);
    for (std::size_t i = 0; i < step.inserted_lines.size(); ++i) step.inserted_lines[i] = record.index[first + i].length;
    step.before = before;
    step.after = after;

    // The copy is brought up to the new text here, ready for the next comparison.
    splice(text_, prefix, step.removed.size(), std::span<const std::uint8_t>(step.inserted));
    splice(lines_, first, step.removed_lines.size(), std::span<const std::uint16_t>(step.inserted_lines));
    push(std::move(step));
    return true;
}

void ChangeHistory::record_replacement(const WindowRecord& replaced, std::span<const std::uint8_t> text,
                                       const WindowRecord& record, ViewPlace before, ViewPlace after) {
    if (!started_) {
        start(text, record);
        return;
    }
    Step step;
    step.replaced = std::make_unique<ReplacedDocument>();
    step.replaced->record = replaced;
    // Moved rather than copied; both members are filled again from the new document before the
    // step is pushed.
    step.replaced->text = std::move(text_);
    step.replaced->lines = std::move(lines_);
    step.replaced->saved_at = saved_at_;
    step.before = before;
    step.after = after;
    text_.assign(text.begin(), text.end());
    lines_ = line_lengths(record);
    push(std::move(step));
}

// Undo is the same edit with the removed and inserted sides exchanged. Nothing is written until
// the checks have passed.
bool ChangeHistory::apply(std::span<std::uint8_t> store, WindowRecord& record, const Step& step, bool forward) {
    const std::vector<std::uint8_t>& from = forward ? step.removed : step.inserted;
    const std::vector<std::uint8_t>& to = forward ? step.inserted : step.removed;
    const std::vector<std::uint16_t>& from_lines = forward ? step.removed_lines : step.inserted_lines;
    const std::vector<std::uint16_t>& to_lines = forward ? step.inserted_lines : step.removed_lines;

    const std::size_t count = record.byte_count;
    // This may wrap round if the step does not fit, but the checks below then refuse it.
    const std::size_t new_count = count - from.size() + to.size();
    const std::size_t lines = record.line_count;
    const std::size_t new_lines = lines - from_lines.size() + to_lines.size();
    // The document must hold the text and lines of the last boundary, as the history does.
    if (record.index == nullptr || count != text_.size() || lines != lines_.size() || count > store.size() ||
        step.offset + from.size() > count || new_count > store.size() ||
        step.first_line + from_lines.size() > lines || new_lines > line_index_entries) {
        return false;
    }

    std::uint8_t* const text = store.data();
    const std::size_t tail_from = step.offset + from.size();
    // The tail moves before the new bytes go in, or a longer replacement would overwrite it. With
    // 10 bytes, offset 5, 2 bytes out and 4 in, the 3 bytes at 7 move to 9. The ranges can
    // overlap, hence memmove.
    std::memmove(text + step.offset + to.size(), text + tail_from, count - tail_from);
    std::copy(to.begin(), to.end(), text + step.offset);
    record.byte_count = static_cast<std::uint32_t>(new_count);

    LineEntry* const index = record.index;
    const std::size_t lines_from = step.first_line + from_lines.size();
    // The moved entries still carry their old offsets, which renumber_offsets corrects from
    // first_line on.
    std::memmove(index + step.first_line + to_lines.size(), index + lines_from, (lines - lines_from) * sizeof(LineEntry));
    for (std::size_t i = 0; i < to_lines.size(); ++i) index[step.first_line + i].length = to_lines[i];
    record.line_count = static_cast<std::uint16_t>(new_lines);
    renumber_offsets(record, step.first_line);

    splice(text_, step.offset, from.size(), std::span<const std::uint8_t>(to));
    splice(lines_, step.first_line, from_lines.size(), std::span<const std::uint16_t>(to_lines));
    return true;
}

bool ChangeHistory::swap_documents(std::span<std::uint8_t> store, WindowRecord& record, ReplacedDocument& other) {
    if (record.index == nullptr || record.byte_count != text_.size() || other.text.size() > store.size() ||
        other.lines.size() > line_index_entries) {
        return false;
    }
    // An exchange leaves the outgoing document in the step, so the same call serves undo and then
    // redo.
    std::swap(text_, other.text);
    std::swap(lines_, other.lines);
    std::swap(saved_at_, other.saved_at);
    const WindowRecord current = record;
    take_document_fields(record, other.record);
    other.record = current;

    std::copy(text_.begin(), text_.end(), store.begin());
    record.byte_count = static_cast<std::uint32_t>(text_.size());
    record.line_count = static_cast<std::uint16_t>(lines_.size());
    for (std::size_t i = 0; i < lines_.size(); ++i) record.index[i].length = lines_[i];
    renumber_offsets(record, 0);
    return true;
}

// The document is left as it stands and becomes the new starting point; all steps are lost.
void ChangeHistory::fail(std::span<const std::uint8_t> store, const WindowRecord& record) {
    start(store.first(std::min<std::size_t>(record.byte_count, store.size())), record);
}

std::optional<StepTaken> ChangeHistory::undo(std::span<std::uint8_t> store, WindowRecord& record) {
    if (!can_undo()) return std::nullopt;
    return take(store, record, false);
}

std::optional<StepTaken> ChangeHistory::redo(std::span<std::uint8_t> store, WindowRecord& record) {
    if (!can_redo()) return std::nullopt;
    return take(store, record, true);
}

std::optional<StepTaken> ChangeHistory::take(std::span<std::uint8_t> store, WindowRecord& record, bool forward) {
    // applied_ counts the steps in effect, so it is the index of the next one to redo, and the one
    // before it is the next to undo.
    Step& step = steps_[forward ? applied_ : applied_ - 1];
    const ViewPlace placed = forward ? step.after : step.before;
    if (step.replaced) {
        // Measured before the swap, since bytes_ still holds the step at this size.
        const std::size_t size = step.bytes();
        if (!swap_documents(store, record, *step.replaced)) {
            // This clears steps_, so `step` refers to nothing afterwards.
            fail(store, record);
            return std::nullopt;
        }
        bytes_ = bytes_ - size + step.bytes();
        forward ? ++applied_ : --applied_;
        return StepTaken{placed, true};
    }
    if (!apply(store, record, step, forward)) {
        fail(store, record);
        return std::nullopt;
    }
    forward ? ++applied_ : --applied_;
    // Undoing back to the saved text clears the flag again. A swapped document brings its own flag
    // in its record instead.
    record.modified = !at_saved_point();
    return StepTaken{placed, false};
}

void ChangeHistory::mark_saved() { saved_at_ = position(); }

// With no saved position the comparison is false, whatever the position.
bool ChangeHistory::at_saved_point() const { return saved_at_ == position(); }

}  // namespace wup
