// The file a save writes: the one the document was loaded from or last saved to, under the
// whole of its name, in a form that loads again.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "dialogs/file_dialogs.h"
#include "platform/keyboard_layout.h"
#include "startup/document_start.h"
#include "support/host_files.h"
#include "support/temporary_drive.h"
#include "support/test_editor.h"

namespace wup {
namespace {

namespace keys = platform::keys;

// An editor that has loaded `name` as the document start does, ready for F1.
struct LoadedRun : test_support::TestEditor {
    void load(std::string_view name) {
        give_document("");
        set_name(name);
        editor.state.start.new_document = false;
        document_start_sequence(editor);
    }
    // F1, then Enter on the field as it stands or after typing over it.
    void save(std::string_view typed = "") {
        machine.type(typed);
        machine.press(keys::enter);
        EXPECT_EQ(save_file(editor), Next::redraw);
    }
    std::optional<std::string> file(const std::filesystem::path& host_path) const {
        return test_support::read_host_file(drive.path() / host_path);
    }
};

TEST(SaveTarget, a_save_under_the_unchanged_name_writes_the_loaded_file_when_the_directory_changed) {
    LoadedRun run;
    run.drive.write("project report.txt", "REPORT");
    run.load("PROJEC~1.TXT");
    ASSERT_EQ(run.name(), "PROJEC~1.TXT");
    // A file that sorts before it appears meanwhile, as from the shell.
    run.drive.write("project budget.txt", "BUDGET");
    run.editor.state.active.modified = true;

    run.save();
    EXPECT_EQ(run.file("project report.txt"), "REPORT\n");
    EXPECT_EQ(run.file("project budget.txt"), "BUDGET");
    EXPECT_FALSE(run.editor.state.active.modified);
    // The document goes on remembering it.
    run.save();
    EXPECT_EQ(run.file("project budget.txt"), "BUDGET");
}

TEST(SaveTarget, the_file_a_typed_name_reached_is_remembered_from_then_on) {
    LoadedRun run;
    run.drive.write("A.TXT", "TEXT");
    run.drive.write("project report.txt", "REPORT");
    run.load("A.TXT");
    // The field is overwrite-only: A.TXT is cleared first.
    for (int i = 0; i < 5; ++i) run.machine.press(keys::right);
    for (int i = 0; i < 5; ++i) run.machine.press(keys::backspace);
    run.save("PROJEC~1.TXT");
    EXPECT_EQ(run.file("project report.txt"), "TEXT\n");

    run.drive.write("project budget.txt", "BUDGET");
    run.editor.state.active.modified = true;
    run.save();
    EXPECT_EQ(run.file("project budget.txt"), "BUDGET");
    EXPECT_EQ(run.file("project report.txt"), "TEXT\n");
    EXPECT_EQ(run.file("A.TXT"), "TEXT");
}

TEST(SaveTarget, a_name_longer_than_the_field_is_saved_whole_when_the_field_is_left_unchanged) {
    LoadedRun run;
    const std::string directory = "DIRECTORY/SUBDIREC/DEEPER/DEEPEST";
    const std::string name = "C:\\DIRECTORY\\SUBDIREC\\DEEPER\\DEEPEST\\NOTES.TXT";  // 45 characters
    ASSERT_GT(name.size(), 39u);
    run.drive.write(directory + "/NOTES.TXT", "NOTES");
    run.load(name);
    run.save();
    EXPECT_EQ(run.name(), name);
    EXPECT_EQ(run.file(directory + "/NOTES.TXT"), "NOTES\n");
    EXPECT_FALSE(std::filesystem::exists(run.drive.path() / directory / "NOT"));
}

TEST(SaveTarget, a_long_name_of_a_new_document_is_saved_whole_too) {
    LoadedRun run;
    const std::string directory = "DIRECTORY/SUBDIREC/DEEPER/DEEPEST";
    std::filesystem::create_directories(run.drive.path() / directory);
    run.give_document("NEW\r\n");
    run.set_name("C:\\DIRECTORY\\SUBDIREC\\DEEPER\\DEEPEST\\NEW.TXT");
    run.save();
    EXPECT_EQ(run.file(directory + "/NEW.TXT"), "NEW\r\n\x1A");
    EXPECT_FALSE(std::filesystem::exists(run.drive.path() / directory / "NE"));
}

struct RoundTripCase {
    std::string_view behaviour;
    std::string content;
    std::size_t saved_size;
    std::size_t held_again;  // the byte count once the saved file is loaded again
};

TEST(SaveTarget, a_file_of_64000_bytes_saved_unchanged_loads_again) {
    const std::string full(max_file_bytes, 'x');
    const RoundTripCase cases[] = {
        {"ending in a line end", full.substr(0, max_file_bytes - 2) + "\r\n", max_file_bytes + 1, max_file_bytes + 3},
        {"ending in text", "x\r\n" + full.substr(3), max_file_bytes + 3, max_file_bytes + 5},
        // The closing LF a save writes is held as CR LF, and not counted against the limit.
        {"a Linux text ending in text", full, max_file_bytes + 1, max_file_bytes + 4},
    };
    for (const RoundTripCase& c : cases) {
        SCOPED_TRACE(c.behaviour);
        LoadedRun run;
        run.drive.write("FULL.TXT", c.content);
        run.load("FULL.TXT");
        run.save();
        EXPECT_EQ(std::filesystem::file_size(run.drive.path() / "FULL.TXT"), c.saved_size);
        run.load("FULL.TXT");
        EXPECT_EQ(run.editor.state.active.byte_count, c.held_again);
    }
}

}  // namespace
}  // namespace wup
