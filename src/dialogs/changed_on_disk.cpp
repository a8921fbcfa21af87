#include "dialogs/changed_on_disk.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "core/editor.h"
#include "core/question_box.h"

namespace wup {

namespace {

// The question is drawn as the exit question is, its title where the exit question's stands,
// one cell longer at each end.
constexpr std::uint8_t title_column = 28;
constexpr std::string_view title = " FILE CHANGED ON DISK ";
static_assert(title_column + title.size() == 50);
// 11h C4h D9h is the Enter key's symbol.
constexpr std::string_view bottom_line = "Esc-Cancel            \x11\xC4\xD9 Save";
static_assert(bottom_line.size() == 30);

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
    const bool saves = ask_in_question_box(editor, title, title_column, bottom_line);
    std::ranges::copy(under, editor.machine.video().memory().begin());
    editor.state.box_background = box_background;
    return saves;
}

}  // namespace wup
