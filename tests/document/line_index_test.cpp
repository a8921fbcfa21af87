/*
 * Checks how text in the document store is cut into line entries, and how the checker of those
 * entries words its complaints. Most tests put bytes at the front of a full-size store, run a
 * builder over the store and a window record, then compare the entries, the byte count and the
 * stored bytes. The record points into an index array that the test owns, so store, index and
 * record have to stay together. build_index_from_text appends one CR LF, while
 * build_index_from_file makes sure that a last line, empty but for a possible end mark, follows
 * the file's lines.
 */
#include "document/line_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace wup {
namespace {

// A document store and an index of their full sizes, as a record sees them.
struct Document {
    // The record keeps a plain pointer into the index vector, so that vector must not be resized:
    // a reallocation would leave the pointer dangling. Copying is ruled out for a similar reason,
    // since a copied record would still point at the first document's entries.
    Document() { record.index = index.data(); }
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // Puts `text` into the store as the document start sequence reads a file, and indexes it.
    void load(const std::string& text) {
        // std::copy does not check the room, so a text passed here must fit the store. The builder
        // then writes its CR LF directly behind it, at text.size() and text.size() + 1.
        std::copy(text.begin(), text.end(), store.begin());
        build_index_from_text(store, static_cast<std::uint32_t>(text.size()), record);
    }
    // The index has its full size from the start; the entries from line_count on are no part of
    // the document and are left out of the comparison.
    std::vector<LineEntry> lines() const { return {index.begin(), index.begin() + record.line_count}; }
    std::optional<std::string> fault() const { return check_invariants(store, record); }

