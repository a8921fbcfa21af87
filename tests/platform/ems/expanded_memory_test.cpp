/*
 * Drives the expanded memory manager through its calls and judges the result by status codes and
 * by the bytes visible in the page frame. Most tests follow one path: allocate a handle, map its
 * logical pages onto the four physical pages, stamp the frame with markers, disturb the mapping,
 * then look for the markers again. A marker that comes back proves that the bytes belong to the
 * logical page and not to the place in the frame where they were written. Each test builds its own
 * manager, so handles, saved maps and forced statuses do not carry over.
 */
#include "platform/ems/expanded_memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace wup::platform {
namespace {

using Function = ExpandedMemory::Function;
using Context = std::array<std::uint8_t, 124>;  // the room the editor gives a context
constexpr std::size_t page = ExpandedMemory::page_bytes;
// Each pair is the logical page first and the physical page second. This identity map hides that
// order; a pair such as {unmap_page, 2} shows it.
constexpr std::array<EmsMapPair, 4> whole_frame{{{0, 0}, {1, 1}, {2, 2}, {3, 3}}};

std::span<std::uint8_t> physical(ExpandedMemory& ems, int number) {
    // A live view into the frame, not a copy: page 3 covers bytes 3 * page up to 4 * page.
    // `number` must be 0 to 3, because subspan does not check its range.
    return ems.frame().subspan(static_cast<std::size_t>(number) * page, page);
}

bool holds_only(std::span<const std::uint8_t> bytes, std::uint8_t value) {
    // An empty span also passes, so callers must hand in a span that is known to have bytes.
    return std::ranges::all_of(bytes, [value](std::uint8_t b) { return b == value; });
}

// Marks every physical page with `base` + its number, at its first and last byte.
void mark_frame(ExpandedMemory& ems, std::uint8_t base) {
    for (int p = 0; p < 4; ++p) {
        // Writing goes through the frame into whatever logical pages are mapped now, so the pages
        // must be mapped first for the marks to be kept.
        physical(ems, p).front() = static_cast<std::uint8_t>(base + p);
        physical(ems, p).back() = static_cast<std::uint8_t>(base + p);
    }
}

bool frame_marked(ExpandedMemory& ems, std::uint8_t base) {
    // Looks at just eight bytes of the frame, so tests may edit the middle of a page, at offset
    // 100 or 1000 for instance, without upsetting the marks.
    for (int p = 0; p < 4; ++p) {
        const auto expected = static_cast<std::uint8_t>(base + p);
        if (physical(ems, p).front() != expected || physical(ems, p).back() != expected) return false;
    }
    return true;
}

// Gives a new handle with four pages and puts them in the frame, replacing what was mapped there.
// The checks are EXPECT and not ASSERT because ASSERT cannot be used in a function that returns a
// value; after a failure the caller still gets the reply's value.
std::uint16_t allocate_mapped(ExpandedMemory& ems) {
    const EmsReply<std::uint16_t> handle = ems.allocate(4);
    EXPECT_TRUE(handle.ok());
    EXPECT_EQ(ems.map_pages(handle.value, whole_frame), ems_status::ok);
    return handle.value;
}

TEST(ExpandedMemory, a_manager_without_pages_is_not_installed_and_fails_every_function) {
    ExpandedMemory ems(0);
    EXPECT_FALSE(ems.installed());
    Context context{};
    // Some functions return a bare status and others a reply holding one; the lambdas reduce both
    // to the status byte so that one loop can check them. The traced index is the position in this
    // list, so 3 means allocate.
    const std::vector<std::function<std::uint8_t()>> calls = {
        [&] { return ems.get_status().status; },
        [&] { return ems.get_page_frame().status; },
        [&] { return ems.get_page_counts().status; },
        [&] { return ems.allocate(4).status; },
        [&] { return ems.release(1); },
        [&] { return ems.save_page_map(1); },
        [&] { return ems.restore_page_map(1); },
        [&] { return ems.get_page_map(context); },
        [&] { return ems.get_and_set_page_map(context, context); },
        [&] { return ems.map_pages(1, whole_frame); },
        [&] { return ems.get_mappable_physical_pages().status; },
    };
    for (std::size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(calls[i](), ems_status::software_malfunction);
    }
}

TEST(ExpandedMemory, an_installed_manager_reports_its_frame_and_pages) {
    ExpandedMemory ems(16);
    EXPECT_TRUE(ems.installed());
    EXPECT_TRUE(ems.get_status().ok());
    // The frame is reported as a segment, not as a linear address.
    EXPECT_EQ(ems.get_page_frame().value, 0xE000);
    EXPECT_EQ(ems.get_mappable_physical_pages().value, 4);
    EXPECT_EQ(ems.get_page_counts().value.unallocated, 16);
    EXPECT_EQ(ems.get_page_counts().value.total, 16);

    ASSERT_TRUE(ems.allocate(4).ok());
    // 16 pages less the 4 just allocated. The total does not go down with them.
    EXPECT_EQ(ems.get_page_counts().value.unallocated, 12);
    EXPECT_EQ(ems.pages_in_use(), 4);

    // A request above the limit is cut down to max_pages instead of being refused.
    EXPECT_EQ(ExpandedMemory(0xFFFF).get_page_counts().value.total, ExpandedMemory::max_pages);
}

TEST(ExpandedMemory, allocation_needs_at_least_one_page_and_enough_free_ones) {
    struct Step {
        std::uint16_t pages;
        std::uint8_t status;
    };
    // The steps share one manager of 8 pages, so their order matters: 9 is more than 8, the first
    // 4 leave 4, 5 no longer fits, the second 4 take the rest, and then even 1 is too many.
    const Step steps[] = {
        {0, ems_status::zero_pages},
        {9, ems_status::not_enough_pages},
        {4, ems_status::ok},
        {5, ems_status::not_enough_pages},
        {4, ems_status::ok},
        {1, ems_status::not_enough_pages},
    };
    ExpandedMemory ems(8);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.pages);
        EXPECT_EQ(ems.allocate(step.pages).status, step.status);
    }
    // Only the two successful steps hold a handle; a refused allocation must not use one up.
    EXPECT_EQ(ems.handles_in_use(), 2u);
}

