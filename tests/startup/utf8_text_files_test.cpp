// Linux text files in UTF-8 are held one code page byte a character and saved in UTF-8 again;
// other Linux texts are held and saved as their bytes.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/run_program.h"
#include "dialogs/refusal_checks.h"
#include "document/line_index.h"
#include "platform/keyboard_layout.h"
#include "startup/start_up.h"
#include "startup_machine.h"
#include "support/host_files.h"

namespace wup {
namespace {

namespace keys = platform::keys;
using platform::Keystroke;
using platform::make_keystroke;
using testing::exit_code_of;
using testing::StartupMachine;
using testing::with_tail;
using test_support::read_host_file;
using test_support::refusal_beeps;

// Starts on notes.txt holding `content`, presses `keys`, saves with F1 and leaves; the file
// as the save left it.
std::optional<std::string> saved_after(const std::string& content, const std::vector<Keystroke>& keys,
                                       int* beeps = nullptr) {
    StartupMachine run(with_tail(" notes.txt"));
    run.drive.write("notes.txt", content);
    for (const Keystroke key : keys) run.machine.press(key);
    run.machine.press({keys::f(1), keys::enter, keys::alt('x')});
    EXPECT_EQ(exit_code_of([&] { run_program(run.machine); }), 0);
    if (beeps != nullptr) *beeps = refusal_beeps(run.machine);
    return read_host_file(run.drive.path() / "notes.txt");
}

struct FileCase {
    std::string_view what;
    std::string content;
    std::string unedited;  // saved with no edit
    std::string edited;    // saved after Del and "X" at the start of the first line
};

TEST(Utf8TextFiles, a_file_saved_unedited_is_the_same_and_an_edit_changes_only_the_characters_edited) {
    const std::string korean = "안녕하세요\n";
    const FileCase cases[] = {
        {"French", "Élève à l'école, ça va très bien.\nÇa coûte cher.\n", "",
         "Xlève à l'école, ça va très bien.\nÇa coûte cher.\n"},
        // The code page has no capital A with grave accent: the text is held as its bytes.
        {"French with a letter the code page lacks", "À bientôt\n", "", "X\x80 bientôt\n"},
        {"German", "Über die Brücke, größer als Öl.\n", "", "Xber die Brücke, größer als Öl.\n"},
        {"Spanish", "¿Qué tal? ¡Mañana, señor!\n", "", "XQué tal? ¡Mañana, señor!\n"},
        {"box drawing", "┌──┐\n│ok│\n╚══╝\n", "", "X──┐\n│ok│\n╚══╝\n"},
        {"a byte-order mark, kept aside", "\xEF\xBB\xBF" "Été\n", "", "\xEF\xBB\xBF" "Xté\n"},
        // Held as bytes, Del takes one byte of the first syllable's three.
        {"Korean", korean, "", "X" + korean.substr(1)},
        {"Latin-1 bytes", "\xE9t\xE9 \xE0 Paris\n", "", "Xt\xE9 \xE0 Paris\n"},
        {"UTF-8 and Korean", "é 안녕\n", "", "X\xA9 안녕\n"},
        {"UTF-8 and a Latin-1 byte", "é \xE9\n", "", "X\xA9 \xE9\n"},
        {"a DOS text with bytes above 7Fh", "\x82t\x82\r\n\xC9\xCD\xBB\r\n", "\x82t\x82\r\n\xC9\xCD\xBB\r\n\x1A",
         "Xt\x82\r\n\xC9\xCD\xBB\r\n\x1A"},
        {"no line end at all", "Größe", "Größe\n", "Xröße\n"},
    };
    for (FileCase c : cases) {
        SCOPED_TRACE(c.what);
        if (c.unedited.empty()) c.unedited = c.content;
        EXPECT_EQ(saved_after(c.content, {}), c.unedited);
        if (!c.edited.empty()) {
            EXPECT_EQ(saved_after(c.content, {keys::del, platform::keystroke_for('X')}), c.edited);
        }
    }
}

TEST(Utf8TextFiles, the_size_limit_counts_the_characters_held_not_the_bytes_of_the_file) {
    struct Size {
        std::size_t characters;  // two bytes each, before a closing LF
        bool loadable;
    };
    for (const Size& size : {Size{64000, true}, Size{64001, false}}) {
        SCOPED_TRACE(size.characters);
        std::string content;
        for (std::size_t i = 0; i < size.characters; ++i) content += "é";
        content += "\n";
        StartupMachine run(with_tail(" big.txt"));
        run.drive.write("big.txt", content);
        run.machine.press({keys::f(1), keys::enter, keys::alt('x')});
        const std::optional<int> code = exit_code_of([&] { run_program(run.machine); });
        if (size.loadable) {
            EXPECT_EQ(code, 0);
            EXPECT_EQ(read_host_file(run.drive.path() / "big.txt"), content);
        } else {
            EXPECT_EQ(code, 1);
            EXPECT_EQ(run.machine.console_text(), "WUP.EXE  Version 1.0\r\nFile too large");
        }
    }
}

// F8 reads the file as a start does; the two windows, Alt+S and a save under a new name
// keep what the document holds it as.
TEST(Utf8TextFiles, a_document_keeps_its_characters_through_the_windows_and_a_save_under_another_name) {
    StartupMachine run;
    run.drive.write("notes.txt", "Été\n");
    run.machine.press(keys::f(8));
    run.machine.type("NOTES.TXT");
    run.machine.press({keys::enter, keys::alt('w'), keys::tab});
    run.machine.type("new");
    run.machine.press({keys::tab, keys::alt('w'), keys::alt('s'), keys::alt('s'), make_keystroke(0, 0x82), keys::f(1)});
    run.machine.type("COPY.TXT ");  // over the name in the field, which ends at the blank
    run.machine.press({keys::enter, keys::alt('x'), keys::enter});  // the new document left unsaved
    EXPECT_EQ(exit_code_of([&] { run_program(run.machine); }), 0);
    EXPECT_EQ(read_host_file(run.drive.path() / "COPY.TXT"), "éÉté\n");
    EXPECT_EQ(read_host_file(run.drive.path() / "notes.txt"), "Été\n");
}

struct TypedCase {
    std::string_view what;
    Keystroke key;  // as the terminal gives it
    std::string utf8_file, byte_file, dos_file;  // saved after the key; "" for the beep
};

// The key goes in at the start of "ab" in a UTF-8 file, a Korean file held as bytes and a DOS
// file; a refused key beeps and leaves the file as a save without it writes it.
TEST(Utf8TextFiles, a_typed_character_is_stored_in_the_file_s_own_characters_or_refused_with_the_beep) {
    const Keystroke euro = keys::foreign_character;
    const TypedCase cases[] = {
        {"é", make_keystroke(0, 0x82), "éab\n", "", "\x82" "ab\r\n\x1A"},
        {"€", euro, "", "", ""},
        {"a box-drawing line", make_keystroke(0, 0xC4), "─ab\n", "", "\xC4" "ab\r\n\x1A"},
        {"Korean", euro, "", "", ""},
        {"x", platform::keystroke_for('x'), "xab\n", "xab 한\n", "xab\r\n\x1A"},
    };
    struct File {
        std::string content;
        std::string TypedCase::*saved;
    };
    const File files[] = {
        {"ab\n", &TypedCase::utf8_file},
        {"ab 한\n", &TypedCase::byte_file},
        {"ab\r\n", &TypedCase::dos_file},
    };
    for (const TypedCase& c : cases) {
        for (const File& file : files) {
            SCOPED_TRACE(std::string(c.what) + " into " + file.content);
            const std::string& expected = c.*file.saved;
            int beeps = 0;
            const std::optional<std::string> saved = saved_after(file.content, {c.key}, &beeps);
            if (expected.empty()) {
                EXPECT_EQ(beeps, 1);
                EXPECT_EQ(saved, saved_after(file.content, {}));
            } else {
                EXPECT_EQ(beeps, 0);
                EXPECT_EQ(saved, expected);
            }
        }
    }
}

}  // namespace
}  // namespace wup
