// The program as a user runs it, on a test machine: started with a file named on the
// command line, every key going through the main loop. The keys are given in batches; each
// batch runs until the program waits for a key the test has not pressed yet. A batch holds
// whole dialogs: one that ends inside a dialog leaves it for good, its screen not restored.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/main_loop.h"
#include "platform/keyboard_layout.h"
#include "platform/test/test_machine.h"
#include "startup/start_up.h"
#include "support/editor_on_test_machine.h"
#include "support/frame_name.h"
#include "support/screen_copy.h"

namespace wup::test_support {

namespace keys = platform::keys;

// The file the session starts with: a first line that reaches into the right half of the
// screen, and a short second one.
constexpr std::string_view first_line = "the first line of ONE.TXT, long enough to reach the right half";
constexpr std::string_view first_file = "the first line of ONE.TXT, long enough to reach the right half\r\nline two\r\n";

// How the program is started: ONE.TXT holding `file`, named on the command line with
// `options` after it (" /nem"), on a machine of `size`.
struct SessionStart {
    std::string_view file = first_file;
    MachineSize size = {};
    std::string_view options = "";
};

class EditingSession : public EditorOnTestMachine {
public:
    explicit EditingSession(SessionStart start = {}) : EditorOnTestMachine(setup_for(start)) {
        drive.write("ONE.TXT", start.file);
        start_up(editor);
        run();
    }

    // Presses the keys, or types the text, and lets the program work through them.
    void press(std::initializer_list<Keystroke> keys) {
        for (Keystroke key : keys) machine.press(key);
        run();
    }
    void press(Keystroke key, int times = 1) {
        for (int i = 0; i < times; ++i) machine.press(key);
        run();
    }
    void type(std::string_view text) {
        machine.type(text);
        run();
    }
    // Moves the cursor with the cursor keys to `row`, `column` of the window it is in.
    void move_to(int row, int column) {
        const platform::CursorPosition at = cursor();
        for (int r = at.row; r < row; ++r) machine.press(keys::down);
        for (int r = at.row; r > row; --r) machine.press(keys::up);
        for (int c = at.column; c < column; ++c) machine.press(keys::right);
        for (int c = at.column; c > column; --c) machine.press(keys::left);
        run();
    }

    platform::CursorPosition cursor() const { return machine.video().cursor_position(); }
    // The program ended (Alt+X): its exit code.
    std::optional<int> exit_code() const { return exit_code_; }

    // The 38 cells of text row `row` (2 to 21) of the left or the right window.
    std::string left_window_row(int row) const { return machine.text(row, 1, 38); }
    std::string right_window_row(int row) const { return machine.text(row, 41, 38); }
    std::string frame_name_area() const { return test_support::frame_name_area(machine); }
    // The byte count field and the word after it, from row 23, column 1.
    std::string byte_count_field(int length = 12) const { return machine.text(23, 1, length); }

    // Lets the program work through the keys pressed on the machine so far.
    void run() {
        if (exit_code_) {
            ADD_FAILURE() << "keys pressed after the program ended";
            return;
        }
        try {
            run_main_loop(editor, next_);
        } catch (const platform::ScriptEnded&) {
            // The loop waits at its key entry, the window redrawn: the next batch goes on there.
        } catch (const platform::ProcessExit& exit) {
            exit_code_ = exit.code;
        }
        next_ = Next::key_entry;
    }

private:
    static platform::TestMachineSetup setup_for(const SessionStart& start) {
        platform::TestMachineSetup setup;
        setup.ems_pages = start.size.ems_pages;
        setup.conventional_kilobytes = start.size.conventional_kilobytes;
        setup.command_tail = " ONE.TXT" + std::string(start.options);
        return setup;
    }

    Next next_ = Next::start_document;
    std::optional<int> exit_code_;
};

// `shown` followed by blank cells (character 0) up to a split window's 38 columns.
inline std::string window_row_of(std::string shown) {
    shown.resize(38, '\0');
    return shown;
}

}  // namespace wup::test_support
