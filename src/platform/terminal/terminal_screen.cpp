#include "platform/terminal/terminal_screen.h"

#include <langinfo.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>

#include "platform/terminal/cell_glyph.h"
#include "platform/terminal/cursor_style.h"
#include "platform/terminal/screen_view.h"
#include "platform/terminal/screen_writer.h"
#include "platform/terminal/terminal_capabilities.h"
#include "platform/terminal/terminal_hand_over.h"

namespace wup::platform {

namespace {

// Everything the screen keeps between calls.
struct ScreenState {
    // From the terminal's description, read at the start.
    bool known = false;
    TerminalCapabilities capabilities;
    ColourDepth depth = ColourDepth::none;
    bool utf8 = false;
    std::string leaving_bytes;
    TerminalSize size;

    // From the first show() on.
    bool start_tried = false;
    bool active = false;
    std::optional<ScreenWriter> writer;
    bool modes_saved = false;
    termios shell_modes{};    // the tty as the editor found it
    termios program_modes{};  // the tty as the editor reads keys
    std::optional<std::vector<std::string>> notice_shown;
    Video::ScreenMemory view{};  // what a terminal of 24 rows shows
};

std::optional<TerminalSize> query_size() {
    for (const int fd : {STDOUT_FILENO, STDIN_FILENO}) {
        winsize window{};
        if (ioctl(fd, TIOCGWINSZ, &window) == 0 && window.ws_row > 0 && window.ws_col > 0) {
            return TerminalSize{window.ws_row, window.ws_col};
        }
    }
    return std::nullopt;
}

void write_all(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void send(ScreenWriter& writer) {
    write_all(writer.output());
    writer.clear_output();
}

// Keys as typed (keys_as_typed), and a line feed that moves down and does nothing else.
termios program_modes_from(const termios& shell) {
    termios modes = keys_as_typed(shell);
    modes.c_oflag &= ~static_cast<tcflag_t>(ONLCR);
    return modes;
}

// The scroll region of the whole terminal, then the rest.
std::string leaving_bytes_for(const ScreenState& state) {
    return with_parameters(state.capabilities.csr, 0, state.size.rows - 1) +
           leaving_bytes(state.capabilities, !state.capabilities.Ss.empty());
}

bool start(ScreenState& state) {
    if (state.start_tried) return state.writer.has_value();
    state.start_tried = true;
    std::fflush(stdout);  // what was written before goes to the normal screen
    if (state.capabilities.cup.empty()) return false;
    if (const auto size = query_size()) state.size = *size;
    else state.size = {state.capabilities.entry_rows, state.capabilities.entry_columns};
    state.writer.emplace(state.capabilities, state.depth, state.utf8, state.size);
    state.leaving_bytes = leaving_bytes_for(state);
    state.modes_saved = ::tcgetattr(STDIN_FILENO, &state.shell_modes) == 0;
    state.program_modes = program_modes_from(state.shell_modes);
    return true;
}

// With the program's modes the tty sends a line feed as it is, so that it only moves down.
bool line_feed_keeps_column() {
    termios output{};
    return ::tcgetattr(STDOUT_FILENO, &output) == 0 &&
           ((output.c_oflag & OPOST) == 0 || (output.c_oflag & ONLCR) == 0);
}

void enter(ScreenState& state) {
    if (state.modes_saved) ::tcsetattr(STDIN_FILENO, TCSADRAIN, &state.program_modes);
    ScreenWriter& writer = *state.writer;
    writer.set_line_feed_keeps_column(line_feed_keeps_column());
    writer.append(state.capabilities.smcup);
    writer.append(state.capabilities.enacs);
    // Pasted text then reaches the key decoder as a paste, not as keys that could be commands.
    writer.append(state.capabilities.BE);
    writer.append(taking_xterm_modes);
    writer.forget_modes();
    send(writer);
    state.notice_shown.reset();
    state.active = true;
}

void leave(ScreenState& state) {
    const TerminalCapabilities& c = state.capabilities;
    ScreenWriter& writer = *state.writer;
    writer.whole_screen_region();
    writer.append(c.sgr0);
    // Without an alternate screen, or in a terminal that ignores it (GNU screen's default),
    // the editor's picture would stay under the shell's lines: the screen is cleared, as a
    // PC's own clearing would leave it. On an alternate screen the clearing is never seen.
    writer.append(c.clear);
    writer.append(c.cnorm);
    if (writer.cursor_shape_set()) writer.append(default_cursor_shape);
    writer.append(c.BD);
    writer.append(giving_back_xterm_modes);
    writer.append(c.rmcup);
    send(writer);
    writer.forget_modes();
    if (state.modes_saved) {
        ::tcgetattr(STDIN_FILENO, &state.program_modes);
        ::tcsetattr(STDIN_FILENO, TCSADRAIN, &state.shell_modes);
    }
    state.active = false;
}

}  // namespace

struct TerminalScreen::State : ScreenState {};

TerminalScreen::TerminalScreen(const TerminalDescription& description) : state_(std::make_unique<State>()) {
    // Wide characters need the locale's character set; a program that set a locale of its
    // own keeps it.
    const char* locale = std::setlocale(LC_CTYPE, nullptr);
    if (locale == nullptr || std::strcmp(locale, "C") == 0 || std::strcmp(locale, "POSIX") == 0) {
        std::setlocale(LC_CTYPE, "");
    }
    state_->utf8 = is_utf8_codeset(nl_langinfo(CODESET));
    state_->known = description.known;
    state_->capabilities = description.capabilities;
    state_->depth = colour_depth_for(description.capabilities.colors);
    if (const auto size = query_size()) state_->size = *size;
}

TerminalScreen::~TerminalScreen() {
    if (state_->active) leave(*state_);
}

bool TerminalScreen::knows_terminal() const { return state_->known; }
bool TerminalScreen::shows_colour() const { return state_->depth != ColourDepth::none; }
ColourDepth TerminalScreen::colour_depth() const { return state_->depth; }
bool TerminalScreen::utf8() const { return state_->utf8; }
TerminalSize TerminalScreen::size() const { return state_->size; }
bool TerminalScreen::active() const { return state_->active; }
const std::string& TerminalScreen::leaving_bytes() const { return state_->leaving_bytes; }

bool TerminalScreen::show(const Video& video) {
    State& state = *state_;
    if (!start(state)) return false;
    if (!state.active) enter(state);
    const ScreenFit fit = screen_fit(state.size);
    if (fit == ScreenFit::too_small) return false;
    state.notice_shown.reset();

    const CursorPosition position = video.cursor_position();
    const CursorStyle style = cursor_style(video.cursor_shape(), position);
    if (fit == ScreenFit::whole) {
        state.writer->update(video.memory(), position, style);
    } else {
        fold_margin_row(video.memory(), state.view);
        state.writer->update(state.view, shown_cursor(position, fit), style);
    }
    send(*state.writer);
    return true;
}

void TerminalScreen::show_notice(const std::vector<std::string>& lines) {
    State& state = *state_;
    if (!start(state)) return;
    if (!state.active) enter(state);
    if (state.notice_shown == lines) return;
    state.writer->show_notice(lines);
    send(*state.writer);
    state.notice_shown = lines;
}

void TerminalScreen::resized() {
    State& state = *state_;
    const auto size = query_size();
    if (!size) return;
    state.size = *size;
    state.notice_shown.reset();
    if (!state.writer) return;
    state.writer->set_size(*size);
    state.leaving_bytes = leaving_bytes_for(state);
}

void TerminalScreen::bell() {
    State& state = *state_;
    if (state.active) {
        write_all(state.capabilities.bel.empty() ? std::string_view("\a") : state.capabilities.bel);
        return;
    }
    std::fputc('\a', stdout);
    std::fflush(stdout);
}

void TerminalScreen::suspend() {
    if (state_->active) leave(*state_);
}

void TerminalScreen::resume() {
    State& state = *state_;
    if (!state.writer || state.active) return;
    enter(state);
}

void TerminalScreen::taken_back() {
    State& state = *state_;
    if (!state.active) return;
    // The tty now has the shell's modes: the program's are the ones it had before the stop.
    const termios program_modes = state.program_modes;
    leave(state);
    state.program_modes = program_modes;
    enter(state);
}

}  // namespace wup::platform