    std::vector<std::uint8_t> store = std::vector<std::uint8_t>(document_store_bytes);
    std::vector<LineEntry> index = std::vector<LineEntry>(line_index_entries);
    WindowRecord record;
};

struct IndexCase {
    const char* name;
    std::string text;
    std::vector<LineEntry> lines;
    std::vector<std::uint16_t> text_lengths;  // one per line: the characters before the terminator
    // The size of the text plus the two bytes of the appended CR LF.
    std::uint32_t byte_count;
};

TEST(LineIndex, loaded_text_is_split_at_every_line_break_and_ends_in_an_appended_cr_lf) {
    const IndexCase cases[] = {
        {"empty file", "", {{0, 2}}, {0}, 2},
        {"two lines ended by CR LF", "AB\r\nCD\r\n", {{0, 4}, {4, 4}, {8, 2}}, {2, 2, 0}, 10},
        {"no line break", "AB", {{0, 4}}, {2}, 4},
        {"final lone CR stays in the last line", "AB\r", {{0, 5}}, {3}, 5},
        {"lone CR ends a line", "A\rB\r\n", {{0, 2}, {2, 3}, {5, 2}}, {1, 1, 0}, 7},
        {"LF alone is no line break", "A\nB\n", {{0, 6}}, {4}, 6},
        {"file of one CR", "\r", {{0, 3}}, {1}, 3},
        {"line of a lone CR only", "A\r\rB", {{0, 2}, {2, 1}, {3, 3}}, {1, 0, 1}, 6},
        {"two CRs", "\r\r", {{0, 1}, {1, 3}}, {0, 1}, 4},
        {"CR LF only", "\r\n", {{0, 2}, {2, 2}}, {0, 0}, 4},
        {"LF before a final CR", "\n\r", {{0, 4}}, {2}, 4},
        {"CR CR LF", "A\r\r\nB", {{0, 2}, {2, 2}, {4, 3}}, {1, 0, 1}, 7},
    };
    for (const IndexCase& c : cases) {
        SCOPED_TRACE(c.name);
        Document doc;
        doc.load(c.text);
        EXPECT_EQ(doc.lines(), c.lines);
        EXPECT_EQ(doc.record.byte_count, c.byte_count);
        // Entries and byte count could be right without the terminator having been written, so the
        // two bytes are looked up in the store itself.
        EXPECT_EQ(doc.store[c.text.size()], 0x0D);
        EXPECT_EQ(doc.store[c.text.size() + 1], 0x0A);
        EXPECT_EQ(doc.fault(), std::nullopt);
        // The loop indexes text_lengths by line, so a table row with too few lengths has to stop
        // here. The second loop bound keeps entries the builder did not fill from being measured.
        ASSERT_EQ(c.text_lengths.size(), c.lines.size());
        for (std::size_t i = 0; i < c.lines.size() && i < doc.record.line_count; ++i) {
            EXPECT_EQ(text_length(doc.store, doc.index[i]), c.text_lengths[i]) << "line " << i;
            // Text and terminator must add up to the entry: 5 - 3 = 2 for the CR LF after "AB\r",
            // 2 - 1 = 1 for the lone CR after the A of "A\rB\r\n".
            EXPECT_EQ(terminator_length(doc.store, doc.index[i]), c.lines[i].length - c.text_lengths[i]) << "line " << i;
        }
    }
}

struct FileIndexCase {
    const char* name;
    std::string text;
    // Decides whether a final 1Ah is an end mark or an ordinary character.
    LineEnds ends;
    std::vector<LineEntry> lines;
    std::uint32_t byte_count;
};

// "AB" grows by 4 bytes: one CR LF ends its line and another forms the empty line (4, 2). "AB\r\n"
// needs just one pair. "A\rB\r" first gets an LF that completes its final CR, then the empty line:
// 4 + 1 + 2 = 7 bytes. In a DOS text an end mark behind a line break shares the last line, so
// "AB\r\n\x1A" ends in (4, 3); the same bytes as a Linux text get (7, 2) after that.
TEST(LineIndex, a_loaded_file_keeps_its_lines_and_gets_an_empty_last_line_after_them) {
    const FileIndexCase cases[] = {
        {"empty file", "", LineEnds::cr_lf, {{0, 2}, {2, 2}}, 4},
        {"no line break", "AB", LineEnds::cr_lf, {{0, 4}, {4, 2}}, 6},
        {"ends in CR LF", "AB\r\n", LineEnds::cr_lf, {{0, 4}, {4, 2}}, 6},
        {"ends in CR LF CR LF", "AB\r\n\r\n", LineEnds::cr_lf, {{0, 4}, {4, 2}, {6, 2}}, 8},
        {"a final lone CR ends its line", "A\rB\r", LineEnds::cr_lf, {{0, 2}, {2, 3}, {5, 2}}, 7},
        {"a file of one CR", "\r", LineEnds::cr_lf, {{0, 2}, {2, 2}}, 4},
        {"LF alone is no line break", "A\nB\n", LineEnds::cr_lf, {{0, 6}, {6, 2}}, 8},
        // The end mark of a DOS text is looked past: a saved file loads as it always did.
        {"end mark after CR LF", "AB\r\n\x1A", LineEnds::cr_lf, {{0, 4}, {4, 3}}, 7},
        {"end mark after a lone CR", "AB\r\x1A", LineEnds::cr_lf, {{0, 3}, {3, 3}}, 6},
        {"end mark after the text", "AB\x1A", LineEnds::cr_lf, {{0, 5}, {5, 2}}, 7},
        {"end mark alone", "\x1A", LineEnds::cr_lf, {{0, 3}, {3, 2}}, 5},
        {"end mark inside the last line", "A\r\n\x1A" "B", LineEnds::cr_lf, {{0, 3}, {3, 4}, {7, 2}}, 9},
        // In a Linux text 1Ah is a character like any other.
        {"1Ah in a Linux text's last line", "AB\r\n\x1A", LineEnds::lf, {{0, 4}, {4, 3}, {7, 2}}, 9},
        {"Linux text without its last line end", "A\r\nB", LineEnds::lf, {{0, 3}, {3, 3}, {6, 2}}, 8},
    };
    for (const FileIndexCase& c : cases) {
        SCOPED_TRACE(c.name);
        Document doc;
        std::copy(c.text.begin(), c.text.end(), doc.store.begin());
        build_index_from_file(doc.store, static_cast<std::uint32_t>(c.text.size()), c.ends, doc.record);
        EXPECT_EQ(doc.lines(), c.lines);
        EXPECT_EQ(doc.record.byte_count, c.byte_count);
        // Whatever is appended goes behind the file: its own bytes, end mark included, must still
        // stand where they were read.
        EXPECT_EQ(std::string(doc.store.begin(), doc.store.begin() + static_cast<std::ptrdiff_t>(c.text.size())), c.text);
        EXPECT_EQ(doc.fault(), std::nullopt);
    }
}

// A text without a line break takes both appended pairs, so it shows that max_loaded_bytes leaves
// room for 4 more bytes.
TEST(LineIndex, a_loaded_file_of_the_largest_size_fits_the_store_and_a_larger_one_is_refused) {
    Document doc;
    const std::string text(max_loaded_bytes, 'x');
    std::copy(text.begin(), text.end(), doc.store.begin());
    build_index_from_file(doc.store, max_loaded_bytes, LineEnds::cr_lf, doc.record);
    EXPECT_EQ(doc.record.byte_count, max_loaded_bytes + 4);
    EXPECT_EQ(doc.lines(), (std::vector<LineEntry>{{0, max_loaded_bytes + 2}, {max_loaded_bytes + 2, 2}}));
    EXPECT_EQ(doc.fault(), std::nullopt);
    EXPECT_THROW(build_index_from_file(doc.store, max_loaded_bytes + 1, LineEnds::cr_lf, doc.record),
                 std::invalid_argument);
    // Twelve bytes hold 10 characters and one CR LF but not the second pair. The refusal has to
    // come from the size of the store given, as 10 is far below the general limit.
    std::vector<std::uint8_t> small(12);
    EXPECT_THROW(build_index_from_file(small, 10, LineEnds::cr_lf, doc.record), std::invalid_argument);
}

TEST(LineIndex, full_size_files_load_with_any_number_of_lines) {
    struct Big {
        const char* name;
        std::string text;
        std::size_t line_count;
        LineEntry second_to_last;
        LineEntry last;
    };
    std::string rows;
    for (int i = 0; i < 800; ++i) rows += std::string(78, 'x') + "\r\n";
    // The expected entries follow from the sizes. The last of the 800 rows starts at 799 * 80 =
    // 63920. Of the 64000 lone CRs the first 63999 end lines of one byte, and the final one joins
    // the appended CR LF in an entry of length 3, which makes 64000 lines and not 64001.
    const Big cases[] = {
        {"800 rows of 80 bytes", rows, 801, {63920, 80}, {64000, 2}},
        {"one line of 64000 bytes", std::string(max_file_bytes, 'x'), 1, {0, 0}, {0, 64002}},
        {"64000 lone CRs", std::string(max_file_bytes, '\r'), 64000, {63998, 1}, {63999, 3}},
        {"32000 empty lines", [] {
             std::string s;
             for (int i = 0; i < 32000; ++i) s += "\r\n";
             return s;
         }(),
         32001, {63998, 2}, {64000, 2}},
    };
    for (const Big& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.text.size(), max_file_bytes);
        Document doc;
        doc.load(c.text);
        EXPECT_EQ(doc.record.byte_count, 64002u);
        ASSERT_EQ(std::size_t{doc.record.line_count}, c.line_count);
        EXPECT_EQ(doc.index[c.line_count - 1], c.last);
        // With a single line there is no entry before the last, and line_count - 2 would wrap
        // round to a huge index.
        if (c.line_count > 1) {
            EXPECT_EQ(doc.index[c.line_count - 2], c.second_to_last);
        }
        EXPECT_EQ(doc.fault(), std::nullopt);
    }
}

