/*
 * Checks the primitives that change a document's text and its line index together, from
 * single-character edits to splitting, joining and deleting lines. A test loads text into an
 * EditedDocument, sets current_line on the active record, then passes a primitive a fresh view, an
 * offset into the whole document and the tail length at that offset. The line being edited is not
 * an argument, so current_line has to be set before the call. Results are compared as text, line
 * lengths and index offsets. Tables cover accepted and refused arguments, and further tests cover
 * the size limits, the shifting of later lines, and agreement between bulk replacement and
 * single-character edits.
 */
#include "document/editing_primitives.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/cursor_locate.h"
#include "platform/assertion.h"
#include "support/edited_document.h"

namespace wup {
namespace {

using test_support::EditedDocument;

using Primitive = EditResult (*)(Editor&);

// The span borrows the characters without copying, so the text behind it must outlive the
// primitive's call. The size comes from the view, so bytes("") is an empty span and no terminating
// zero is counted.
std::span<const std::uint8_t> bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}
// The tail is what lies from the offset to the end of the document: offset 6 of 13 bytes gives 7.
// It depends on the current byte count, so it is taken anew for each edit. The result is 32 bits
// wide because a full store has a tail of 65536 at offset 0.
std::uint32_t tail(Editor& e, std::uint32_t offset) { return tail_length(e.state.active, offset); }
DocumentView doc(Editor& e) { return document_view(e.machine, e.state.active); }

// One accepted edit, with the state expected after it. Neither the starting text nor the edit is
// checked here beyond its outcome.
struct PrimitiveCase {
    const char* name;
    // Written without the last line's terminator: loading adds the final CR LF, which is why the
    // expected text ends in one even where this does not.
    std::string document;
    std::uint16_t current_line;
    // A plain function pointer, so the lambdas in the tables cannot capture anything; their
    // offsets are written out as literals that fit the case's document.
    Primitive primitive;
    std::string text;
    // Lengths count the terminator: "abc" CR LF is 5, "ab" CR is 3.
    std::vector<std::uint16_t> lengths;
};

// "abc" CR LF "xyz" CR LF "q" CR LF: lines (0, 5), (5, 5), (10, 3); 13 bytes.
const std::string three_lines = "abc\r\nxyz\r\nq";
// "ab" CR, a line ended by a lone CR, then "cd" CR LF and "q" CR LF: (0, 3), (3, 4), (7, 3).
const std::string lone_cr_first = "ab\rcd\r\nq";

// Runs every case on a document of its own and checks the text and the index separately, since an
// edit could move the bytes correctly and still leave wrong lengths behind.
TEST(EditingPrimitives, each_primitive_moves_the_text_and_keeps_the_index_in_step) {
    const PrimitiveCase cases[] = {
        {"insert character inside a line", three_lines, 1,
         [](Editor& e) { return insert_character(doc(e), 6, tail(e, 6), 'X'); }, "abc\r\nxXyz\r\nq\r\n", {5, 6, 3}},
        {"insert character at the text's end", three_lines, 1,
         [](Editor& e) { return insert_character(doc(e), 8, tail(e, 8), 'X'); }, "abc\r\nxyzX\r\nq\r\n", {5, 6, 3}},
        {"delete character", three_lines, 1, [](Editor& e) { return delete_character(doc(e), 5, tail(e, 5)); },
         "abc\r\nyz\r\nq\r\n", {5, 4, 3}},
        {"replace characters by more", three_lines, 1,
         [](Editor& e) { return replace_characters(doc(e), 6, tail(e, 6), 1, bytes("XYZ")); }, "abc\r\nxXYZz\r\nq\r\n",
         {5, 7, 3}},
        {"replace characters by fewer", three_lines, 1,
         [](Editor& e) { return replace_characters(doc(e), 5, tail(e, 5), 3, bytes("X")); }, "abc\r\nX\r\nq\r\n",
         {5, 3, 3}},
        {"replace characters by as many", three_lines, 0,
         [](Editor& e) { return replace_characters(doc(e), 1, tail(e, 1), 2, bytes("XY")); }, "aXY\r\nxyz\r\nq\r\n",
         {5, 5, 3}},
        {"replace characters by none removes them", three_lines, 1,
         [](Editor& e) { return replace_characters(doc(e), 6, tail(e, 6), 2, bytes("")); }, "abc\r\nx\r\nq\r\n",
         {5, 3, 3}},
        {"replace no characters at the text's end appends", three_lines, 1,
         [](Editor& e) { return replace_characters(doc(e), 8, tail(e, 8), 0, bytes("XY")); },
         "abc\r\nxyzXY\r\nq\r\n", {5, 7, 3}},
        {"replace characters on the last line", three_lines, 2,
         [](Editor& e) { return replace_characters(doc(e), 10, tail(e, 10), 1, bytes("XY")); },
         "abc\r\nxyz\r\nXY\r\n", {5, 5, 4}},
        {"pad and insert by 3", three_lines, 1, [](Editor& e) { return pad_and_insert(doc(e), 8, tail(e, 8), 3, 'X'); },
         "abc\r\nxyz  X\r\nq\r\n", {5, 8, 3}},
        {"pad and insert by 1 appends", three_lines, 1,
         [](Editor& e) { return pad_and_insert(doc(e), 8, tail(e, 8), 1, 'X'); }, "abc\r\nxyzX\r\nq\r\n", {5, 6, 3}},
        {"split line with left margin 3", three_lines, 1,
         [](Editor& e) { return split_line(doc(e), 6, 1, tail(e, 6), 3); },
         "abc\r\nx\r\n  yz\r\nq\r\n", {5, 3, 6, 3}},
        {"split line at its start", three_lines, 1, [](Editor& e) { return split_line(doc(e), 5, 0, tail(e, 5), 1); },
         "abc\r\n\r\nxyz\r\nq\r\n", {5, 2, 5, 3}},
        {"split line at its end", three_lines, 0, [](Editor& e) { return split_line(doc(e), 3, 3, tail(e, 3), 1); },
         "abc\r\n\r\nxyz\r\nq\r\n", {5, 2, 5, 3}},
        {"join lines", three_lines, 0, [](Editor& e) { return join_lines(doc(e), 3, tail(e, 3)); }, "abcxyz\r\nq\r\n",
         {8, 3}},
        {"delete line", three_lines, 1, [](Editor& e) { return delete_line(doc(e), 5, tail(e, 5)); }, "abc\r\nq\r\n",
         {5, 3}},
        {"delete line 0", three_lines, 0, [](Editor& e) { return delete_line(doc(e), 0, tail(e, 0)); }, "xyz\r\nq\r\n",
         {5, 3}},
        {"lone CR: insert character before the CR", lone_cr_first, 0,
         [](Editor& e) { return insert_character(doc(e), 2, tail(e, 2), 'X'); }, "abX\rcd\r\nq\r\n", {4, 4, 3}},
        {"lone CR: delete character", lone_cr_first, 0,
         [](Editor& e) { return delete_character(doc(e), 1, tail(e, 1)); },
         "a\rcd\r\nq\r\n", {2, 4, 3}},
        {"lone CR: pad and insert keeps the one-byte terminator", lone_cr_first, 0,
         [](Editor& e) { return pad_and_insert(doc(e), 2, tail(e, 2), 2, 'X'); }, "ab X\rcd\r\nq\r\n", {5, 4, 3}},
        {"lone CR: split gives the CR to the new line", lone_cr_first, 0,
         [](Editor& e) { return split_line(doc(e), 1, 1, tail(e, 1), 1); }, "a\r\nb\rcd\r\nq\r\n", {3, 2, 4, 3}},
        {"lone CR: join removes the CR alone", lone_cr_first, 0,
         [](Editor& e) { return join_lines(doc(e), 2, tail(e, 2)); }, "abcd\r\nq\r\n", {6, 3}},
        {"lone CR: join onto a lone CR line", "ab\r\ncd\rq", 0,
         [](Editor& e) { return join_lines(doc(e), 2, tail(e, 2)); },
         "abcd\rq\r\n", {5, 3}},
        {"lone CR: replace characters before the CR", lone_cr_first, 0,
         [](Editor& e) { return replace_characters(doc(e), 1, tail(e, 1), 1, bytes("XYZ")); }, "aXYZ\rcd\r\nq\r\n",
         {5, 4, 3}},
        {"lone CR: delete line", lone_cr_first, 0, [](Editor& e) { return delete_line(doc(e), 0, tail(e, 0)); },
         "cd\r\nq\r\n", {4, 3}},
        {"a line of a lone CR only joins", "a\r\rb", 1, [](Editor& e) { return join_lines(doc(e), 2, tail(e, 2)); },
         "a\rb\r\n", {2, 3}},
    };
    for (const PrimitiveCase& c : cases) {
        SCOPED_TRACE(c.name);
        EditedDocument t;
        t.give_document(c.document);
        // Set after loading and before the call, because the primitive reads the line to edit from
        // the record.
        t.editor.state.active.current_line = c.current_line;
        EXPECT_EQ(c.primitive(t.editor), EditResult::done);
        t.expect_invariants();
        EXPECT_EQ(t.text(), c.text);
        // The byte count covers every terminator, including the final one.
        EXPECT_EQ(t.editor.state.active.byte_count, c.text.size());
        EXPECT_EQ(t.line_lengths(), c.lengths);
    }
}

// Each case breaks a rule that ties the offset, tail, column or count to the current line. The
// outcome depends on the build: a failed assertion where assertions are active, otherwise a
// refusal that leaves text and index as they were.
TEST(EditingPrimitives, arguments_that_do_not_fit_the_current_line_change_nothing) {
    struct Refusal {
        const char* name;
        std::uint16_t current_line;
        Primitive primitive;
    };
    const Refusal cases[] = {
        {"a tail that does not reach the byte count", 1, [](Editor& e) { return insert_character(doc(e), 6, 3, 'X'); }},
        {"an offset beyond the byte count", 1, [](Editor& e) { return delete_character(doc(e), 99, 0); }},
        {"insert between CR and LF", 0, [](Editor& e) { return insert_character(doc(e), 4, tail(e, 4), 'X'); }},
        {"insert into the next line", 0, [](Editor& e) { return insert_character(doc(e), 6, tail(e, 6), 'X'); }},
        {"delete the terminator", 0, [](Editor& e) { return delete_character(doc(e), 3, tail(e, 3)); }},
        {"replace characters into the terminator", 0,
         [](Editor& e) { return replace_characters(doc(e), 2, tail(e, 2), 2, bytes("X")); }},
        {"replace characters of the next line", 0,
         [](Editor& e) { return replace_characters(doc(e), 5, tail(e, 5), 1, bytes("X")); }},
        {"pad and insert inside the text", 0, [](Editor& e) { return pad_and_insert(doc(e), 2, tail(e, 2), 1, 'X'); }},
        {"pad and insert by 0", 0, [](Editor& e) { return pad_and_insert(doc(e), 3, tail(e, 3), 0, 'X'); }},
        {"split at a column that is not the offset's", 0,
         [](Editor& e) { return split_line(doc(e), 1, 2, tail(e, 1), 1); }},
        {"split with left margin 0", 0,
         [](Editor& e) { return split_line(doc(e), 1, 1, tail(e, 1), 0); }},
        {"join away from the terminator", 0, [](Editor& e) { return join_lines(doc(e), 2, tail(e, 2)); }},
        {"join on the last line", 2, [](Editor& e) { return join_lines(doc(e), 11, tail(e, 11)); }},
        {"delete line from inside it", 1, [](Editor& e) { return delete_line(doc(e), 6, tail(e, 6)); }},
        {"delete the last line", 2, [](Editor& e) { return delete_line(doc(e), 10, tail(e, 10)); }},
        {"a current line below the last", 3, [](Editor& e) { return insert_character(doc(e), 13, 0, 'X'); }},
        {"a record without a store", 0,
         [](Editor& e) {
             // The segment is cleared before doc() builds the view and put back before returning,
             // because the checks that follow a refusal read the document through this same
             // record.
             const std::uint16_t store = e.state.active.text_segment;
             e.state.active.text_segment = 0;
             const EditResult result = insert_character(doc(e), 0, tail(e, 0), 'X');
             e.state.active.text_segment = store;
             return result;
         }},
    };
    // In this style the child process runs the test binary afresh instead of continuing from a
    // fork. GoogleTest restores its flags after each test, so every test that wants the style sets
    // it itself.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        EditedDocument t;
        t.give_document(three_lines);
        t.editor.state.active.current_line = c.current_line;
        // No correct caller asks for these: where assertions are checked, the program stops.
        if constexpr (platform::assertions_active) {
            // The statement runs in a child process, so the parent's document is not touched, and
            // the pattern is matched against what the child writes to stderr.
            EXPECT_DEATH(c.primitive(t.editor), "assertion failed");
        } else {
            EXPECT_EQ(c.primitive(t.editor), EditResult::refused);
            t.expect_invariants();
            // The CR LF is the one added on loading; a refusal must leave the loaded text, not
            // just the constant.
            EXPECT_EQ(t.text(), three_lines + "\r\n");
            EXPECT_EQ(t.line_lengths(), (std::vector<std::uint16_t>{5, 5, 3}));
        }
    }
}

