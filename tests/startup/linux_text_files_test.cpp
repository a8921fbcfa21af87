// Files whose lines end in LF alone are held with CR LF and saved with LF again.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "app/run_program.h"
#include "document/document_memory.h"
#include "document/line_ends.h"
#include "document/line_index.h"
#include "document/loadable_file.h"
#include "platform/keyboard_layout.h"
#include "platform/text_bytes.h"
#include "startup/document_start.h"
#include "startup/start_up.h"
#include "startup_machine.h"
#include "support/host_files.h"
#include "support/text_bytes.h"

namespace wup {
namespace {

namespace keys = platform::keys;
using testing::exit_code_of;
using testing::StartupMachine;
using testing::with_tail;
using test_support::bytes_of;
using test_support::read_host_file;

struct FileCase {
    std::string_view what;
    std::string content;
    LineEnds ends;
    std::string saved;  // after "X" is typed at the start of the first line and F1
};

TEST(LinuxTextFiles, a_file_is_held_with_cr_lf_and_saved_with_the_line_ends_it_came_with) {
    const FileCase cases[] = {
        {"LF only", "one\ntwo\n", LineEnds::lf, "Xone\ntwo\n"},
        {"a last line without its end", "one\ntwo", LineEnds::lf, "Xone\ntwo\n"},
        {"empty lines and blanks at the end", "one\n\n  \n", LineEnds::lf, "Xone\n"},
        {"a lone LF", "\n", LineEnds::lf, "X\n"},
        // 1Ah ends a DOS text; in a Linux text it is a character like any other.
        {"1Ah inside a Linux text", "one \x1A two\nthree\n", LineEnds::lf, "Xone \x1A two\nthree\n"},
        {"1Ah inside a DOS text", "one \x1A two\r\nthree\r\n", LineEnds::cr_lf, "Xone\r\n\x1A"},
        {"CR LF", "one\r\ntwo\r\n", LineEnds::cr_lf, "Xone\r\ntwo\r\n\x1A"},
        {"mixed: CR LF and LF", "one\r\ntwo\nthree\r\n", LineEnds::cr_lf, "Xone\r\ntwo\nthree\r\n\x1A"},
        {"lone CRs", "one\rtwo\r", LineEnds::cr_lf, "Xone\rtwo\r\n\x1A"},
        // The text without a line end is a line of its own, before the empty last line; with
        // neither CR nor LF the file is a Linux text.
        {"no line end at all", "one", LineEnds::lf, "Xone\n"},
        {"empty", "", LineEnds::lf, "X\n"},
        {"a final lone CR", "one\r", LineEnds::cr_lf, "Xone\r\n\x1A"},
        {"no line end before the end-of-file byte", "one\x1A", LineEnds::cr_lf, "Xone\r\n\x1A"},
        {"the end of a save", "one\r\n\x1A", LineEnds::cr_lf, "Xone\r\n\x1A"},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(line_ends_of(platform::as_bytes(c.content)), c.ends);

        StartupMachine run(with_tail(" notes.txt"));
        run.drive.write("notes.txt", c.content);
        run.machine.type("X");
        run.machine.press({keys::f(1), keys::enter, keys::alt('x')});
        EXPECT_EQ(exit_code_of([&] { run_program(run.machine); }), 0);
        EXPECT_EQ(read_host_file(run.drive.path() / "notes.txt"), c.saved);
    }
}

// Nothing typed: the file is written as the same text always was, its added last line dropped
// with the other blank bytes at the end. A Linux text with nothing left is an empty file.
TEST(LinuxTextFiles, a_file_saved_without_an_edit_keeps_the_form_it_was_saved_in_before) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"\n \n", ""},
        {"one", "one\n"},
        {"one\r", "one\r\n\x1A"},
        {"one\x1A", "one\r\n\x1A"},
        {"one\r\n\x1A", "one\r\n\x1A"},
        {"one\ntwo", "one\ntwo\n"},
    };
    for (const auto& [content, saved] : cases) {
        SCOPED_TRACE(content);
        StartupMachine run(with_tail(" notes.txt"));
        run.drive.write("notes.txt", content);
        run.machine.press({keys::f(1), keys::enter, keys::alt('x')});
        EXPECT_EQ(exit_code_of([&] { run_program(run.machine); }), 0);
        EXPECT_EQ(read_host_file(run.drive.path() / "notes.txt"), saved);
    }
}

