/*
 * Runs print_file on a test machine that records printed bytes, print jobs, tones, frames and
 * clock ticks, then checks those recordings. PrintRun builds an editor with a document and a known
 * cursor position; printer status, screen cells and frame recording have to be set before the
 * call. With a ready printer and something to print, the bytes go out and no box is shown.
 * Otherwise nothing is sent, and an error box opens and closes with three tones.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dialogs/file_dialogs.h"
#include "document/document_memory.h"
#include "document/line_index.h"
#include "support/recorded_tones.h"
#include "support/screen_copy.h"
#include "support/screen_picture.h"
#include "support/test_editor.h"

namespace wup {
namespace {

using test_support::screen_of;
using test_support::ScreenPicture;
using test_support::tone_divisors;

// Form feed (0Ch), then ESC E (1Bh 45h): the three bytes that end each job. When there is no text
// to print, not even these are sent.
constexpr std::string_view trailer = "\x0C\x1B\x45";

struct PrintRun : test_support::TestEditor {
    explicit PrintRun(std::string_view document = "HELLO\r\n") {
        give_document(document);
        machine.video().set_cursor_position({7, 12});
    }
    std::string printed() const { return {machine.printed().begin(), machine.printed().end()}; }
};

struct PrintCase {
    std::string_view behaviour;
    std::string_view document;  // as read from a file: the start appends CR LF
    std::string_view sent;      // before the form feed and ESC E
};

TEST(Print, the_printer_gets_the_text_up_to_its_last_visible_byte_then_form_feed_and_esc_e) {
    // The cases take 21h (!) as visible and 20h as blank. Bytes have to be compared unsigned, or
    // C9h would count as negative and be cut like a blank. The literals are split after \x1A
    // because a following B would be read as part of the hex escape.
    const PrintCase cases[] = {
        {"the line end and the empty lines after the last letter", "AB\r\n", "AB"},
        {"only the trailing blanks are dropped", "A  \r\nB\r\n", "A  \r\nB"},
        {"an EOF byte inside is sent", "A\x1A" "B", "A\x1A" "B"},
        {"blanks and control bytes after the last letter", "AB \t\x01\x1A\r\n  ", "AB"},
        {"leading blanks and a lone CR stay", "  \x01\rA", "  \x01\rA"},
        {"bytes from 80h on are sent unchanged", "\xC9\xCD\xBB", "\xC9\xCD\xBB"},
        {"a single visible byte", "!", "!"},
    };
    for (const PrintCase& c : cases) {
        SCOPED_TRACE(c.behaviour);
        PrintRun run(c.document);
        EXPECT_EQ(print_file(run.editor), Next::redraw);
        EXPECT_EQ(run.printed(), std::string(c.sent) + std::string(trailer));
        EXPECT_EQ(run.machine.print_jobs(), 1);
        EXPECT_TRUE(run.machine.tones().empty());
        EXPECT_EQ(run.machine.frame_pauses(), 0u);  // nothing is shown
        EXPECT_EQ(run.machine.video().cursor_position(), (platform::CursorPosition{7, 12}));
    }
}

TEST(Print, a_document_is_printed_whole_and_left_unchanged) {
    std::string text;
    for (int line = 0; line < 2000; ++line) text += "line " + std::to_string(line) + "\r\n";
    PrintRun run(text);
    const std::span<const std::uint8_t> store = document_text(run.editor.machine, run.editor.state.active);
    // A copy, while store is a view of the editor's own memory, so a byte that printing changed in
    // place shows up in the comparison.
    const std::vector<std::uint8_t> before(store.begin(), store.end());
    print_file(run.editor);
    // The text has 20890 bytes: 20888 go out without the last CR LF, then the trailer.
    EXPECT_EQ(run.printed(), text.substr(0, text.size() - 2) + std::string(trailer));
    EXPECT_TRUE(std::ranges::equal(store, before));
    EXPECT_FALSE(run.editor.state.active.modified);
}

struct ErrorCase {
    std::string_view behaviour;
    std::uint8_t status = platform::printer_status::ready;
    bool printer_fails = false;
    std::string_view document = "HELLO\r\n";
    bool empty_document = false;  // the 40 lines of CR LF of a new document instead
};

TEST(Print, a_printer_not_ready_or_nothing_to_print_shows_the_printer_error_and_sends_nothing) {
    // The member defaults describe a printer that works and a document with text, so a row states
    // only what differs. The last row has both faults and still gets a single error.
    const ErrorCase cases[] = {
        {"paper out (0FFh)", 0xFF},
        {"an error (0D7h)", 0xD7},
        {"off line (0CFh)", 0xCF},
        {"a printer that cannot be opened", platform::printer_status::ready, true},
        {"the empty document", platform::printer_status::ready, false, "", true},
        {"a document of blanks and line ends", platform::printer_status::ready, false, " \r\n\t\r\n"},
        {"not ready and nothing to print", 0xD7, false, "", true},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.behaviour);
        PrintRun run(c.document);
        WindowRecord& active = run.editor.state.active;
        if (c.empty_document) build_empty_document(document_text(run.editor.machine, active), active);
        run.machine.set_printer_status(c.status);
        run.machine.set_printer_fails(c.printer_fails);
        // Attribute 1Eh has background 1, hence the attribute 10h expected after closing. The cell
        // lies inside the box, so the X has to be gone as well.
        run.machine.video().set_cell(12, 33, {'X', 0x1E});  // the cursor's cell gives the box background
        run.machine.video().set_cursor_position({12, 33});
        run.machine.record_frames(true);

        EXPECT_EQ(print_file(run.editor), Next::redraw);
        EXPECT_TRUE(run.machine.printed().empty());
        EXPECT_EQ(tone_divisors(run.machine), (std::vector<std::uint16_t>{900, 700, 900}));
        ASSERT_EQ(run.machine.tones().size(), 3u);
        // A tone of 1 tick lasts 2, so the third ends at at_tick + 2, and the further 61 mean a
        // pause of more than 60 ticks.
        EXPECT_TRUE(std::ranges::all_of(run.machine.tones(), [](const auto& tone) { return tone.ticks == 1; }));
        // The pause after the last tone, before the box begins to close.
        EXPECT_GE(run.machine.ticks(), run.machine.tones()[2].at_tick + 2 + 61);

        // The box grew in three steps and shrank from its full size, rows 11 to 13, columns 24 to 55.
        ASSERT_EQ(run.machine.frame_pauses(), 7u);
        const platform::Video::ScreenMemory& full = run.machine.frames()[3];
        // C9h and BCh are the upper left and lower right double-line corners of code page 437;
        // together they fix the extent of the box.
        EXPECT_EQ(full[platform::cell_offset(11, 24)], 0xC9);
        EXPECT_EQ(full[platform::cell_offset(13, 55)], 0xBC);

        // Closed, the box leaves blanks in the background that was under the cursor.
        EXPECT_TRUE(shows(run.machine, ScreenPicture{
            11, 24,
            {
                "                                ",
                "                                ",
                "                                ",
            },
            {
                "BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB",
                "BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB",
                "BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB",
            },
            {{'B', 0x10}}}));
        EXPECT_EQ(run.machine.video().cursor_position(), (platform::CursorPosition{12, 33}));
    }
}

TEST(Print, with_the_second_document_present_the_screen_is_as_before_the_printer_error) {
    PrintRun run;
    ASSERT_TRUE(test_support::give_second_document(run.editor));
    run.machine.video().set_cell(12, 40, {'M', 0x1E});  // under the box
    run.machine.set_printer_status(0xFF);
    // Taken once the M is in place: with a single document the closed box leaves blanks there,
    // with two the M has to come back.
    const platform::Video::ScreenMemory before = screen_of(run.machine);
    print_file(run.editor);
    EXPECT_EQ(tone_divisors(run.machine), (std::vector<std::uint16_t>{900, 700, 900}));
    EXPECT_EQ(screen_of(run.machine), before);
}

TEST(Print, a_ready_printer_prints_again_for_every_f2) {
    PrintRun run("AB");
    print_file(run.editor);
    print_file(run.editor);
    // Each call is a job with its own trailer, and the first leaves nothing behind that changes
    // the second.
    EXPECT_EQ(run.printed(), "AB" + std::string(trailer) + "AB" + std::string(trailer));
    EXPECT_EQ(run.machine.print_jobs(), 2);
}

}  // namespace
}  // namespace wup