TEST(ExpandedMemory, handles_run_out_after_254_and_a_released_number_is_given_again) {
    // The largest pool with one page for each handle makes the handles run out, not the pages.
    ExpandedMemory ems(ExpandedMemory::max_pages);
    // Numbers are given in rising order from 1, so 0 is not a handle here.
    for (std::uint16_t expected = 1; expected <= ExpandedMemory::max_handles; ++expected) {
        ASSERT_EQ(ems.allocate(1).value, expected);
    }
    EXPECT_EQ(ems.allocate(1).status, ems_status::no_more_handles);
    ASSERT_EQ(ems.release(17), ems_status::ok);
    // 17 is the only number free at this point, so it has to be the one given again.
    EXPECT_EQ(ems.allocate(1).value, 17);
}

TEST(ExpandedMemory, releasing_an_unknown_handle_is_invalid_handle) {
    ExpandedMemory ems(8);
    const std::uint16_t handle = ems.allocate(4).value;
    EXPECT_EQ(ems.release(0), ems_status::invalid_handle);
    // The number after the only handle in use has not been given out yet.
    EXPECT_EQ(ems.release(handle + 1), ems_status::invalid_handle);
    EXPECT_EQ(ems.release(handle), ems_status::ok);
    EXPECT_EQ(ems.release(handle), ems_status::invalid_handle);
    // The pages came back once: a second release that counted them again would give 12.
    EXPECT_EQ(ems.get_page_counts().value.unallocated, 8);
}

TEST(ExpandedMemory, new_pages_hold_zeros_and_an_unmapped_frame_holds_ff) {
    ExpandedMemory ems(8);
    EXPECT_TRUE(holds_only(ems.frame(), 0xFF));
    const std::uint16_t handle = ems.allocate(4).value;
    // Allocation alone does not touch the frame; the pages appear only once they are mapped.
    EXPECT_TRUE(holds_only(ems.frame(), 0xFF));
    ASSERT_EQ(ems.map_pages(handle, whole_frame), ems_status::ok);
    EXPECT_TRUE(holds_only(ems.frame(), 0x00));
}

