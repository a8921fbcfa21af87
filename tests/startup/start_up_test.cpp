/*
 * Checks the start of the program on simulated machines: which conditions end it and with what
 * message, what state it leaves for the document, and what the first screen shows. Some tests call
 * start_up alone and inspect the editor; the others go through run_program, which also opens the
 * document and waits for keys. A run there ends with code 1 on a fatal condition, with 0 after
 * Alt+X, or with no code when it asks for a key that was not queued.
 */
#include "app/run_program.h"
#include "startup/start_up.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/keyboard_layout.h"
#include "startup_machine.h"

namespace wup {
namespace {

using testing::exit_code_of;
using testing::StartupMachine;
using testing::with_tail;

const std::string banner = "WUP.EXE  Version 1.0\r\n";

struct FatalStart {
    const char* what;
    // Changes one aspect of an otherwise default machine, before the machine is built from the
    // set-up.
    std::function<void(platform::TestMachineSetup&)> machine;
    // The whole console output, which also shows how far the start got: processor, display and
    // memory failures come before the banner, file failures after it.
    std::string console;
};

TEST(StartUp, every_fatal_condition_writes_its_message_and_ends_with_code_1) {
    const FatalStart cases[] = {
        {"8086", [](auto& m) { m.processor = platform::ProcessorClass::i8086; }, "Sorry, need 386+"},
        {"286", [](auto& m) { m.processor = platform::ProcessorClass::i286; }, "Sorry, need 386+"},
        {"mono display", [](auto& m) { m.colour_display = false; }, "Sorry, need ega+ monitor..."},
        {"too little memory",
         [](auto& m) {
             m.ems_pages = 0;
             m.conventional_kilobytes = 32;
         },
         "Not enough memory to load"},
        {"too little memory with /nem",
         [](auto& m) {
             // The default expanded memory is still there, but /nem bars its use, so the result is
             // the same as on a machine with none.
             m.conventional_kilobytes = 32;
             // No file "f" exists either; the memory message wins because memory is checked before
             // the file is looked for.
             m.command_tail = " f /nem";
         },
         "Not enough memory to load"},
        {"missing file", [](auto& m) { m.command_tail = " missing.txt"; }, banner + "File not found"},
        {"missing file, low memory",
         [](auto& m) { m.command_tail = " missing.txt /nem"; },
         banner + "File not found"},
        {"file of 64001 bytes", [](auto& m) { m.command_tail = " big.txt"; }, banner + "File too large"},
        {"a directory's name", [](auto& m) { m.command_tail = " sub"; }, banner + "File not found"},
    };
    for (const std::uint8_t start_mode : {std::uint8_t{3}, std::uint8_t{7}}) {
        for (const FatalStart& fatal : cases) {
            SCOPED_TRACE(std::string(fatal.what) + ", start mode " + std::to_string(start_mode));
            platform::TestMachineSetup setup;
            setup.start_video_mode = start_mode;
            fatal.machine(setup);
            StartupMachine run(setup);
            // One byte over the limit; the loading test below shows that 64000 bytes are accepted.
            run.drive.write("big.txt", std::string(64001, 'x'));
            std::filesystem::create_directory(run.drive.path() / "sub");

            EXPECT_EQ(exit_code_of([&] { run_program(run.machine); }), 1);
            EXPECT_EQ(run.machine.console_text(), fatal.console);
            // The program itself runs in mode 3, so for start mode 7 this shows that a failed
            // start leaves the user's mode in place.
            EXPECT_EQ(run.machine.video().mode(), start_mode);
            // The file failures come after memory has been set up, so ending there has to give the
            // expanded memory back.
            EXPECT_EQ(run.machine.ems().handles_in_use(), 0u);
        }
    }
}

TEST(StartUp, named_files_up_to_64000_bytes_load_hidden_ones_too) {
    struct Load {
        const char* tail;
        const char* host_name;
        std::size_t bytes;
        // The three closing blanks are part of the comparison.
        std::string byte_count_field;
    };
    const Load loads[] = {
        {" full.txt", "full.txt", 64000, "64000 bytes   "},
        {" small.txt", "small.txt", 1234, "1234 bytes   "},
        {" empty.txt", "empty.txt", 0, "0 bytes   "},
        {" .hidden.txt", ".hidden.txt", 5, "5 bytes   "},  // a dot makes a host file hidden
    };
    for (const Load& load : loads) {
        SCOPED_TRACE(load.tail);
        StartupMachine run(with_tail(load.tail));
        run.drive.write(load.host_name, std::string(load.bytes, 'x'));
        EXPECT_EQ(exit_code_of([&] { run_program(run.machine); }), std::nullopt);  // waiting for a key
        EXPECT_EQ(run.machine.console_text(), banner);
        EXPECT_EQ(run.machine.text(23, 1, static_cast<int>(load.byte_count_field.size())), load.byte_count_field);
    }
}

TEST(StartUp, writes_the_banner_then_waits_more_than_20_ticks) {
    StartupMachine run;
    // The count wraps after 16 ticks. At 20 ticks its low word is 4 and at 21 it is 5; 5 - 0xFFF0
    // in 16 bits gives 21, the first difference above 20. Comparing the plain values would go
    // wrong here.
    run.machine.advance_ticks(0xFFF0);  // the pause counts in the low 16 bits, across their wrap
    start_up(run.editor);
    EXPECT_EQ(run.machine.console_text(), banner);
    EXPECT_EQ(run.machine.ticks(), 0xFFF0u + 21);
}

TEST(StartUp, checks_and_prepares_the_machine_before_the_document_starts) {
    platform::TestMachineSetup setup;
    setup.start_video_mode = 7;
    StartupMachine run(setup);
    start_up(run.editor);
    const EditorState& state = run.editor.state;
    EXPECT_EQ(run.machine.video().mode(), 3);
    // The start mode has to be read before mode 3 is set, or the exit could not restore it.
    EXPECT_EQ(state.config.start_video_mode, 7);
    EXPECT_EQ(run.machine.video().cursor_shape(), (platform::CursorShape{7, 1}));
    EXPECT_TRUE(state.insert_mode);
    // The index points into the state object itself, so it is valid only as long as that object
    // stays where it is.
    EXPECT_EQ(state.active.index, state.first_index.data());
    EXPECT_NE(state.active.text_segment, 0);
    // The default drive is C.
    EXPECT_EQ(std::string(state.start.new_name.begin(), state.start.new_name.end()), "c:\\new");
    EXPECT_EQ(std::string(state.start.new_name_2.begin(), state.start.new_name_2.end()), "c:\\new2");
    // The right window's record has its name before any split; only the first seven bytes are
    // compared, as the field is longer.
    EXPECT_EQ(std::string(state.windows.right_record.file_name.begin(), state.windows.right_record.file_name.begin() + 7), "c:\\new2");
}

TEST(StartUp, a_run_started_in_another_mode_is_in_mode_3_until_the_exit_sets_it_back) {
    platform::TestMachineSetup setup;
    setup.start_video_mode = 7;
    StartupMachine run(setup);
    // Running out of keys unwinds the program without its exit steps, so the mode seen next is the
    // one it works in.
    EXPECT_EQ(exit_code_of([&] { run_program(run.machine); }), std::nullopt);
    EXPECT_EQ(run.machine.video().mode(), 3);

    StartupMachine leaving(setup);
    // Keys are queued before the run, because run_program does not return between keystrokes.
    leaving.machine.press(platform::keys::alt('x'));
    EXPECT_EQ(exit_code_of([&] { run_program(leaving.machine); }), 0);
    EXPECT_EQ(leaving.machine.video().mode(), 7);
}

TEST(StartUp, without_a_name_the_program_starts_a_new_document_on_the_framed_screen) {
    StartupMachine run;
    EXPECT_EQ(exit_code_of([&] { run_program(run.machine); }), std::nullopt);
    EXPECT_EQ(run.machine.text(22, 37, 6), "c:\\new");
    // A new document does not start at zero, unlike an empty file loaded by name, which shows "0
    // bytes".
    EXPECT_EQ(run.machine.text(23, 1, 11), "80 bytes   ");
    EXPECT_EQ(run.machine.character(22, 0), 0xC8);
    EXPECT_EQ(run.machine.text(23, 47, 10), "EMS MEMORY");
}

}  // namespace
}  // namespace wup
