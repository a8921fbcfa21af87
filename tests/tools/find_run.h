// An editor holding a small document, for the tests of Alt+F: the keys that fill in the
// dialog, and the screen read back as a picture.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/redraw.h"
#include "platform/keyboard_layout.h"
#include "support/edited_document.h"
#include "support/screen_copy.h"
#include "tools/find_replace.h"

namespace wup::test_support {

// What the user fills in. Each text is typed over what its field shows; an answer of 0 is
// left as the dialog shows it (N for the case, Y for the prompt).
struct Request {
    std::string_view find;
    std::string_view replacement = {};
    char case_answer = 0;
    char prompt_answer = 0;
};

// A rectangle of the screen, inclusive; empty unless given.
struct Area {
    int top = 0, bottom = -1, left = 0, right = -1;
    bool holds(int row, int column) const { return row >= top && row <= bottom && column >= left && column <= right; }
};

struct FindRun : EditedDocument {
    using EditedDocument::EditedDocument;

    // Types the request into the dialog, with Tab from field to field, and Enter.
    void fill_in(const Request& r) {
        machine.type(r.find);
        if (!r.replacement.empty() || r.case_answer != 0 || r.prompt_answer != 0) {
            machine.press(platform::keys::tab);
            machine.type(r.replacement);
            machine.press(platform::keys::tab);
            if (r.case_answer != 0) machine.type(std::string(1, r.case_answer));
            machine.press(platform::keys::tab);
            if (r.prompt_answer != 0) machine.type(std::string(1, r.prompt_answer));
        }
        machine.press(platform::keys::enter);
    }

    // Alt+F with the request typed into the dialog.
    Next find(const Request& r) {
        fill_in(r);
        return run(find_and_replace);
    }

    std::string line(std::size_t i) {
        const LineEntry entry = editor.state.active.index[i];
        return text().substr(entry.offset, text_length(document_text(editor.machine, editor.state.active), entry));
    }

    // Whether the screen shows exactly what a redraw of the window would draw now, apart
    // from the cells of `except` (a box standing over the window).
    bool window_up_to_date(Area except = {}) {
        const platform::Video::ScreenMemory seen = screen_of(machine);
        redraw(editor);
        bool same = true;
        for (int row = 0; row < platform::screen_rows; ++row) {
            for (int column = 0; column < platform::screen_columns; ++column) {
                const std::size_t at = platform::cell_offset(row, column);
                if (except.holds(row, column)) continue;
                if (seen[at] != machine.video().memory()[at] || seen[at + 1] != machine.video().memory()[at + 1]) {
                    ADD_FAILURE() << "row " << row << ", column " << column << " is not as a redraw draws it";
                    same = false;
                }
            }
        }
        std::ranges::copy(seen, machine.video().memory().begin());
        return same;
    }
};

// The screen's glyphs in plain characters: the double frame as + = |, the single line as ~,
// the Enter-key symbol as <~', a cell of character 0 as _.
inline std::string picture(const platform::TestMachine& machine, int row, int column, int length) {
    std::string shown = machine.text(row, column, length);
    for (char& c : shown) {
        switch (static_cast<std::uint8_t>(c)) {
            case 0xC9: case 0xBB: case 0xC8: case 0xBC: c = '+'; break;
            case 0xCD: c = '='; break;
            case 0xBA: c = '|'; break;
            case 0xC4: c = '~'; break;
            case 0x11: c = '<'; break;
            case 0xD9: c = '\''; break;
            case 0x00: c = '_'; break;
            default: break;
        }
    }
    return shown;
}

// The attributes as letters: B blue on grey (71h), K black on grey (70h), R red on grey
// (74h), Y yellow on red (4Eh), ? any other.
inline std::string attribute_picture(const platform::TestMachine& machine, int row, int column, int length) {
    std::string shown;
    for (int i = 0; i < length; ++i) {
        switch (machine.attribute(row, column + i)) {
            case 0x71: shown += 'B'; break;
            case 0x70: shown += 'K'; break;
            case 0x74: shown += 'R'; break;
            case 0x4E: shown += 'Y'; break;
            default: shown += '?'; break;
        }
    }
    return shown;
}

}  // namespace wup::test_support