TEST(ExpandedMemory, a_refused_map_names_its_fault_and_changes_nothing) {
    struct Case {
        const char* what;
        bool known_handle;
        std::vector<EmsMapPair> pairs;
        std::uint8_t status;
    };
    // Where a case has two pairs, the good one comes first. Applying {0, 1} before checking the
    // rest would put logical page 0 into physical page 1 and lose the mark 0x11 there, so the
    // frame check proves that all pairs are checked before one takes effect.
    const Case cases[] = {
        {"unknown handle", false, {{0, 0}}, ems_status::invalid_handle},
        {"logical page past the handle's pages", true, {{0, 1}, {4, 0}}, ems_status::logical_page_out_of_range},
        {"physical page past the frame", true, {{0, 1}, {1, 4}}, ems_status::physical_page_out_of_range},
        {"physical page far past the frame", true, {{2, 0xFFFF}}, ems_status::physical_page_out_of_range},
    };
    ExpandedMemory ems(8);
    const std::uint16_t handle = allocate_mapped(ems);
    mark_frame(ems, 0x10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The handle in use plus one serves as the unknown handle, since only one has been
        // allocated.
        EXPECT_EQ(ems.map_pages(c.known_handle ? handle : handle + 1, c.pairs), c.status);
        EXPECT_TRUE(frame_marked(ems, 0x10));
    }
}

TEST(ExpandedMemory, the_frame_shows_the_mapped_logical_pages_and_writes_reach_them) {
    ExpandedMemory ems(8);
    const std::uint16_t handle = allocate_mapped(ems);
    mark_frame(ems, 0x10);  // logical page k now carries 10h + k

    // Logical pages 3 and 0 swap places in the frame.
    const EmsMapPair swapped[] = {{3, 0}, {0, 3}};
    ASSERT_EQ(ems.map_pages(handle, swapped), ems_status::ok);
    // Physical page 0 now shows logical page 3, hence 0x10 + 3. Page 1 is not in the list and
    // keeps its mapping, and page 3 shows logical page 0.
    EXPECT_EQ(physical(ems, 0).front(), 0x13);
    EXPECT_EQ(physical(ems, 1).front(), 0x11);
    EXPECT_EQ(physical(ems, 3).back(), 0x10);
    physical(ems, 0)[100] = 0x77;  // lands in logical page 3

    ASSERT_EQ(ems.map_pages(handle, whole_frame), ems_status::ok);
    EXPECT_TRUE(frame_marked(ems, 0x10));
    // Logical page 3 is back in physical page 3, so the byte written through page 0 must show up
    // here.
    EXPECT_EQ(physical(ems, 3)[100], 0x77);
}

TEST(ExpandedMemory, logical_page_ffff_unmaps_a_physical_page_and_its_bytes_survive) {
    ExpandedMemory ems(8);
    const std::uint16_t handle = allocate_mapped(ems);
    mark_frame(ems, 0x20);
    const EmsMapPair unmap[] = {{ExpandedMemory::unmap_page, 2}};
    // The list names physical page 2 alone, so the other three stay mapped. The mark 0x22 leaves
    // the frame but remains in logical page 2 until that is mapped again.
    ASSERT_EQ(ems.map_pages(handle, unmap), ems_status::ok);
    EXPECT_TRUE(holds_only(physical(ems, 2), 0xFF));
    EXPECT_EQ(physical(ems, 1).front(), 0x21);

    ASSERT_EQ(ems.map_pages(handle, whole_frame), ems_status::ok);
    EXPECT_TRUE(frame_marked(ems, 0x20));
}

TEST(ExpandedMemory, two_handles_share_the_frame_and_keep_their_bytes) {
    ExpandedMemory ems(8);
    const std::uint16_t first = allocate_mapped(ems);
    mark_frame(ems, 0x10);
    // Takes the remaining 4 of the 8 pages and pushes the first handle's pages out of the frame.
    const std::uint16_t second = allocate_mapped(ems);
    EXPECT_TRUE(holds_only(ems.frame(), 0x00));  // the second handle's fresh pages
    mark_frame(ems, 0x40);

    // Repeated rounds make the bytes leave and return more than once, so a loss that shows only
    // after the first exchange is caught as well.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(ems.map_pages(first, whole_frame), ems_status::ok);
        EXPECT_TRUE(frame_marked(ems, 0x10));
        ASSERT_EQ(ems.map_pages(second, whole_frame), ems_status::ok);
        EXPECT_TRUE(frame_marked(ems, 0x40));
    }
}

