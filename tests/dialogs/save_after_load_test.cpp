#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "dialogs/file_dialogs.h"
#include "platform/keyboard_layout.h"
#include "startup/document_start.h"
#include "support/host_files.h"
#include "support/temporary_drive.h"
#include "support/test_editor.h"

namespace wup {
namespace {

namespace keys = platform::keys;
using test_support::write_host_file;

struct LoadWay {
    std::string_view behaviour;
    std::string_view typed;
    std::vector<Keystroke> then;
};

// A long host name is loaded under its alias. Another file whose alias count would come
// first appears before the save: Enter on the name as the save dialog offers it still
// writes the loaded file.
TEST(SaveAfterLoad, a_file_loaded_by_its_alias_is_saved_to_itself_when_a_file_that_sorts_first_appears) {
    const LoadWay ways[] = {
        {"chosen in the picker", "*.TXT", {keys::enter, keys::enter}},
        {"typed", "projec~1.txt", {keys::enter}},
    };
    for (const LoadWay& way : ways) {
        SCOPED_TRACE(way.behaviour);
        test_support::TestEditor run;
        run.give_document("OLD\r\n");
        run.set_name("OLD.TXT");
        const std::filesystem::path report = run.drive.path() / "project report.txt";
        const std::filesystem::path budget = run.drive.path() / "project budget.txt";
        write_host_file(report, "REPORT");
        run.machine.type(way.typed);
        for (const Keystroke key : way.then) run.machine.press(key);
        ASSERT_EQ(load_file(run.editor), Next::start_document);
        ASSERT_EQ(run.name(), "PROJEC~1.TXT");
        document_start_sequence(run.editor);

        write_host_file(budget, "BUDGET");
        run.machine.press(keys::enter);
        save_file(run.editor);

        EXPECT_EQ(test_support::read_host_file(report), "REPORT\n");
        EXPECT_EQ(test_support::read_host_file(budget), "BUDGET");
        EXPECT_EQ(run.name(), "PROJEC~1.TXT");
    }
}

}  // namespace
}  // namespace wup