// The arguments fit the current line, so the edit is carried out, and the damage further down the
// index is found by the check that follows it.
TEST(EditingPrimitives, an_index_torn_beyond_the_current_line_stops_the_program_after_the_edit) {
    if constexpr (!platform::assertions_active) GTEST_SKIP() << "assertions are not checked in this build";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EditedDocument t;
    t.give_document(three_lines);
    t.editor.state.active.index[2].offset = 11;  // one past where line 1 ends
    t.editor.state.active.current_line = 0;
    EXPECT_DEATH(insert_character(doc(t.editor), 0, tail(t.editor, 0), 'X'),
                 "assertion failed: !fault \\(line 2: offset 12, expected 11\\)");
}

// Fills the store to its last byte, then tries growth through four primitives, an edit of equal
// size and one that shrinks the text.
TEST(EditingPrimitives, nothing_grows_past_the_65536_bytes_of_the_store) {
    EditedDocument t;
    t.give_document(test_support::document_of_size("abc\r\n", 64002));
    WindowRecord& record = t.editor.state.active;
    record.current_line = 0;
    // The primitives leave the edit size limit to their callers: this fills the store.
    ASSERT_EQ(pad_and_insert(doc(t.editor), 3, tail(t.editor, 3), 65536 - 64002, 'X'), EditResult::done);
    // One more than 16 bits can hold, so the byte count needs a wider type than the line lengths.
    EXPECT_EQ(record.byte_count, 65536u);
    t.expect_invariants();

    const std::string full = t.text();
    EXPECT_EQ(insert_character(doc(t.editor), 0, tail(t.editor, 0), 'X'), EditResult::no_room);
    EXPECT_EQ(pad_and_insert(doc(t.editor), 1537, tail(t.editor, 1537), 1, 'X'), EditResult::no_room);
    EXPECT_EQ(split_line(doc(t.editor), 0, 0, tail(t.editor, 0), 1), EditResult::no_room);
    EXPECT_EQ(replace_characters(doc(t.editor), 0, tail(t.editor, 0), 1, bytes("XY")), EditResult::no_room);
    EXPECT_EQ(t.text(), full);
    // Replacing without growth needs no room.
    EXPECT_EQ(replace_characters(doc(t.editor), 0, tail(t.editor, 0), 2, bytes("XY")), EditResult::done);
    // The first two bytes are overwritten and the rest stays in place, since equal counts move no
    // tail.
    EXPECT_EQ(t.text(), "XY" + full.substr(2));
    t.expect_invariants();

    // Shrinking must work on a full store too, with a tail of 65536 bytes going in.
    EXPECT_EQ(delete_character(doc(t.editor), 0, tail(t.editor, 0)), EditResult::done);
    EXPECT_EQ(record.byte_count, 65535u);
    t.expect_invariants();
}