// The editor's two documents: each one's context is taken once its pages fill the frame,
// and every change of the active document saves one context and sets the other.
TEST(ExpandedMemory, context_toggling_switches_between_two_documents) {
    ExpandedMemory ems(8);
    Context first_context{};
    Context second_context{};
    allocate_mapped(ems);
    // Taken before the marks are written. A context records which pages are mapped and not their
    // contents, yet the marks must be there when it is set again.
    ASSERT_EQ(ems.get_page_map(first_context), ems_status::ok);
    mark_frame(ems, 0x10);
    allocate_mapped(ems);
    ASSERT_EQ(ems.get_page_map(second_context), ems_status::ok);
    mark_frame(ems, 0x40);

    // Back to the first document, as at the end of the second document's set-up.
    ASSERT_EQ(ems.get_and_set_page_map(second_context, first_context), ems_status::ok);
    EXPECT_TRUE(frame_marked(ems, 0x10));

    bool second_mapped = false;
    // The first document is mapped on entry, so toggle 0 goes to the second, toggle 1 back to the
    // first, and so on; after four toggles the first is mapped again.
    for (int toggle = 0; toggle < 4; ++toggle) {
        SCOPED_TRACE(toggle);
        // The first argument receives the current map and the second is the map to set, so the
        // document being left always comes first.
        if (second_mapped) {
            ASSERT_EQ(ems.get_and_set_page_map(second_context, first_context), ems_status::ok);
        } else {
            ASSERT_EQ(ems.get_and_set_page_map(first_context, second_context), ems_status::ok);
        }
        second_mapped = !second_mapped;
        EXPECT_TRUE(frame_marked(ems, second_mapped ? 0x40 : 0x10));
        // Each toggle writes its own offset, 1000 to 1003, away from the marks at the ends of the
        // page. An edit that landed in the wrong document would therefore show up in the
        // comparison below.
        physical(ems, 1)[1000 + toggle] = static_cast<std::uint8_t>(0x80 + toggle);  // an edit of this document
    }
    // Each document kept the edits made while it was mapped: the first (mapped now) those of
    // toggles 1 and 3, the second those of toggles 0 and 2.
    const std::array<std::uint8_t, 4> first_edits{0x00, 0x81, 0x00, 0x83};
    // The 0x00 entries are bytes this document never wrote, still zero from allocation.
    const std::array<std::uint8_t, 4> second_edits{0x80, 0x00, 0x82, 0x00};
    EXPECT_TRUE(std::ranges::equal(physical(ems, 1).subspan(1000, 4), first_edits));
    ASSERT_EQ(ems.get_and_set_page_map(first_context, second_context), ems_status::ok);
    EXPECT_TRUE(std::ranges::equal(physical(ems, 1).subspan(1000, 4), second_edits));
    EXPECT_TRUE(frame_marked(ems, 0x40));
}

TEST(ExpandedMemory, a_garbage_or_stale_context_is_refused_and_changes_nothing) {
    ExpandedMemory ems(8);
    const std::uint16_t released = allocate_mapped(ems);
    Context of_released{};
    ASSERT_EQ(ems.get_page_map(of_released), ems_status::ok);
    // Mapping a second handle over the whole frame before the release means that the release
    // changes nothing visible, and the frame shows pages that are still owned.
    allocate_mapped(ems);
    ASSERT_EQ(ems.release(released), ems_status::ok);
    mark_frame(ems, 0x30);

    Context valid{};
    ASSERT_EQ(ems.get_page_map(valid), ems_status::ok);
    const Context zeros{};
    Context garbage{};
    for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<std::uint8_t>(i * 37 + 11);
    Context corrupted = valid;
    // Flips one bit in an otherwise valid context, which must be enough for a refusal.
    corrupted[5] ^= 0x01;

    struct Case {
        const char* what;
        // A view of one of the arrays above, which have to outlive the table.
        std::span<const std::uint8_t> context;
    };
    const Case cases[] = {
        {"all zero", zeros},
        {"garbage", garbage},
        {"one bit changed", corrupted},
        {"shorter than a context", std::span<const std::uint8_t>(valid).first(ExpandedMemory::context_bytes - 1)},
        {"taken before its handle was released", of_released},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Context save_into{};
        // A known filling shows whether a refused call wrote its save area: the context to set
        // must be checked before the current map is saved.
        save_into.fill(0x5A);
        EXPECT_EQ(ems.get_and_set_page_map(save_into, c.context), ems_status::invalid_context);
        EXPECT_TRUE(holds_only(save_into, 0x5A));
        EXPECT_TRUE(frame_marked(ems, 0x30));
    }
    // One byte short. The context to set is valid in the second call, so the size of the save area
    // is the only reason left to refuse it.
    std::array<std::uint8_t, ExpandedMemory::context_bytes - 1> too_small{};
    EXPECT_EQ(ems.get_page_map(too_small), ems_status::invalid_context);
    EXPECT_EQ(ems.get_and_set_page_map(too_small, valid), ems_status::invalid_context);
}