// F8 reads the file through the same start as the command line does.
TEST(LinuxTextFiles, a_file_without_a_line_end_loaded_with_f8_can_be_typed_on) {
    const std::pair<std::string, std::string> cases[] = {
        {"", "X\n"},
        {"one", "Xone\n"},
        {"one\ntwo", "Xone\ntwo\n"},
    };
    for (const auto& [content, saved] : cases) {
        SCOPED_TRACE(content);
        StartupMachine run;
        run.drive.write("notes.txt", content);
        run.machine.press(keys::f(8));
        run.machine.type("NOTES.TXT");
        run.machine.press(keys::enter);
        run.machine.type("X");
        run.machine.press({keys::f(1), keys::enter, keys::alt('x')});
        EXPECT_EQ(exit_code_of([&] { run_program(run.machine); }), 0);
        EXPECT_EQ(read_host_file(run.drive.path() / "notes.txt"), saved);
    }
}

TEST(LinuxTextFiles, in_memory_every_lf_is_a_cr_lf_and_the_byte_count_says_so) {
    StartupMachine run;
    run.drive.write("notes.txt", "one\ntwo");
    ASSERT_TRUE(set_up_first_document(run.editor.machine, run.editor.state.memory, run.editor.state.active));
    WindowRecord& record = run.editor.state.active;
    const std::string_view name = "NOTES.TXT";
    std::ranges::copy(name, record.file_name.begin());
    record.name_length = static_cast<std::uint16_t>(name.size());
    document_start_sequence(run.editor);

    EXPECT_EQ(record.line_ends, LineEnds::lf);
    const std::span<const std::uint8_t> text = document_text(run.editor.machine, record);
    EXPECT_EQ(std::string(text.begin(), text.begin() + record.byte_count), "one\r\ntwo\r\n\r\n");
    EXPECT_EQ(record.line_count, 3);
    EXPECT_EQ(run.machine.text(23, 1, 9), "8 bytes  ");  // as held, before the start adds a line end
}

TEST(LinuxTextFiles, a_file_that_grows_past_the_limit_once_held_with_cr_lf_is_too_large) {
    struct Size {
        std::size_t lines;  // of "abc" and LF, then one LF-ended line making up the rest
        std::size_t bytes;
        bool loadable;
    };
    // 64000 bytes held before the closing line end, which is not counted: 63000 bytes of file
    // with 1002 LFs, the last of them closing the text.
    const Size sizes[] = {{1001, 63000, true}, {1002, 63000, false}, {1002, 62999, true}};
    for (const Size& size : sizes) {
        SCOPED_TRACE(std::to_string(size.lines + 1) + " lines in " + std::to_string(size.bytes) + " bytes");
        std::string content;
        for (std::size_t i = 0; i < size.lines; ++i) content += "abc\n";
        content += std::string(size.bytes - content.size() - 1, 'x') + "\n";
        StartupMachine run(with_tail(" big.txt"));
        run.drive.write("big.txt", content);
        const LoadableFile file = check_loadable(run.machine.dos(), "BIG.TXT", static_cast<std::uint32_t>(content.size()));
        EXPECT_EQ(file.check == FileCheck::loadable, size.loadable);
        if (size.loadable) {
            EXPECT_EQ(file.held_bytes, content.size() + size.lines + 1);
        }

        run.machine.press(keys::alt('x'));
        const std::optional<int> code = exit_code_of([&] { run_program(run.machine); });
        if (size.loadable) {
            EXPECT_EQ(code, 0);
        } else {
            EXPECT_EQ(code, 1);
            EXPECT_EQ(run.machine.console_text(), "WUP.EXE  Version 1.0\r\nFile too large");
        }
    }
}

}  // namespace
}  // namespace wup
