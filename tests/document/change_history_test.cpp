#include "document/change_history.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "document/line_index.h"

namespace wup {
namespace {

// A document store and index of their full sizes, and a record over them.
struct Document {
    std::vector<std::uint8_t> store = std::vector<std::uint8_t>(document_store_bytes);
    std::vector<LineEntry> index = std::vector<LineEntry>(line_index_entries);
    WindowRecord record;

    explicit Document(std::string_view text) {
        record.index = index.data();
        set(text);
    }
    // The text as a file read in, CR LF appended.
    void set(std::string_view text) {
        std::copy(text.begin(), text.end(), store.begin());
        build_index_from_text(store, static_cast<std::uint32_t>(text.size()), record);
    }
    std::span<const std::uint8_t> text() const { return std::span(store).first(record.byte_count); }
    std::string text_string() const { return {text().begin(), text().end()}; }
};

// A text of `size` bytes whose bytes 100 to 2199 are `letter`: each change of the tests below
// changes those 2,100 bytes, so that it takes some 4 KB.
std::string text_with(char letter, std::size_t size) {
    std::string text(size, '.');
    std::fill(text.begin() + 100, text.begin() + 2200, letter);
    return text;
}
char letter_of(int step) { return static_cast<char>('a' + step % 26); }

TEST(ChangeHistory, keeps_every_step_while_they_take_less_than_4_mib) {
    Document d("x\r\n" + std::string(50, '-'));
    ChangeHistory history;
    history.start(d.text(), d.record);
    const std::string first = d.text_string();
    for (int step = 0; step < 1500; ++step) {
        std::string text = d.text_string().substr(0, d.record.byte_count - 2);
        text[3 + step % 50] = letter_of(step);
        d.set(text);
        ASSERT_TRUE(history.record_change(d.text(), d.record, {}, {}));
    }
    EXPECT_EQ(history.step_count(), 1500u);
    EXPECT_LT(history.bytes(), history_kept_bytes);
    for (int step = 0; step < 1500; ++step) ASSERT_TRUE(history.undo(d.store, d.record));
    EXPECT_EQ(d.text_string(), first);
    EXPECT_FALSE(history.undo(d.store, d.record));
}

TEST(ChangeHistory, past_4_mib_keeps_the_last_1000_steps_and_drops_the_oldest) {
    struct Case {
        const char* steps;
        bool replacements;  // each step puts another document in the window, as F8 does
        std::size_t size;   // of the text: each replaced document takes about this much
    };
    for (const Case c : {Case{"changes", false, 3000}, Case{"replaced documents", true, 5000}}) {
        SCOPED_TRACE(c.steps);
        Document d(text_with(letter_of(0), c.size));
        ChangeHistory history;
        history.start(d.text(), d.record);
        constexpr int steps = 1200;
        for (int step = 1; step <= steps; ++step) {
            const WindowRecord before = d.record;
            d.set(text_with(letter_of(step), c.size));
            if (c.replacements) {
                history.record_replacement(before, d.text(), d.record, {}, {});
            } else {
                ASSERT_TRUE(history.record_change(d.text(), d.record, {}, {}));
            }
        }
        EXPECT_EQ(history.step_count(), history_kept_steps);
        EXPECT_GE(history.bytes(), history_kept_bytes);
        for (std::size_t step = 0; step < history_kept_steps; ++step) ASSERT_TRUE(history.undo(d.store, d.record));
        EXPECT_EQ(d.text_string(), text_with(letter_of(steps - 1000), c.size) + "\r\n");
        EXPECT_FALSE(history.undo(d.store, d.record));
        for (std::size_t step = 0; step < history_kept_steps; ++step) ASSERT_TRUE(history.redo(d.store, d.record));
        EXPECT_EQ(d.text_string(), text_with(letter_of(steps), c.size) + "\r\n");
    }
}

TEST(ChangeHistory, the_saved_text_is_known_again_only_at_its_own_step) {
    Document d("abc");
    ChangeHistory history;
    history.start(d.text(), d.record);
    EXPECT_TRUE(history.at_saved_point());
    d.set("abcd");
    history.record_change(d.text(), d.record, {}, {});
    d.set("abcde");
    history.record_change(d.text(), d.record, {}, {});
    history.mark_saved();
    d.record.modified = false;

    ASSERT_TRUE(history.undo(d.store, d.record));
    EXPECT_TRUE(d.record.modified);
    ASSERT_TRUE(history.redo(d.store, d.record));
    EXPECT_FALSE(d.record.modified);
    ASSERT_TRUE(history.undo(d.store, d.record));
    // A new change drops the step that led to the saved text: it cannot come back.
    d.set("abcdX");
    history.record_change(d.text(), d.record, {}, {});
    EXPECT_FALSE(history.redo(d.store, d.record));
    ASSERT_TRUE(history.undo(d.store, d.record));
    EXPECT_TRUE(d.record.modified);
    ASSERT_TRUE(history.undo(d.store, d.record));
    EXPECT_TRUE(d.record.modified);
    EXPECT_EQ(d.text_string(), "abc\r\n");
}

TEST(ChangeHistory, a_document_that_no_longer_holds_what_the_history_expects_is_left_alone) {
    Document d("abc");
    ChangeHistory history;
    history.start(d.text(), d.record);
    d.set("abcd");
    history.record_change(d.text(), d.record, {}, {});
    // Changed behind the history's back: an undo would put the wrong bytes back.
    d.set("abcdefgh");
    EXPECT_FALSE(history.undo(d.store, d.record));
    EXPECT_EQ(d.text_string(), "abcdefgh\r\n");
    EXPECT_FALSE(history.can_undo());
}

}  // namespace
}  // namespace wup