TEST(LineIndex, any_bytes_give_one_line_per_cr_except_a_final_one) {
    // A fixed seed produces the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(1994);
    for (const std::size_t size : {std::size_t{1}, std::size_t{2}, std::size_t{517}, max_file_bytes}) {
        SCOPED_TRACE(size);
        std::string text(size, '\0');
        // Few distinct bytes, so that CR, LF and CR LF pairs turn up often.
        const char alphabet[] = {'\r', '\n', 'a', '\0', '\x1A', '\xFF'};
        for (char& byte : text) byte = alphabet[random() % sizeof alphabet];
        Document doc;
        doc.load(text);
        EXPECT_EQ(doc.fault(), std::nullopt);
        // A CR in the last byte becomes text of the last line and is therefore not counted. The
        // sizes start at 1, so end() - 1 is valid. A CR LF pair counts once because its LF is
        // ignored.
        const auto breaks = std::count(text.begin(), text.end() - 1, '\r');
        EXPECT_EQ(doc.record.line_count, breaks + 1);
        // The last line is skipped, since it may hold that final CR as text.
        for (std::size_t i = 0; i + 1 < doc.record.line_count; ++i) {
            const LineEntry& line = doc.index[i];
            const auto begin = doc.store.begin() + line.offset;
            EXPECT_EQ(std::count(begin, begin + text_length(doc.store, line), 0x0D), 0) << "line " << i;
        }
    }
}

TEST(LineIndex, text_beyond_the_file_limit_or_a_record_without_index_is_refused) {
    Document doc;
    EXPECT_THROW(build_index_from_text(doc.store, max_loaded_bytes + 1, doc.record), std::invalid_argument);
    // Nine characters and a CR LF need 11 bytes, one more than this store has.
    std::vector<std::uint8_t> small(10);
    EXPECT_THROW(build_index_from_text(small, 9, doc.record), std::invalid_argument);
    WindowRecord no_index;
    EXPECT_THROW(build_index_from_text(doc.store, 4, no_index), std::invalid_argument);
    EXPECT_THROW(build_empty_document(doc.store, no_index), std::invalid_argument);
}

