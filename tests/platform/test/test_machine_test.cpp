/*
 * Exercises the scripted machine that stands in for a DOS computer: keys come from a script, time
 * from a virtual clock, and tones, frames, console output, launches and print jobs are recorded
 * for reading afterwards. Each test builds a machine whose drive C is the fixture's scratch
 * directory, feeds it input or calls it as a program would, and then reads the records. Keys typed
 * ahead sit in the buffer where a peek sees them, while pressed keys turn up at a wait. Running
 * out of script and ending the program are both exceptions, so control comes back to the test.
 */
#include "platform/test/test_machine.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/keyboard_layout.h"
#include "scratch_directory.h"
#include "support/text_bytes.h"

namespace wup::platform {
namespace {

using test_support::bytes_of;

class TestMachineTest : public ::testing::Test {
protected:
    // The drive root is the one field a test cannot leave at its default; a setup without it is
    // refused by the constructor.
    TestMachineSetup setup() const {
        TestMachineSetup s;
        s.drive_c_root = drive_c_.path();
        return s;
    }

    ScratchDirectory drive_c_{"test-machine"};
};

// --- The key script.

TEST_F(TestMachineTest, pressed_keys_come_in_order_and_the_script_ends_after_the_last) {
    TestMachine machine(setup());
    machine.press(keys::f(1));
    machine.press({keys::enter, keys::escape});
    EXPECT_EQ(machine.keys_left(), 3u);
    EXPECT_EQ(machine.wait_key(), keys::f(1));
    EXPECT_EQ(machine.wait_key_extended(), keys::enter);
    EXPECT_EQ(machine.wait_key(), keys::escape);
    EXPECT_EQ(machine.keys_left(), 0u);
    // An exhausted script throws instead of blocking, so a program that waits for one key too many
    // ends its test rather than hanging it.
    EXPECT_THROW(machine.wait_key(), ScriptEnded);
    EXPECT_THROW(machine.wait_key_extended(), ScriptEnded);
}

TEST_F(TestMachineTest, the_wait_hook_runs_before_every_key_and_before_the_script_ends) {
    TestMachine machine(setup());
    machine.press({keys::f(1), keys::enter});
    std::vector<std::size_t> keys_left_at_wait;
    // The hook sees the count before the key is taken: 2 and 1 for the two keys, then 0 at the
    // wait that throws.
    machine.on_wait_key([&] { keys_left_at_wait.push_back(machine.keys_left()); });
    EXPECT_FALSE(machine.key_waiting());
    machine.wait_key();
    machine.wait_key_extended();
    EXPECT_THROW(machine.wait_key(), ScriptEnded);
    EXPECT_EQ(keys_left_at_wait, (std::vector<std::size_t>{2, 1, 0}));
}

TEST_F(TestMachineTest, only_keys_typed_ahead_wait_in_the_keyboard_buffer) {
    TestMachine machine(setup());
    machine.press(keys::f(2));
    // A pressed key counts in keys_left() but is not in the buffer, so a program that polls
    // without waiting does not find it.
    EXPECT_FALSE(machine.peek_key());
    EXPECT_FALSE(machine.key_waiting());

    // Keys already typed come before the keys still to be pressed.
    machine.type_ahead(keys::up);
    machine.type_ahead(keys::down);
    EXPECT_EQ(machine.peek_key(), keys::up);
    EXPECT_EQ(machine.peek_key(), keys::up);  // peeking leaves the key there

    // A loop that discards every waiting key stops at the pressed ones.
    std::vector<Keystroke> discarded;
    while (machine.key_waiting()) discarded.push_back(machine.wait_key());
    EXPECT_EQ(discarded, (std::vector<Keystroke>{keys::up, keys::down}));
    EXPECT_EQ(machine.wait_key(), keys::f(2));
}

TEST_F(TestMachineTest, typed_text_gives_the_keystrokes_of_a_us_keyboard) {
    struct Case {
        std::string text;
        std::vector<Keystroke> keys;
    };
    // The high byte of a keystroke is the scan code and the low byte the character: 1E61h is scan
    // code 1Eh with 'a' (61h). Shifted characters keep the scan code of their key, so '1' and '!'
    // both carry 02h.
    const Case cases[] = {
        {"aZ", {0x1E61, 0x2C5A}},
        {" 1!", {0x3920, 0x0231, 0x0221}},
        {"~/", {0x297E, 0x352F}},
        {"\x82\xFF", {0x0082, 0x00FF}},  // code page 437 characters come with no scan code
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TestMachine machine(setup());
        machine.type(c.text);
        std::vector<Keystroke> typed;
        while (machine.keys_left() > 0) typed.push_back(machine.wait_key());
        EXPECT_EQ(typed, c.keys);
    }
}

TEST_F(TestMachineTest, text_with_a_control_character_is_refused_whole) {
    TestMachine machine(setup());
    // The lone NUL needs its explicit length; built from the pointer alone the view would be
    // empty, and empty text is accepted. In "ab\rc" two good characters come before the bad one,
    // which shows that the text is checked before any key is queued.
    for (std::string_view text : {std::string_view("ab\rc"), std::string_view("x\x7F"), std::string_view("\0", 1)}) {
        EXPECT_THROW(machine.type(text), std::invalid_argument);
    }
    EXPECT_EQ(machine.keys_left(), 0u);
}

// --- The virtual clock.

TEST_F(TestMachineTest, the_clock_moves_only_on_waits) {
    TestMachine machine(setup());
    EXPECT_EQ(machine.ticks(), 0u);
    machine.press(keys::enter);
    machine.wait_key();
    machine.frame_pause();
    machine.peek_key();
    EXPECT_EQ(machine.ticks(), 0u);

    // The wait ends on the first tick past start plus duration: from 0 with 20 ticks that is tick
    // 21, not 20.
    machine.wait_ticks(0, 20);  // the banner's pause
    EXPECT_EQ(machine.ticks(), 21u);
    machine.advance_ticks(100);
    EXPECT_EQ(machine.ticks(), 121u);
}

TEST_F(TestMachineTest, a_tone_is_recorded_and_lasts_until_the_tick_after_its_duration) {
    TestMachine machine(setup());
    machine.advance_ticks(10);
    // The error triple: three tones back to back.
    machine.tone(900, 1);
    machine.tone(700, 1);
    machine.tone(900, 1);
    machine.tone(880, 2);
    // The third number is the tick at which a tone began. A tone of 1 tick begun at 10 ends at 12,
    // so the next ones start at 12, 14 and 16; the last, of 2 ticks, leaves the clock at 16 + 2 +
    // 1 = 19.
    const std::vector<RecordedTone> expected{{900, 1, 10}, {700, 1, 12}, {900, 1, 14}, {880, 2, 16}};
    EXPECT_EQ(machine.tones(), expected);
    EXPECT_EQ(machine.ticks(), 19u);
}

TEST_F(TestMachineTest, frame_pauses_are_counted_and_recorded_on_request) {
    TestMachine machine(setup());
    machine.frame_pause();
    EXPECT_EQ(machine.frame_pauses(), 1u);
    EXPECT_TRUE(machine.frames().empty());

    machine.record_frames(true);
    machine.video().set_cell(12, 40, {0xC9, 0x71});
    machine.frame_pause();
    machine.video().set_cell(12, 40, {0xBB, 0x17});
    machine.frame_pause();
    ASSERT_EQ(machine.frames().size(), 2u);
    // A frame is a copy of video memory taken at the pause, so the first still holds C9h after the
    // cell was overwritten with BBh. The character lies at cell_offset() and its attribute in the
    // byte after it.
    EXPECT_EQ(machine.frames()[0][cell_offset(12, 40)], 0xC9);
    EXPECT_EQ(machine.frames()[0][cell_offset(12, 40) + 1], 0x71);
    EXPECT_EQ(machine.frames()[1][cell_offset(12, 40)], 0xBB);
    // The counter includes the pause made before recording was switched on; frames() holds just
    // the two after it.
    EXPECT_EQ(machine.frame_pauses(), 3u);
    EXPECT_EQ(machine.ticks(), 0u);
}

// --- What the program did.

TEST_F(TestMachineTest, console_output_is_recorded_in_order) {
    TestMachine machine(setup());
    machine.console_write("WUP.EXE  Version 1.0\r\n");
    machine.console_char(0x07);
    const std::uint8_t raw[] = {0x00, 0xFF};
    machine.console_write(std::span<const std::uint8_t>(raw));
    // The length 25 is given because the text holds a zero byte: 22 characters of banner with CR
    // LF, then 07h, 00h and FFh.
    EXPECT_EQ(machine.console_text(), std::string("WUP.EXE  Version 1.0\r\n\x07\x00\xFF", 25));
}

TEST_F(TestMachineTest, a_launch_is_recorded_and_played_by_the_test) {
    TestMachineSetup s = setup();
    s.environment = {"PATH=C:\\", "COMSPEC=C:\\COMMAND.COM"};
    TestMachine machine(s);
    // Without a handler a launch succeeds and is still recorded.
    EXPECT_EQ(machine.execute("C:\\COMMAND.COM", " "), DosError::none);

    std::vector<std::string> seen;
    machine.on_execute([&](const RecordedLaunch& launch) {
        seen.push_back(launch.program);
        // The handler runs while execute() is in progress, so it can act as the child program, and
        // the value it returns is what execute() returns.
        machine.video().set_cell(0, 0, {'C', 0x07});  // the child draws on the screen
        return DosError::file_not_found;
    });
    EXPECT_EQ(machine.execute("C:\\DOS\\X.COM", "/E:512"), DosError::file_not_found);

    ASSERT_EQ(machine.launches().size(), 2u);
    EXPECT_EQ(machine.launches()[0].program, "C:\\COMMAND.COM");
    EXPECT_EQ(machine.launches()[0].command_tail, " ");
    EXPECT_EQ(machine.launches()[1].command_tail, "/E:512");
    // The child is recorded with the program's own environment block, byte for byte.
    EXPECT_EQ(machine.launches()[1].environment, machine.psp().environment);
    // The first launch came before the handler was set, so just the second one reached it.
    EXPECT_EQ(seen, std::vector<std::string>{"C:\\DOS\\X.COM"});
    EXPECT_EQ(machine.character(0, 0), 'C');
}

TEST_F(TestMachineTest, print_jobs_sent_to_prn_are_recorded) {
    TestMachine machine(setup());
    const DosReply<std::uint16_t> prn = machine.dos().open("prn", access::write_only);
    ASSERT_TRUE(prn.ok());
    const std::uint8_t page[] = {'h', 'i', 0x0C, 0x1B, 'E'};
    // All five bytes are taken, form feed and escape included; the printer path does not translate
    // control characters.
    EXPECT_EQ(machine.dos().write(prn.value, page).value, sizeof page);
    EXPECT_EQ(machine.dos().close(prn.value), DosError::none);
    EXPECT_EQ(machine.printed(), bytes_of("hi\f\x1B" "E"));
    EXPECT_EQ(machine.print_jobs(), 1);

    machine.set_printer_fails(true);
    EXPECT_FALSE(machine.dos().open("prn", access::write_only).ok());
    // The refused open starts no job, so the count stays at the one completed before.
    EXPECT_EQ(machine.print_jobs(), 1);
}

TEST_F(TestMachineTest, terminate_ends_the_run_with_its_code) {
    TestMachine machine(setup());
    // terminate() leaves by throwing ProcessExit, which unwinds the program's stack up to the
    // test; the FAIL is reached if it returns instead.
    try {
        machine.terminate(3);
        FAIL() << "terminate returned";
    } catch (const ProcessExit& exit) {
        EXPECT_EQ(exit.code, 3);
    }
}

// --- The start of the program.

TEST_F(TestMachineTest, the_command_tail_has_a_length_byte_text_and_cr) {
    struct Case {
        std::string text;
        std::size_t length;
    };
    // The tail area of a DOS program prefix is 128 bytes: one for the length, up to 126 of text
    // and one for the CR. The 200-character text is therefore cut to 126, and the length byte
    // gives the cut length.
    const Case cases[] = {{"", 0}, {" file.txt /p66", 14}, {std::string(126, 'x'), 126}, {std::string(200, 'y'), 126}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.size());
        TestMachineSetup s = setup();
        s.command_tail = c.text;
        TestMachine machine(s);
        const auto& tail = machine.psp().command_tail;
        EXPECT_EQ(tail[0], c.length);
        EXPECT_EQ(std::string(tail.begin() + 1, tail.begin() + 1 + static_cast<std::ptrdiff_t>(c.length)),
                  c.text.substr(0, c.length));
        EXPECT_EQ(tail[c.length + 1], 0x0D);
    }
}

TEST_F(TestMachineTest, the_environment_block_holds_nul_ended_strings_then_an_empty_one) {
    struct Case {
        std::vector<std::string> strings;
        std::vector<std::uint8_t> block;
    };
    // Each string is followed by a NUL, and one more NUL ends the block: 22 characters and two
    // NULs make 24 bytes. With no strings at all there are still two zero bytes, not one.
    const Case cases[] = {
        {{"COMSPEC=C:\\COMMAND.COM"}, bytes_of(std::string_view("COMSPEC=C:\\COMMAND.COM\0\0", 24))},
        {{"A=1", "WUPHLP=C:\\H"}, bytes_of(std::string_view("A=1\0WUPHLP=C:\\H\0\0", 17))},
        {{}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strings.size());
        TestMachineSetup s = setup();
        s.environment = c.strings;
        EXPECT_EQ(TestMachine(s).psp().environment, c.block);
    }
}

TEST_F(TestMachineTest, a_setup_that_cannot_be_a_machine_is_refused) {
    // Neither list could be read back from a block as it was given: an empty string looks like the
    // end of the block, and a NUL inside a string would split it in two.
    for (const std::vector<std::string>& environment :
         {std::vector<std::string>{"A=1", ""}, std::vector<std::string>{std::string("A=1\0B=2", 7)}}) {
        TestMachineSetup s = setup();
        s.environment = environment;
        EXPECT_THROW(TestMachine{s}, std::invalid_argument);
    }
    EXPECT_THROW(TestMachine{TestMachineSetup{}}, std::invalid_argument);
}

TEST_F(TestMachineTest, the_setup_is_what_the_program_finds) {
    TestMachineSetup s = setup();
    s.start_video_mode = 7;
    s.colour_display = false;
    s.processor = ProcessorClass::i286;
    s.conventional_kilobytes = 64;
    s.ems_pages = 8;
    // Times and dates are in binary-coded decimal, as the BIOS clock gives them: 23h, 59h, 58h is
    // 23:59:58, and the date is century 20h, year 01h, month 12h, day 31h.
    s.time = {0x23, 0x59, 0x58};
    s.date = {0x20, 0x01, 0x12, 0x31};
    s.printer_status = printer_status::paper_out;
    TestMachine machine(s);

    EXPECT_EQ(machine.video().mode(), 7);
    EXPECT_EQ(machine.video().ega_information().colour_mono, 1);
    // A 286 in real mode keeps flag bits 12 to 14 clear whatever is written to them, which is how
    // a program tells it from a 386.
    EXPECT_EQ(machine.flags_after_writing(0x7000) & 0x7000, 0);
    // 64 KB are 65536 bytes, and at 16 bytes a paragraph that makes 4096.
    EXPECT_EQ(machine.conventional_memory().total_paragraphs(), 4096u);
    EXPECT_EQ(machine.ems().get_page_counts().value.total, 8);
    EXPECT_EQ(machine.rtc_time().seconds, 0x58);
    EXPECT_EQ(machine.rtc_date().day, 0x31);
    EXPECT_EQ(machine.printer_status(), printer_status::paper_out);

    // The clock and printer status can also be changed after construction, so a test can let them
    // change in mid-run.
    machine.set_time({0x00, 0x00, 0x01});
    machine.set_date({0x19, 0x99, 0x12, 0x31});
    machine.set_printer_status(printer_status::error);
    EXPECT_EQ(machine.rtc_time().seconds, 0x01);
    EXPECT_EQ(machine.rtc_date().year, 0x99);
    EXPECT_EQ(machine.printer_status(), printer_status::error);

    TestMachine plain(setup());
    EXPECT_EQ(plain.video().mode(), 3);
    EXPECT_EQ(plain.video().ega_information().colour_mono, 0);
    EXPECT_TRUE(plain.ems().installed());
}

// --- The screen.

TEST_F(TestMachineTest, screen_text_is_read_in_memory_order_up_to_the_end_of_the_screen) {
    TestMachine machine(setup());
    machine.video().set_cell(0, 79, {'A', 0x71});
    machine.video().set_cell(1, 0, {'B', 0x4E});
    machine.video().set_cell(24, 79, {'Z', 0x02});
    // Reading goes on from column 79 to column 0 of the next row: columns 78 and 79 of row 0, then
    // 0 and 1 of row 1.
    EXPECT_EQ(machine.text(0, 78, 4), " AB ");
    // Ten cells are asked for but three are left before the end of the screen, so the result is
    // shorter than requested and no error is raised.
    EXPECT_EQ(machine.text(24, 77, 10), "  Z");
    EXPECT_EQ(machine.text(5, 5, 0), "");
    EXPECT_EQ(machine.text(5, 5, -1), "");
    EXPECT_EQ(machine.character(1, 0), 'B');
    EXPECT_EQ(machine.attribute(1, 0), 0x4E);
    EXPECT_EQ(machine.attribute(24, 79), 0x02);
}

TEST_F(TestMachineTest, reading_off_the_screen_is_refused) {
    TestMachine machine(setup());
    // Each position is one step outside the 25 by 80 screen in one coordinate. A bad start is an
    // error, unlike a count that runs past the end.
    const std::pair<int, int> positions[] = {{-1, 0}, {0, -1}, {25, 0}, {0, 80}};
    for (const auto& [row, column] : positions) {
        SCOPED_TRACE(testing::Message() << row << "," << column);
        EXPECT_THROW(machine.text(row, column, 1), std::out_of_range);
        EXPECT_THROW(machine.character(row, column), std::out_of_range);
        EXPECT_THROW(machine.attribute(row, column), std::out_of_range);
    }
}

// Machines share nothing, so one process may run many.
TEST_F(TestMachineTest, two_machines_keep_their_own_state) {
    TestMachine first(setup());
    TestMachine second(setup());
    first.press(keys::enter);
    first.tone(880, 2);
    first.console_write("x");
    first.video().set_cell(0, 0, {'F', 0x07});
    first.ems().allocate(4);
    // Everything was done to the first machine; the second must still show its starting state in
    // the script, clock, console, screen and expanded memory.
    EXPECT_EQ(second.keys_left(), 0u);
    EXPECT_EQ(second.ticks(), 0u);
    EXPECT_TRUE(second.console().empty());
    EXPECT_EQ(second.character(0, 0), ' ');
    EXPECT_EQ(second.ems().handles_in_use(), 0u);
}

}  // namespace
}  // namespace wup::platform