// Separates the limit of one line from that of the store by making a single line hold the whole
// document.
TEST(EditingPrimitives, a_line_grows_no_longer_than_its_16_bit_length_holds) {
    EditedDocument t;
    t.give_document(std::string(64000, 'a'));  // one line of 64002 bytes, the last
    WindowRecord& record = t.editor.state.active;
    record.current_line = 0;
    // The padding is one byte less than would fill the store: 64002 + 1533 = 65535, the largest
    // 16-bit value. The text then ends at 65533, ahead of its CR LF.
    ASSERT_EQ(pad_and_insert(doc(t.editor), 64000, tail(t.editor, 64000), 1533, 'X'), EditResult::done);
    EXPECT_EQ(record.index[0].length, 65535);

    // The store still has a byte to spare, the line's length field has not.
    EXPECT_EQ(insert_character(doc(t.editor), 0, tail(t.editor, 0), 'X'), EditResult::no_room);
    EXPECT_EQ(pad_and_insert(doc(t.editor), 65533, tail(t.editor, 65533), 1, 'X'), EditResult::no_room);
    EXPECT_EQ(replace_characters(doc(t.editor), 0, tail(t.editor, 0), 0, bytes("X")), EditResult::no_room);
    EXPECT_EQ(record.byte_count, 65535u);
    t.expect_invariants();
}

