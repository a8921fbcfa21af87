// F1 asks before it overwrites the document's own file when another program changed that
// file since the document was loaded from it or last saved to it.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/status_line.h"
#include "dialogs/file_dialogs.h"
#include "platform/keyboard_layout.h"
#include "startup/document_start.h"
#include "support/screen_picture.h"
#include "support/test_editor.h"

namespace wup {
namespace {

namespace fs = std::filesystem;
namespace keys = platform::keys;
using test_support::ScreenPicture;

constexpr std::string_view loaded_text = "OLD\r\n";
constexpr std::string_view saved_text = "OLD\r\n\x1A";
constexpr std::string_view other_program = "CHANGED\r\n";

// NOTES.TXT loaded into the window as the start and F8 load it, then modified.
struct LoadedRun : test_support::TestEditor {
    LoadedRun() {
        drive.write("NOTES.TXT", loaded_text);
        give_document("");
        set_name("NOTES.TXT");
        document_start_sequence(editor);
        editor.state.active.modified = true;
    }
    fs::path path(std::string_view name = "NOTES.TXT") const { return drive.path() / name; }
    std::optional<std::string> file(std::string_view name = "NOTES.TXT") const {
        std::ifstream in(path(name), std::ios::binary);
        if (!in) return std::nullopt;
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // F1 with these keys typed at it. True when the question took the last of them: without
    // it the last key is left over, and taken away here.
    bool save_asks(std::initializer_list<Keystroke> typed) {
        machine.press(typed);
        EXPECT_EQ(save_file(editor), Next::redraw);
        const bool asked = machine.keys_left() == 0;
        while (machine.keys_left() > 0) machine.wait_key();
        return asked;
    }
    // The field is overwrite-only: Right over the starting text, then Backspace over it.
    void type_name(std::string_view name) {
        for (std::size_t i = 0; i < this->name().size(); ++i) machine.press(keys::right);
        for (std::size_t i = 0; i < this->name().size(); ++i) machine.press(keys::backspace);
        machine.type(name);
    }
};

// Other programs' ways of changing a file.
void write_other_size(const fs::path& file) { test_support::write_host_file(file, other_program); }

void touch_one_nanosecond_later(const fs::path& file) {
    fs::last_write_time(file, fs::last_write_time(file) + std::chrono::nanoseconds(1));
}

// A new file of the same size and time renamed over the old one, as many editors save.
void replace_by_a_twin(const fs::path& file) {
    const fs::path twin = file.parent_path() / "twin.tmp";
    fs::copy_file(file, twin);
    fs::last_write_time(twin, fs::last_write_time(file));
    fs::rename(twin, file);
}

void remove_it(const fs::path& file) { fs::remove(file); }

struct ChangeCase {
    std::string_view behaviour;
    std::function<void(const fs::path&)> change;  // empty: the file stays as it was
    bool asks;
};

TEST(ChangedOnDisk, f1_asks_when_the_loaded_file_has_another_size_time_or_inode) {
    const ChangeCase cases[] = {
        {"unchanged", {}, false},
        {"another size", write_other_size, true},
        {"another modification time, one nanosecond later", touch_one_nanosecond_later, true},
        {"another file of the same size and time under the name", replace_by_a_twin, true},
        {"gone: written again", remove_it, false},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.behaviour);
        LoadedRun run;
        if (c.change) c.change(run.path());
        EXPECT_EQ(run.save_asks({keys::enter, keys::enter}), c.asks);
        EXPECT_EQ(run.file(), std::string(saved_text));
        EXPECT_FALSE(run.editor.state.active.modified);
    }
}

TEST(ChangedOnDisk, esc_at_the_question_writes_nothing_and_a_later_enter_writes_the_file) {
    LoadedRun run;
    write_other_size(run.path());
    EXPECT_TRUE(run.save_asks({keys::enter, 'x', keys::f(1), keys::escape}));
    EXPECT_EQ(run.file(), std::string(other_program));
    EXPECT_TRUE(run.editor.state.active.modified);
    EXPECT_EQ(run.name(), "NOTES.TXT");
    EXPECT_EQ(run.machine.text(12, 18, 44), std::string(44, ' '));  // the save dialog has closed too

    EXPECT_TRUE(run.save_asks({keys::enter, keys::enter}));
    EXPECT_EQ(run.file(), std::string(saved_text));
    EXPECT_FALSE(run.editor.state.active.modified);
}

TEST(ChangedOnDisk, the_file_as_a_save_left_it_is_the_one_compared_next) {
    // Loaded, then saved: the save changed its size and time itself.
    LoadedRun loaded;
    EXPECT_FALSE(loaded.save_asks({keys::enter, keys::enter}));
    loaded.editor.state.active.modified = true;
    EXPECT_FALSE(loaded.save_asks({keys::enter, keys::enter}));
    write_other_size(loaded.path());
    EXPECT_TRUE(loaded.save_asks({keys::enter, keys::enter}));

    // A new document saved under a typed name, then changed by another program.
    LoadedRun fresh;
    fresh.set_name("");
    document_start_sequence(fresh.editor);
    fresh.type_name("NEW.TXT");
    EXPECT_FALSE(fresh.save_asks({keys::enter, keys::enter}));
    fresh.editor.state.active.modified = true;
    touch_one_nanosecond_later(fresh.path("NEW.TXT"));
    EXPECT_TRUE(fresh.save_asks({keys::enter, keys::escape}));
    EXPECT_EQ(fresh.file("NEW.TXT"), "\r\n\x1A");
}

// A save writes a link's target, so the target is the file compared.
TEST(ChangedOnDisk, a_loaded_link_is_compared_by_the_file_it_points_to) {
    const ChangeCase cases[] = {
        {"the target written", [](const fs::path& link) { write_other_size(fs::read_symlink(link)); }, true},
        {"the link pointed elsewhere",
         [](const fs::path& link) {
             fs::remove(link);
             fs::create_symlink(link.parent_path() / "OTHER.TXT", link);
         },
         true},
        {"neither", {}, false},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.behaviour);
        test_support::TemporaryDrive outside("outside");
        test_support::write_host_file(outside.path() / "target.txt", loaded_text);
        LoadedRun run;
        run.drive.write("OTHER.TXT", loaded_text);
        fs::remove(run.path());
        fs::create_symlink(outside.path() / "target.txt", run.path());
        document_start_sequence(run.editor);
        run.editor.state.active.modified = true;
        if (c.change) c.change(run.path());
        EXPECT_EQ(run.save_asks({keys::enter, keys::enter}), c.asks);
        EXPECT_TRUE(fs::is_symlink(run.path()));
    }
}

struct TypedNameCase {
    std::string_view behaviour;
    std::string_view typed;
    bool asks;
    std::string_view written;  // the file that takes the document
};

TEST(ChangedOnDisk, a_save_under_another_name_asks_only_when_it_names_the_documents_own_file) {
    const TypedNameCase cases[] = {
        {"the same name in small letters", "notes.txt", true, "NOTES.TXT"},
        {"the same file from the root", "\\NOTES.TXT", true, "NOTES.TXT"},
        {"another link to the same file", "LINK.TXT", true, "LINK.TXT"},
        {"another file that exists", "OTHER.TXT", false, "OTHER.TXT"},
        {"a new file", "NEW.TXT", false, "NEW.TXT"},
    };
    for (const TypedNameCase& c : cases) {
        SCOPED_TRACE(c.behaviour);
        LoadedRun run;
        run.drive.write("OTHER.TXT", "OTHER\r\n");
        write_other_size(run.path());
        fs::create_hard_link(run.path(), run.path("LINK.TXT"));
        run.type_name(c.typed);
        EXPECT_EQ(run.save_asks({keys::enter, keys::enter}), c.asks);
        EXPECT_EQ(run.file(c.written), std::string(saved_text));
        if (c.written != "NOTES.TXT" && c.written != "LINK.TXT") {
            EXPECT_EQ(run.file(), std::string(other_program));
        }
    }
}

TEST(ChangedOnDisk, esc_at_the_question_after_a_typed_name_keeps_the_documents_name) {
    LoadedRun run;
    write_other_size(run.path());
    run.type_name("notes.txt");
    EXPECT_TRUE(run.save_asks({keys::enter, keys::escape}));
    EXPECT_EQ(run.name(), "NOTES.TXT");
    EXPECT_EQ(run.file(), std::string(other_program));
    EXPECT_TRUE(run.editor.state.active.modified);
}

TEST(ChangedOnDisk, the_question_stands_over_the_save_dialog_drawn_as_the_exit_question) {
    LoadedRun run;
    draw_screen_frame(run.editor);
    write_other_size(run.path());
    run.machine.press(keys::enter);
    EXPECT_THROW(save_file(run.editor), platform::ScriptEnded);  // waiting at the question
    // From the save dialog's left edge to the question's right one (the field's cells of
    // character 0 lie to the right).
    EXPECT_TRUE(shows(run.machine, ScreenPicture{
        9, 16,
        {
            "╔════════════════════════════════════════",
            "║      ╔════════════════════════════════╗",
            "║      ║     FILE CHANGED ON DISK       ║",
            "║ FILE:║ ────────────────────────────── ║",
            "║ ─────║ Esc-Cancel            ◄─┘ Save ║",
            "║ Esc-C╚════════════════════════════════╝",
            "╚════════════════════════════════════════",
        },
        {
            "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb",
            "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb",
            "bbbbbbbbbbbbrrrrrrrrrrrrrrrrrrrrrrbbbbbbb",
            "bbrrrrrbbkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkbb",
            "bbkkkkkbbkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkbb",
            "bbkkkkkbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb",
            "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb",
        },
        {{'b', 0x71}, {'k', 0x70}, {'r', 0x74}}}));
}

TEST(ChangedOnDisk, after_the_question_the_save_leaves_the_screen_as_one_without_it) {
    const auto screen_after_save = [](bool changed) {
        LoadedRun run;
        draw_screen_frame(run.editor);
        draw_file_name(run.editor);
        run.machine.video().set_cursor_position({7, 12});
        if (changed) write_other_size(run.path());
        EXPECT_EQ(run.save_asks({keys::enter, keys::enter}), changed);
        const auto memory = run.machine.video().memory();
        return std::vector<std::uint8_t>(memory.begin(), memory.end());
    };
    EXPECT_EQ(screen_after_save(true), screen_after_save(false));
}

}  // namespace
}  // namespace wup
