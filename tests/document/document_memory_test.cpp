/*
 * Places the texts of two documents in expanded or conventional memory and checks them through
 * set-up, page switches, failures and release. The tests pick a machine size, in expanded memory
 * pages and then conventional kilobytes, force errors on chosen manager calls, and run the first
 * document's set-up before the second's. Documents in expanded memory share one page frame, so a
 * text can be read or loaded only while its own pages are mapped, and switch_page_maps has to come
 * before any use of the other one. The flags in the memory state record which pages are held and
 * which document is mapped.
 */
#include "document/document_memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "core/status_line.h"
#include "document/line_index.h"
#include "support/editor_on_test_machine.h"

namespace wup {
namespace {

using platform::ExpandedMemory;
using test_support::EditorOnTestMachine;
using test_support::MachineSize;
using Function = ExpandedMemory::Function;

constexpr std::uint8_t refused_by_manager = platform::ems_status::software_malfunction;

// Where a record's text lies, as store_of works it out from the segment.
enum class Store { none, expanded, conventional };

// The first document's set-up as the start-up runs it, the second's as the first Alt+W does.
bool set_up_first(Editor& editor) {
    return set_up_first_document(editor.machine, editor.state.memory, editor.state.active);
}
bool set_up_second(Editor& editor) {
    EditorState& state = editor.state;
    // The second document gets index entries of its own, to which its record then points; sharing
    // the first one's would mix up their lines.
    return set_up_second_document(editor.machine, state.memory, state.windows.right_record, state.second_index.data());
}

Store store_of(const WindowRecord& record) {
    // Segment 0 marks a record without a store. Two documents in expanded memory have the same
    // segment, so the answer does not tell which of them is mapped.
    if (record.text_segment == 0) return Store::none;
    return record.text_segment == ExpandedMemory::frame_segment ? Store::expanded : Store::conventional;
}

// Reads `text` into the record's store and indexes it, as the document start sequence does.
void load(Editor& editor, WindowRecord& record, const std::string& text) {
    // For a document in expanded memory this is the frame as it is mapped now, so the caller has
    // to switch to that document first or the other one is overwritten.
    const std::span<std::uint8_t> store = document_text(editor.machine, record);
    // A fatal failure ends this helper but not the test that called it.
    ASSERT_EQ(store.size(), document_store_bytes);
    std::copy(text.begin(), text.end(), store.begin());
    // Indexing appends CR LF even after a text that ends in one: "first" is then held as 7 bytes,
    // and "first\r\n" as 9 with an empty second line.
    build_index_from_text(store, static_cast<std::uint32_t>(text.size()), record);
}

// The record's text as its store shows it now, terminators included.
std::string text_of(Editor& editor, const WindowRecord& record) {
    const std::span<std::uint8_t> store = document_text(editor.machine, record);
    // Guards the copy below against reading past the span, which is empty for a record without a
    // store, and gives a failed comparison a readable text.
    if (store.size() < record.byte_count) return "<no store>";
    return std::string(store.begin(), store.begin() + record.byte_count);
}

std::string forty_empty_lines() {
    std::string text;
    // 40 lines of 2 bytes make 80 bytes, the text that a second document holds right after its
    // set-up.
    for (int i = 0; i < 40; ++i) text += "\r\n";
    return text;
}

struct MemoryPath {
    const char* name;
    MachineSize size;
    // Called without a null check, so a path with nothing to prepare names the empty function
    // below.
    void (*prepare)(EditorOnTestMachine&);  // before the first document's set-up
    std::uint8_t first_flags;
    bool ems_in_use;  // selects the memory label
    // The flags after both set-ups. They equal first_flags wherever the second document ends up in
    // conventional memory.
    std::uint8_t both_flags;
    Store second;
    std::size_t handles;  // held once both documents are set up
};

void nothing(EditorOnTestMachine&) {}

// A store takes four pages, so 4 to 7 free pages hold one document and 8 hold both. The flags show
// how far the set-up got: 01h where the status call fails, 03h where a later step does, 07h once
// the first document has its pages, 27h when a second could share the frame, and 3Fh after it has
// joined. 80h is the state without a usable manager.
const MemoryPath memory_paths[] = {
    {"no manager", {0}, nothing, 0x80, false, 0x80, Store::conventional, 0},
    {"device name differs in its eighth character", {64},
     [](EditorOnTestMachine& t) { t.machine.set_ems_device_name(std::array<std::uint8_t, 8>{'E', 'M', 'M', 'X', 'X', 'X', 'X', '1'}); }, 0x80,
     false, 0x80, Store::conventional, 0},
    // Were the manager asked, its refused status call would leave 01h in the flags.
    {"refused by the option", {64},
     [](EditorOnTestMachine& t) {
         // Has to be in place before the first set-up, which reads it to decide whether to ask the
         // manager at all.
         t.editor.state.memory.ems_flags = ems_flag::refused;
         t.machine.ems().force_status(Function::get_status, refused_by_manager);
     },
     0x80, false, 0x80, Store::conventional, 0},
    {"3 free pages", {3}, nothing, 0x03, false, 0x03, Store::conventional, 0},
    {"4 free pages", {4}, nothing, 0x07, true, 0x07, Store::conventional, 1},
    {"7 free pages", {7}, nothing, 0x07, true, 0x07, Store::conventional, 1},
    {"8 free pages", {8}, nothing, 0x27, true, 0x3F, Store::expanded, 2},
    {"64 free pages", {64}, nothing, 0x27, true, 0x3F, Store::expanded, 2},
    {"status refused", {64}, [](EditorOnTestMachine& t) { t.machine.ems().force_status(Function::get_status, 0x80); },
     0x01, false, 0x01, Store::conventional, 0},
    {"page frame refused", {64},
     [](EditorOnTestMachine& t) { t.machine.ems().force_status(Function::get_page_frame, 0x80); }, 0x03, false, 0x03,
     Store::conventional, 0},
    {"mappable pages refused", {64},
     [](EditorOnTestMachine& t) { t.machine.ems().force_status(Function::mappable_pages, 0x80); }, 0x03, false, 0x03,
     Store::conventional, 0},
    {"page counts refused", {64},
     [](EditorOnTestMachine& t) { t.machine.ems().force_status(Function::get_page_counts, 0x80); }, 0x03, false, 0x03,
     Store::conventional, 0},
    {"allocation refused", {64},
     [](EditorOnTestMachine& t) { t.machine.ems().force_status(Function::allocate, 0x85); }, 0x03, false, 0x03,
     Store::conventional, 0},
    {"mapping refused", {64}, [](EditorOnTestMachine& t) { t.machine.ems().force_status(Function::map_pages, 0x80); },
     0x03, false, 0x03, Store::conventional, 0},
    // Without the first document's context the frame cannot be shared.
    {"page map context refused", {64},
     [](EditorOnTestMachine& t) { t.machine.ems().force_status(Function::page_map_context, 0x80); }, 0x07, true, 0x07,
     Store::conventional, 1},
};

TEST(DocumentMemory, each_set_up_path_places_the_documents_and_sets_the_flags) {
    for (const MemoryPath& path : memory_paths) {
        SCOPED_TRACE(path.name);
        EditorOnTestMachine t(path.size);
        Editor& editor = t.editor;
        const MemoryState& memory = editor.state.memory;
        // The errors have to be forced before the first set-up, since most of these rows fail
        // during it.
        path.prepare(t);

        ASSERT_TRUE(set_up_first(editor));
        EXPECT_EQ(memory.ems_flags, path.first_flags);
        EXPECT_EQ(memory.ems_in_use, path.ems_in_use);
        EXPECT_EQ(store_of(editor.state.active), path.ems_in_use ? Store::expanded : Store::conventional);
        EXPECT_EQ(document_text(editor.machine, editor.state.active).size(), document_store_bytes);
        // Falling back to conventional memory is no error, so no message may appear.
        EXPECT_EQ(t.machine.console_text(), "");
        draw_memory_label(editor);
        // The shorter label is padded to the ten characters of the longer one, so that neither
        // leaves a remnant of the other.
        EXPECT_EQ(t.machine.text(23, 47, 10), path.ems_in_use ? "EMS MEMORY" : "LOW RAM   ");
        load(editor, editor.state.active, "first\r\n");

        ASSERT_TRUE(set_up_second(editor));
        EXPECT_EQ(memory.ems_flags, path.both_flags);
        EXPECT_EQ(store_of(editor.state.windows.right_record), path.second);
        EXPECT_EQ(t.machine.ems().handles_in_use(), path.handles);
        EXPECT_FALSE(memory.allocation_failed);
        // The first document is what the frame shows after the second one's set-up.
        EXPECT_EQ(text_of(editor, editor.state.active), "first\r\n\r\n");

        // Brings the second document into the frame where the two share it. Where the second lies
        // outside, the call changes nothing.
        switch_page_maps(editor.machine, editor.state.memory);
        const WindowRecord& right = editor.state.windows.right_record;
        EXPECT_EQ(right.index, editor.state.second_index.data());
        EXPECT_EQ(right.line_count, 40);
        EXPECT_EQ(right.byte_count, 80u);
        EXPECT_EQ(text_of(editor, right), forty_empty_lines());
        // The index has to agree with the text from the start, before anything is loaded into the
        // second document.
        EXPECT_EQ(check_invariants(document_text(editor.machine, right), right), std::nullopt);
    }
}

TEST(DocumentMemory, documents_sharing_the_frame_keep_their_text_across_switches) {
    EditorOnTestMachine t;
    Editor& editor = t.editor;
    const MemoryState& memory = editor.state.memory;
    ASSERT_TRUE(set_up_first(editor));
    load(editor, editor.state.active, "first document");
    ASSERT_TRUE(set_up_second(editor));
    // The second set-up has to leave the first document mapped, although it needed the frame to
    // fill the second one's store.
    EXPECT_EQ(memory.ems_flags & ems_flag::second_mapped, 0);

    switch_page_maps(editor.machine, editor.state.memory);
    EXPECT_NE(memory.ems_flags & ems_flag::second_mapped, 0);
    // Written after the switch, so this text goes into the second document's pages.
    load(editor, editor.state.windows.right_record, "the second");
    // Each round begins and ends with the second document mapped. Repeating it shows that a switch
    // saves a state from which the next one can start.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        switch_page_maps(editor.machine, editor.state.memory);
        EXPECT_EQ(memory.ems_flags & ems_flag::second_mapped, 0);
        EXPECT_EQ(text_of(editor, editor.state.active), "first document\r\n");
        switch_page_maps(editor.machine, editor.state.memory);
        EXPECT_NE(memory.ems_flags & ems_flag::second_mapped, 0);
        EXPECT_EQ(text_of(editor, editor.state.windows.right_record), "the second\r\n");
    }
}

TEST(DocumentMemory, switching_maps_the_right_pages_when_the_manager_refuses_saved_contexts) {
    EditorOnTestMachine t;
    Editor& editor = t.editor;
    ASSERT_TRUE(set_up_first(editor));
    load(editor, editor.state.active, "first");
    ASSERT_TRUE(set_up_second(editor));
    switch_page_maps(editor.machine, editor.state.memory);
    load(editor, editor.state.windows.right_record, "second");

    // Refused after one normal switch, so contexts already exist. Both directions then have to
    // work by mapping the pages one document at a time.
    t.machine.ems().force_status(Function::page_map_context, 0x80);
    switch_page_maps(editor.machine, editor.state.memory);
    EXPECT_EQ(editor.state.memory.ems_flags & ems_flag::second_mapped, 0);
    EXPECT_EQ(text_of(editor, editor.state.active), "first\r\n");
    switch_page_maps(editor.machine, editor.state.memory);
    EXPECT_NE(editor.state.memory.ems_flags & ems_flag::second_mapped, 0);
    EXPECT_EQ(text_of(editor, editor.state.windows.right_record), "second\r\n");
}

TEST(DocumentMemory, a_second_document_outside_the_frame_never_changes_the_mapping) {
    // The first document takes 4 of the 6 pages, and the 2 left are too few for the second, which
    // goes to conventional memory.
    EditorOnTestMachine t({6});
    Editor& editor = t.editor;
    ASSERT_TRUE(set_up_first(editor));
    load(editor, editor.state.active, "first");
    ASSERT_TRUE(set_up_second(editor));
    // No switch is needed before this load, as the second store is not in the frame.
    load(editor, editor.state.windows.right_record, "second");
    const std::uint8_t flags = editor.state.memory.ems_flags;

    // An odd number of calls, so a flag that was flipped each time would end up different.
    for (int i = 0; i < 3; ++i) switch_page_maps(editor.machine, editor.state.memory);
    EXPECT_EQ(editor.state.memory.ems_flags, flags);
    EXPECT_EQ(text_of(editor, editor.state.active), "first\r\n");
    EXPECT_EQ(text_of(editor, editor.state.windows.right_record), "second\r\n");
}

TEST(DocumentMemory, the_first_store_needs_64_kilobytes_of_conventional_memory) {
    for (const std::uint32_t kilobytes : {63u, 64u}) {
        SCOPED_TRACE(kilobytes);
        // No expanded memory pages, so the store can come from conventional memory alone, and 63
        // and 64 lie on either side of its size.
        EditorOnTestMachine t({0, kilobytes});
        const bool enough = kilobytes >= 64;
        EXPECT_EQ(set_up_first(t.editor), enough);
        EXPECT_EQ(t.editor.state.memory.allocation_failed, !enough);
        EXPECT_EQ(t.machine.console_text(), enough ? "" : "Not enough memory to load");
        EXPECT_EQ(store_of(t.editor.state.active), enough ? Store::conventional : Store::none);
    }
}

TEST(DocumentMemory, a_failed_second_set_up_gives_back_what_it_got_and_leaves_the_first_document) {
    struct Failure {
        const char* name;
        MachineSize size;
        bool refuse_expanded_memory;
        // The same flags as after the first set-up alone: the failed attempt has to leave no trace
        // in them.
        std::uint8_t flags;  // after the failure
        std::size_t handles;
        // The first document's store if it is conventional, and otherwise none.
        std::size_t blocks;
    };
    // Each size runs short at a chosen step. Of 148 KB the two stores take 128 and leave 20, and
    // of 84 KB the second store leaves 20 as well, too little for the block. Of 100 KB the first
    // store leaves 36, too little for another 64.
    const Failure cases[] = {
        {"no room for the block, second in expanded memory", {64, 16}, false, 0x27, 1, 0},
        {"no room for the block, second conventional", {6, 84}, false, 0x07, 1, 0},
        {"no room for the block, both conventional", {0, 148}, false, 0x80, 0, 1},
        {"no room for the second store", {0, 100}, false, 0x80, 0, 1},
        {"no room for the second store, refused", {64, 100}, true, 0x80, 0, 1},
    };
    for (const Failure& c : cases) {
        SCOPED_TRACE(c.name);
        EditorOnTestMachine t(c.size);
        Editor& editor = t.editor;
        if (c.refuse_expanded_memory) editor.state.memory.ems_flags = ems_flag::refused;
        ASSERT_TRUE(set_up_first(editor));
        load(editor, editor.state.active, "keep me\r\n");

        EXPECT_FALSE(set_up_second(editor));
        const MemoryState& memory = editor.state.memory;
        EXPECT_TRUE(memory.allocation_failed);
        EXPECT_EQ(memory.ems_flags, c.flags);
        EXPECT_EQ(t.machine.ems().handles_in_use(), c.handles);
        EXPECT_EQ(t.machine.conventional_memory().blocks_in_use(), c.blocks);
        // The record must not keep the segment of a store that has been given back.
        EXPECT_EQ(store_of(editor.state.windows.right_record), Store::none);
        EXPECT_EQ(text_of(editor, editor.state.active), "keep me\r\n\r\n");
        const WindowRecord& active = editor.state.active;
        EXPECT_EQ(check_invariants(document_text(editor.machine, active), active), std::nullopt);
        EXPECT_TRUE(screen_save_area(editor.machine, editor.state.memory).empty());
    }
}

TEST(DocumentMemory, manager_errors_at_the_second_set_up_put_it_in_conventional_memory) {
    // Three different steps of the second set-up, so what has to be undone differs from one case
    // to the next.
    const Function refused[] = {Function::allocate, Function::map_pages, Function::page_map_context};
    for (const Function function : refused) {
        SCOPED_TRACE(static_cast<int>(function));
        EditorOnTestMachine t;
        Editor& editor = t.editor;
        ASSERT_TRUE(set_up_first(editor));
        load(editor, editor.state.active, "first");
        // Forced after the first set-up, which has to succeed in expanded memory.
        t.machine.ems().force_status(function, 0x80);

        ASSERT_TRUE(set_up_second(editor));
        EXPECT_EQ(editor.state.memory.ems_flags, 0x07);
        EXPECT_EQ(store_of(editor.state.windows.right_record), Store::conventional);
        // Mapping needs a handle, so where mapping was refused the second document's handle has
        // been given back.
        EXPECT_EQ(t.machine.ems().handles_in_use(), 1u);
        // Whatever the second set-up did to the frame before it gave up, the first document has to
        // be mapped again.
        EXPECT_EQ(text_of(editor, editor.state.active), "first\r\n");
        EXPECT_EQ(text_of(editor, editor.state.windows.right_record), forty_empty_lines());
    }
}

TEST(DocumentMemory, release_leaves_no_handles_and_no_blocks) {
    for (const MemoryPath& path : memory_paths) {
        SCOPED_TRACE(path.name);
        EditorOnTestMachine t(path.size);
        Editor& editor = t.editor;
        path.prepare(t);
        ASSERT_TRUE(set_up_first(editor));
        ASSERT_TRUE(set_up_second(editor));
        // Set by hand, as the second set-up leaves it to its caller.
        editor.state.memory.second_present = true;

        // The second pass has to find nothing left to release and do no harm.
        for (int twice = 0; twice < 2; ++twice) {
            release_document_memory(editor.machine, editor.state.memory);
            EXPECT_EQ(t.machine.ems().handles_in_use(), 0u);
            EXPECT_EQ(t.machine.ems().pages_in_use(), 0);
            EXPECT_EQ(t.machine.conventional_memory().blocks_in_use(), 0u);
            EXPECT_EQ(editor.state.memory.ems_flags & (ems_flag::first_pages | ems_flag::second_pages), 0);
        }
    }
}

TEST(DocumentMemory, the_expanded_memory_half_of_the_release_leaves_conventional_blocks) {
    // With 4 pages the first document is in expanded memory and the second is not, so the two
    // blocks are the second document's store and its separate block.
    EditorOnTestMachine t({4});
    Editor& editor = t.editor;
    ASSERT_TRUE(set_up_first(editor));
    ASSERT_TRUE(set_up_second(editor));
    ASSERT_EQ(t.machine.conventional_memory().blocks_in_use(), 2u);

    release_expanded_memory(editor.machine, editor.state.memory);
    EXPECT_EQ(t.machine.ems().handles_in_use(), 0u);
    // Conventional memory is left to the full release, so both blocks are still in use.
    EXPECT_EQ(t.machine.conventional_memory().blocks_in_use(), 2u);
    EXPECT_EQ(editor.state.memory.ems_flags & ems_flag::first_pages, 0);
}

TEST(DocumentMemory, a_handle_the_manager_will_not_release_is_abandoned) {
    EditorOnTestMachine t;
    Editor& editor = t.editor;
    ASSERT_TRUE(set_up_first(editor));
    ASSERT_TRUE(set_up_second(editor));
    // The refusal covers both handles, and neither can be given back.
    t.machine.ems().force_status(Function::release, 0x80);

    release_document_memory(editor.machine, editor.state.memory);
    // The flags let go of the pages although the manager still counts both handles as in use, and
    // the refusal does not keep the conventional block from being freed.
    EXPECT_EQ(editor.state.memory.ems_flags & (ems_flag::first_pages | ems_flag::second_pages), 0);
    EXPECT_EQ(t.machine.ems().handles_in_use(), 2u);
    EXPECT_EQ(t.machine.conventional_memory().blocks_in_use(), 0u);
}

TEST(DocumentMemory, screen_save_area_lies_in_the_second_block_once_the_second_document_is_present) {
    EditorOnTestMachine t;
    Editor& editor = t.editor;
    // Empty before any set-up, when there is no block to point into.
    EXPECT_TRUE(screen_save_area(editor.machine, editor.state.memory).empty());
    ASSERT_TRUE(set_up_first(editor));
    ASSERT_TRUE(set_up_second(editor));
    // Until Alt+W marks the document present.
    EXPECT_TRUE(screen_save_area(editor.machine, editor.state.memory).empty());

    editor.state.memory.second_present = true;
    const std::span<std::uint8_t> area = screen_save_area(editor.machine, editor.state.memory);
    const std::span<std::uint8_t> block = t.machine.conventional_memory().block(editor.state.memory.second_block);
    // The block's size is given in paragraphs of 16 bytes.
    ASSERT_EQ(block.size(), std::size_t{second_block_paragraphs} * 16);
    // 25 rows of 80 cells at 2 bytes each make 4000.
    EXPECT_EQ(area.size(), 4000u);
    // The same address, not just equal contents: the area is a view into the block and has no life
    // of its own.
    EXPECT_EQ(area.data(), block.data() + screen_save_offset);
}

TEST(DocumentMemory, a_record_without_a_store_has_no_text) {
    EditorOnTestMachine t;
    // Without a set-up both records have segment 0, which has to give an empty span and not memory
    // at that segment.
    EXPECT_TRUE(document_text(t.editor.machine, t.editor.state.active).empty());
    EXPECT_TRUE(document_text(t.editor.machine, t.editor.state.windows.right_record).empty());
}

}  // namespace
}  // namespace wup