// Splitting "ab" at column 1 with margin 4 adds CR LF and three spaces, 5 bytes. The old lines at
// 4, 8 and 12 therefore move to 9, 13 and 17, while the new line starts at 3, after "a" CR LF.
TEST(EditingPrimitives, the_lines_after_the_change_move_by_the_bytes_added_or_removed) {
    EditedDocument t;
    t.give_document("ab\r\ncd\r\nef\r\ngh");
    WindowRecord& record = t.editor.state.active;
    record.current_line = 0;
    ASSERT_EQ(split_line(doc(t.editor), 1, 1, tail(t.editor, 1), 4), EditResult::done);
    std::vector<std::uint16_t> offsets;
    for (std::size_t i = 0; i < record.line_count; ++i) offsets.push_back(record.index[i].offset);
    EXPECT_EQ(offsets, (std::vector<std::uint16_t>{0, 3, 9, 13, 17}));
    EXPECT_EQ(record.line_count, 5);
}

// Documents of 1 to 14 lines of different lengths, changed in each line: every line after it
// starts where the one before it ends, and no length but the changed line's moves.
TEST(EditingPrimitives, every_line_after_the_change_moves_and_only_its_offset_does) {
    // An edit made at the start of a line, with the net number of bytes it adds; negative when it
    // removes.
    struct Change {
        const char* name;
        EditResult (*apply)(Editor&, std::uint32_t line_start);
        int growth;
    };
    const Change changes[] = {
        {"insert", [](Editor& e, std::uint32_t at) { return insert_character(doc(e), at, tail(e, at), 'X'); }, 1},
        {"delete", [](Editor& e, std::uint32_t at) { return delete_character(doc(e), at, tail(e, at)); }, -1},
        {"replace by four", [](Editor& e, std::uint32_t at) {
             return replace_characters(doc(e), at, tail(e, at), 1, bytes("WXYZ"));
         }, 3},
    };
    for (const Change& change : changes) {
        for (std::uint16_t lines = 1; lines <= 14; ++lines) {
            std::string document;
            for (std::uint16_t i = 0; i < lines; ++i) {
                if (i > 0) document += "\r\n";
                // Texts run from 2 to 6 characters, so there is a first character to delete or
                // replace in every line. A different letter per line tells the lines apart.
                document += std::string(2u + i % 5u, static_cast<char>('a' + i));
            }
            for (std::uint16_t line = 0; line < lines; ++line) {
                SCOPED_TRACE(testing::Message() << change.name << ", " << lines << " lines, at line " << line);
                EditedDocument t;
                t.give_document(document);
                WindowRecord& record = t.editor.state.active;
                // Taken before the edit, as the expected lengths are these with just one entry
                // changed.
                const std::vector<std::uint16_t> lengths_before = t.line_lengths();
                record.current_line = line;
                ASSERT_EQ(change.apply(t.editor, record.index[line].offset), EditResult::done);
                std::vector<std::uint16_t> lengths = lengths_before;
                lengths[line] = static_cast<std::uint16_t>(lengths[line] + change.growth);
                EXPECT_EQ(t.line_lengths(), lengths);
                std::uint32_t start = 0;
                for (std::uint16_t i = 0; i < record.line_count; ++i) {
                    EXPECT_EQ(record.index[i].offset, start) << "line " << i;
                    EXPECT_EQ(record.index[i].length, lengths[i]) << "line " << i;
                    start += lengths[i];
                }
                t.expect_invariants();
            }
        }
    }
}