TEST(ExpandedMemory, a_context_may_be_saved_into_and_set_from_the_same_bytes) {
    ExpandedMemory ems(8);
    allocate_mapped(ems);
    mark_frame(ems, 0x30);
    Context context{};
    ASSERT_EQ(ems.get_page_map(context), ems_status::ok);
    // The map has not changed since the context was taken, so saving over these bytes and setting
    // from them must leave the frame as it was.
    EXPECT_EQ(ems.get_and_set_page_map(context, context), ems_status::ok);
    EXPECT_TRUE(frame_marked(ems, 0x30));
}

TEST(ExpandedMemory, a_saved_page_map_comes_back_with_its_bytes) {
    ExpandedMemory ems(8);
    const std::uint16_t first = allocate_mapped(ems);
    mark_frame(ems, 0x10);
    const std::uint16_t second = ems.allocate(4).value;

    // The map is stored under the handle, without a buffer from the caller. The second handle is
    // allocated but not yet mapped, so the stored map holds the first handle's pages.
    ASSERT_EQ(ems.save_page_map(first), ems_status::ok);
    ASSERT_EQ(ems.map_pages(second, whole_frame), ems_status::ok);  // what a child might do
    mark_frame(ems, 0x40);
    ASSERT_EQ(ems.restore_page_map(first), ems_status::ok);
    EXPECT_TRUE(frame_marked(ems, 0x10));

    // The save area is free again after the restore: the next shell can save again.
    EXPECT_EQ(ems.save_page_map(first), ems_status::ok);
    EXPECT_EQ(ems.restore_page_map(first), ems_status::ok);
    ASSERT_EQ(ems.map_pages(second, whole_frame), ems_status::ok);
    // The second handle's marks were written before the first restore and must have survived both
    // restores.
    EXPECT_TRUE(frame_marked(ems, 0x40));
}

TEST(ExpandedMemory, saving_and_restoring_page_maps_report_their_errors) {
    ExpandedMemory ems(8);
    const std::uint16_t handle = allocate_mapped(ems);
    const std::uint16_t unknown = handle + 1;
    // The handle is valid but has nothing saved, which is a different error from an unknown
    // handle.
    EXPECT_EQ(ems.restore_page_map(handle), ems_status::no_saved_map);
    EXPECT_EQ(ems.save_page_map(unknown), ems_status::invalid_handle);
    EXPECT_EQ(ems.restore_page_map(unknown), ems_status::invalid_handle);
    EXPECT_EQ(ems.save_page_map(handle), ems_status::ok);
    // A handle holds one saved map at a time; a second save is refused until a restore empties the
    // slot.
    EXPECT_EQ(ems.save_page_map(handle), ems_status::map_already_saved);
    EXPECT_EQ(ems.restore_page_map(handle), ems_status::ok);
    EXPECT_EQ(ems.restore_page_map(handle), ems_status::no_saved_map);
}

TEST(ExpandedMemory, a_restored_map_leaves_pages_of_a_released_handle_unmapped) {
    ExpandedMemory ems(8);
    const std::uint16_t keeper = ems.allocate(2).value;
    const std::uint16_t gone = ems.allocate(2).value;
    const EmsMapPair keeper_pages[] = {{0, 0}, {1, 1}};
    const EmsMapPair gone_pages[] = {{0, 2}, {1, 3}};
    ASSERT_EQ(ems.map_pages(keeper, keeper_pages), ems_status::ok);
    ASSERT_EQ(ems.map_pages(gone, gone_pages), ems_status::ok);
    mark_frame(ems, 0x50);
    // Saved under the keeper's handle, but the map covers the whole frame, including the two pages
    // of the handle released next.
    ASSERT_EQ(ems.save_page_map(keeper), ems_status::ok);
    ASSERT_EQ(ems.release(gone), ems_status::ok);
    const EmsMapPair elsewhere[] = {{ExpandedMemory::unmap_page, 0}, {ExpandedMemory::unmap_page, 1}};
    // Takes the keeper's pages out of the frame, so that finding them there afterwards is the work
    // of the restore.
    ASSERT_EQ(ems.map_pages(keeper, elsewhere), ems_status::ok);

    ASSERT_EQ(ems.restore_page_map(keeper), ems_status::ok);
    EXPECT_EQ(physical(ems, 0).front(), 0x50);
    EXPECT_EQ(physical(ems, 1).back(), 0x51);
    // The saved map still names the released pages. They must read as unmapped, not show the old
    // marks 0x52 and 0x53.
    EXPECT_TRUE(holds_only(physical(ems, 2), 0xFF));
    EXPECT_TRUE(holds_only(physical(ems, 3), 0xFF));
}

