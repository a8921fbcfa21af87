#include "dialogs/changed_on_disk.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "core/editor.h"
#include "core/keys.h"
#include "core/screen_output.h"

namespace wup {

namespace {

// The question is drawn as the exit question is: the same box, title row, separator and
// bottom line.
constexpr Box question_box = boxes::exit_prompt;
constexpr std::uint8_t title_attribute = 0x74;
constexpr std::uint8_t text_attribute = 0x70;
constexpr std::uint8_t title_row = 11;
constexpr std::uint8_t title_column = 28;
constexpr std::uint8_t separator_row = 12;
constexpr std::uint8_t bottom_row = 13;
constexpr std::uint8_t line_column = 25;
constexpr std::size_t line_length = 30;
constexpr std::string_view title = " FILE CHANGED ON DISK ";
// 11h C4h D9h is the Enter key's symbol.
constexpr std::string_view bottom_line = "Esc-Cancel            \x11\xC4\xD9 Save";
static_assert(bottom_line.size() == line_length);
// The title stands where the exit question's does, one cell longer at each end.
static_assert(title_column + title.size() == 50);

void show_question(Editor& editor) {
    open_box(editor, question_box);
    write_text(editor, title, title_attribute, title_row, title_column);
    write_separator(editor, line_length, text_attribute, separator_row, line_column);
    write_text(editor, bottom_line, text_attribute, bottom_row, line_column);
}

bool user_saves(platform::Machine& machine) {
    for (;;) {
        const Key key = read_key(machine);
        if (key.character == keys::enter_character) return true;
        if (key.character == keys::escape_character) return false;
    }
}

}  // namespace

bool changed_on_disk(const platform::DosFileSystem& dos, const platform::HostFile& own) {
    if (own.empty() || !own.identity) return false;
    const std::optional<platform::FileIdentity> now = dos.identity_now(own);
    return now && *now != *own.identity;
}

bool names_own_file(const platform::DosFileSystem& dos, const platform::HostFile& own, std::string_view name) {
    if (own.empty()) return false;
    const platform::HostFile named = dos.host_file(name);
    if (named.empty()) return false;
    if (named.path == own.path) return true;
    const std::optional<platform::FileIdentity> there = dos.identity_now(own);
    return there && named.identity && named.identity->same_file(*there);
}

bool overwrite_changed_file(Editor& editor) {
    // The question stands over the save dialog, whose field must show again for a message,
    // and whose box closes to the background it recorded.
    const auto screen = editor.machine.video().memory();
    const std::vector<std::uint8_t> under(screen.begin(), screen.end());
    const std::uint8_t box_background = editor.state.box_background;
    show_question(editor);
    const bool saves = user_saves(editor.machine);
    std::ranges::copy(under, editor.machine.video().memory().begin());
    editor.state.box_background = box_background;
    return saves;
}

}  // namespace wup