TEST(LineIndex, empty_document_is_forty_cr_lf_lines_over_a_cleared_store) {
    Document doc;
    // The vectors start out zeroed, which would pass for a cleared store. Filling both with other
    // values first makes a byte or entry that was left alone show up.
    std::fill(doc.store.begin(), doc.store.end(), std::uint8_t{0xEE});
    std::fill(doc.index.begin(), doc.index.end(), LineEntry{7, 7});
    build_empty_document(doc.store, doc.record);

    EXPECT_EQ(doc.record.line_count, 40);
    EXPECT_EQ(doc.record.byte_count, 80u);
    EXPECT_EQ(doc.index[0], (LineEntry{0, 2}));
    EXPECT_EQ(doc.index[39], (LineEntry{78, 2}));
    for (std::size_t i = 0; i < 80; i += 2) {
        EXPECT_EQ(doc.store[i], 0x0D);
        EXPECT_EQ(doc.store[i + 1], 0x0A);
    }
    EXPECT_TRUE(std::all_of(doc.store.begin() + 80, doc.store.end(), [](std::uint8_t b) { return b == 0; }));
    EXPECT_TRUE(std::all_of(doc.index.begin() + 40, doc.index.end(), [](LineEntry e) { return e == LineEntry{}; }));
    EXPECT_EQ(doc.fault(), std::nullopt);
}

TEST(LineIndex, check_invariants_names_the_first_fault) {
    struct Broken {
        const char* name;
        // A lambda without captures converts to this plain function pointer, so the damage can
        // work on nothing but the document it is handed.
        void (*damage)(Document&);
        const char* fault;
    };
    // Each starts from "AB" CR LF "CD" CR LF: lines (0, 4), (4, 4), (8, 2), byte count 10.
    const Broken cases[] = {
        {"no lines", [](Document& d) { d.record.line_count = 0; }, "the line count is 0"},
        {"first line not at 0", [](Document& d) { d.index[0].offset = 1; }, "line 0: offset 1, expected 0"},
        {"gap between lines", [](Document& d) { d.index[2].offset = 9; }, "line 2: offset 9, expected 8"},
        {"overlapping lines", [](Document& d) { d.index[1].offset = 3; }, "line 1: offset 3, expected 4"},
        {"empty line", [](Document& d) { d.index[1].length = 0; }, "line 1: length 0"},
        {"byte count too large", [](Document& d) { d.record.byte_count = 12; },
         "the lines hold 10 bytes, the byte count says 12"},
        {"byte count too small", [](Document& d) { d.record.byte_count = 9; },
         "line 2: ends at 10, beyond the byte count 9"},
        {"byte count beyond the store", [](Document& d) { d.record.byte_count = 65537; },
         "byte count 65537 exceeds the store's 65536 bytes"},
        {"line without terminator", [](Document& d) { d.store[7] = 'x'; },
         "line 1: does not end in CR LF or a lone CR"},
        {"LF without CR", [](Document& d) { d.store[2] = 'x'; }, "line 0: does not end in CR LF or a lone CR"},
        {"last line ends in a lone CR", [](Document& d) { d.store[9] = 0x0D; },
         "line 2: the last line does not end in CR LF"},
        {"line count short of the text", [](Document& d) { d.record.line_count = 2; },
         "the lines hold 8 bytes, the byte count says 10"},
        {"no index", [](Document& d) { d.record.index = nullptr; }, "the record has no line index"},
    };
    for (const Broken& c : cases) {
        SCOPED_TRACE(c.name);
        Document doc;
        doc.load("AB\r\nCD\r\n");
        // The document must be sound before the damage, or the fault found could have another
        // cause.
        ASSERT_EQ(doc.fault(), std::nullopt);
        c.damage(doc);
        EXPECT_EQ(doc.fault(), std::optional<std::string>(c.fault));
    }
}

TEST(LineIndex, check_invariants_never_reads_beyond_the_text_it_is_given) {
    Document doc;
    doc.load("AB\r\nCD\r\n");
    // The span ends where the last line (8, 2) begins, while the record still claims 10 bytes. The
    // missing two do exist in the store behind it, so a checker that read on would find a sound
    // document and report nothing.
    const std::span<const std::uint8_t> shorter(doc.store.data(), 8);
    EXPECT_EQ(check_invariants(shorter, doc.record),
              std::optional<std::string>("byte count 10 exceeds the 8 bytes of text given"));
}

}  // namespace
}  // namespace wup
