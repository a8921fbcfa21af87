// An editor on a test machine that runs keys through the main loop, as a user types them,
// and looks at the active document each time the program waits for a key.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <ostream>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

#include "app/main_loop.h"
#include "platform/keyboard_layout.h"
#include "startup/document_start.h"
#include "support/edited_document.h"

namespace wup::test_support {

// What a user can tell of the active document.
struct Seen {
    std::string text;
    std::vector<std::uint16_t> lengths;
    platform::CursorPosition cursor;
    std::uint16_t top_line = 0;
    std::uint16_t scroll_column = 0;
    bool modified = false;
    std::string name;
    std::filesystem::path host_file;
    friend bool operator==(const Seen&, const Seen&) = default;
};

// Long texts show their start and their size only.
inline std::ostream& operator<<(std::ostream& out, const Seen& seen) {
    constexpr std::size_t shown = 120;
    out << "text \"";
    for (char c : seen.text.substr(0, shown)) {
        if (c == '\r') out << "\\r";
        else if (c == '\n') out << "\\n";
        else out << c;
    }
    if (seen.text.size() > shown) out << "...";
    out << "\" (" << seen.text.size() << " bytes), lines";
    for (std::size_t i = 0; i < std::min<std::size_t>(seen.lengths.size(), 40); ++i) out << ' ' << seen.lengths[i];
    if (seen.lengths.size() > 40) out << " ... (" << seen.lengths.size() << " lines)";
    return out << ", cursor " << int{seen.cursor.row} << ',' << int{seen.cursor.column} << ", top line "
               << seen.top_line << ", scroll column " << seen.scroll_column << ", modified " << seen.modified
               << ", name " << seen.name << ", host file " << seen.host_file;
}

// The keys that type `text`.
inline std::vector<Keystroke> typed(std::string_view text) {
    std::vector<Keystroke> keys;
    for (char c : text) keys.push_back(platform::keystroke_for(static_cast<std::uint8_t>(c)));
    return keys;
}

inline std::vector<Keystroke> operator+(std::vector<Keystroke> a, const std::vector<Keystroke>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct UndoRun : EditedDocument {
    // The state each time the program waited for a key: entry i is the state before key i.
    std::vector<Seen> seen;
    // Clock ticks that pass before key i, while the program waits for it.
    std::vector<std::pair<std::size_t, std::uint32_t>> pauses;
    // How the run ended: the exit code when the program ended, nothing when the keys ran out.
    std::optional<int> exit_code;

    UndoRun() {
        machine.on_wait_key([this] {
            for (const auto& [key, ticks] : pauses) {
                if (key == seen.size()) machine.advance_ticks(ticks);
            }
            seen.push_back(look());
        });
    }

    Seen look() {
        const WindowRecord& record = editor.state.active;
        return {text(), line_lengths(), cursor(), record.top_line, record.scroll_column, record.modified, name(),
                record.host_file.path};
    }

    // Starts the window on the file `name` of drive C, holding `bytes`, as F8 or the command
    // line do.
    void load(std::string_view name, std::string_view bytes) {
        drive.write(std::string(name), bytes);
        give_document("");
        set_name(name);
        editor.state.start.new_document = false;
        document_start_sequence(editor);
    }

    // Runs the main loop, from its redraw, until the keys run out.
    void run_keys(const std::vector<Keystroke>& keys) {
        seen.clear();
        for (Keystroke key : keys) machine.press(key);
        exit_code.reset();
        try {
            run_main_loop(editor, Next::redraw);
        } catch (const platform::ScriptEnded&) {
        } catch (const platform::ProcessExit& exit) {
            exit_code = exit.code;
            return;
        }
        expect_invariants();
    }
};

}  // namespace wup::test_support