TEST(ExpandedMemory, releasing_a_handle_unmaps_only_its_pages) {
    ExpandedMemory ems(8);
    const std::uint16_t first = ems.allocate(2).value;
    const std::uint16_t second = ems.allocate(2).value;
    const EmsMapPair first_pages[] = {{0, 0}, {1, 1}};
    const EmsMapPair second_pages[] = {{0, 2}, {1, 3}};
    ASSERT_EQ(ems.map_pages(first, first_pages), ems_status::ok);
    ASSERT_EQ(ems.map_pages(second, second_pages), ems_status::ok);
    mark_frame(ems, 0x60);

    ASSERT_EQ(ems.release(first), ems_status::ok);
    EXPECT_TRUE(holds_only(physical(ems, 0), 0xFF));
    EXPECT_TRUE(holds_only(physical(ems, 1), 0xFF));
    EXPECT_EQ(physical(ems, 2).front(), 0x62);

    // The second handle's bytes went back to its pages and return when it is mapped again.
    const EmsMapPair moved[] = {{0, 0}, {1, 1}, {ExpandedMemory::unmap_page, 2}, {ExpandedMemory::unmap_page, 3}};
    // Pages 2 and 3 are unmapped in the same call, so each logical page ends up in one place only.
    // The mark 0x62, written in physical page 2, belongs to logical page 0 and moves with it to
    // physical page 0.
    ASSERT_EQ(ems.map_pages(second, moved), ems_status::ok);
    EXPECT_EQ(physical(ems, 0).front(), 0x62);
    EXPECT_EQ(physical(ems, 1).back(), 0x63);
}

TEST(ExpandedMemory, a_forced_status_fails_that_function_alone_until_cleared) {
    ExpandedMemory ems(8);
    ems.force_status(Function::allocate, ems_status::not_enough_pages);
    EXPECT_EQ(ems.allocate(4).status, ems_status::not_enough_pages);
    // The forced status replaces the work as well as the answer: 8 pages were free, yet no handle
    // was taken.
    EXPECT_EQ(ems.handles_in_use(), 0u);
    EXPECT_TRUE(ems.get_status().ok());
    EXPECT_TRUE(ems.get_page_counts().ok());

    ems.force_status(Function::get_status, ems_status::software_malfunction);
    // Forcing ok lifts the failure for that function alone; the one just set for get_status stays
    // in force.
    ems.force_status(Function::allocate, ems_status::ok);
    EXPECT_EQ(ems.get_status().status, ems_status::software_malfunction);
    EXPECT_TRUE(ems.allocate(4).ok());

    ems.force_status(Function::mappable_pages, ems_status::undefined_function);
    EXPECT_EQ(ems.get_mappable_physical_pages().status, ems_status::undefined_function);
    // A failed reply carries 0 here, not the usual count of 4.
    EXPECT_EQ(ems.get_mappable_physical_pages().value, 0);
}

TEST(ExpandedMemory, an_observer_is_told_of_every_call_refused_or_not_in_order) {
    ExpandedMemory ems(8);
    std::vector<Function> calls;
    // The observer holds `calls` by reference, so the vector must live as long as the observer can
    // be called.
    ems.observe_calls([&](Function function) { calls.push_back(function); });
    ems.force_status(Function::allocate, ems_status::not_enough_pages);
    Context context{};
    EXPECT_FALSE(ems.allocate(4).ok());
    EXPECT_TRUE(ems.get_status().ok());
    // The status is ignored on purpose: the zeroed context is refused, and the call must be
    // reported all the same.
    ems.get_and_set_page_map(context, context);
    EXPECT_EQ(calls, (std::vector<Function>{Function::allocate, Function::get_status, Function::page_map_context}));

    // An empty function detaches the observer, so the next call leaves the count at 3.
    ems.observe_calls({});
    ems.get_status();
    EXPECT_EQ(calls.size(), 3u);
}

}  // namespace
}  // namespace wup::platform