// Uses the single-character primitives as the reference for replace_characters, over random places
// and sizes. The document mixes CR LF, a lone CR and an empty line, so both terminators and a text
// of length 0 can come up.
TEST(EditingPrimitives, replacing_characters_gives_what_deleting_and_inserting_them_one_by_one_gives) {
    const std::string document = "alpha beta\r\n\r\ngamma\rdelta epsilon\r\nzeta";
    // A fixed seed makes every run go through the same rounds, so a failure can be repeated.
    std::uint32_t seed = 12345;
    // Gives a number from 0 to below - 1; below must not be 0, hence the + 1 at the calls whose
    // range may be empty. The unsigned multiplication wraps by definition, and the upper half is
    // used because the low bits of such a generator repeat quickly.
    const auto next = [&seed](std::uint32_t below) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % below;
    };
    for (int round = 0; round < 300; ++round) {
        EditedDocument whole, by_byte;
        whole.give_document(document);
        by_byte.give_document(document);
        // A reference, so the byte count read at the end of the round is the one after the edit.
        // The entry below is a copy and keeps the line's place from before it.
        const WindowRecord& record = whole.editor.state.active;
        const std::uint16_t line = static_cast<std::uint16_t>(next(record.line_count));
        const LineEntry entry = record.index[line];
        const std::uint16_t length = text_length(document_text(whole.editor.machine, record), entry);
        // The column may equal the text length, which means appending before the terminator. The
        // removed count then stops at the end of the text: with length 5 and column 3 it is 0 to
        // 2, and on an empty line both are 0.
        const std::uint32_t column = next(length + 1u);
        const auto removed = static_cast<std::uint16_t>(next(length - column + 1u));
        std::string inserted(next(6), ' ');
        for (char& c : inserted) c = static_cast<char>('A' + next(26));
        SCOPED_TRACE(testing::Message() << "line " << line << ", column " << column << ", " << removed
                                        << " removed, \"" << inserted << "\" inserted");

        whole.editor.state.active.current_line = line;
        by_byte.editor.state.active.current_line = line;
        const std::uint32_t offset = entry.offset + column;
        ASSERT_EQ(replace_characters(doc(whole.editor), offset, tail(whole.editor, offset), removed, bytes(inserted)),
                  EditResult::done);
        // The offset stays the same, because each deletion brings the next character down to it.
        for (std::uint16_t i = 0; i < removed; ++i) {
            ASSERT_EQ(delete_character(doc(by_byte.editor), offset, tail(by_byte.editor, offset)), EditResult::done);
        }
        // Here the position advances with each character; inserting at a fixed offset would
        // reverse the text.
        for (std::size_t i = 0; i < inserted.size(); ++i) {
            const auto at = static_cast<std::uint32_t>(offset + i);
            ASSERT_EQ(insert_character(doc(by_byte.editor), at, tail(by_byte.editor, at),
                                       static_cast<std::uint8_t>(inserted[i])),
                      EditResult::done);
        }
        whole.expect_invariants();
        EXPECT_EQ(whole.text(), by_byte.text());
        EXPECT_EQ(whole.line_lengths(), by_byte.line_lengths());
        EXPECT_EQ(record.byte_count, by_byte.editor.state.active.byte_count);
    }
}

}  // namespace
}  // namespace wup
