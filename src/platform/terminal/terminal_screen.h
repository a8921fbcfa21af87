// Shows the text screen in the terminal: the 80 x 25 cells in its middle, black around them
// in a larger terminal (in a terminal of 24 rows all but the margin row, see screen_view.h),
// code page 437 glyphs, PC colours. The terminal's terminfo entry says how; only what changed
// since the last show() is sent, in one write.
// The edit screen lives on the terminal's alternate screen, entered at the first show().
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/terminal/colour_map.h"
#include "platform/terminal/terminal_description.h"
#include "platform/terminal/terminal_size.h"
#include "platform/video.h"

namespace wup::platform {

class TerminalScreen {
public:
    // Shows the screen as `description` says, without touching the screen yet.
    explicit TerminalScreen(const TerminalDescription& description);
    ~TerminalScreen();  // leaves the alternate screen if it is still shown
    TerminalScreen(const TerminalScreen&) = delete;
    TerminalScreen& operator=(const TerminalScreen&) = delete;

    // TERM names a terminal that terminfo describes.
    bool knows_terminal() const;
    // At least eight colours: otherwise the machine reports a monochrome display.
    bool shows_colour() const;
    ColourDepth colour_depth() const;
    bool utf8() const;  // the locale's character set is UTF-8

    // Brings the terminal up to date with `video`: enters the alternate screen the first
    // time, sends the changed cells, places and shapes the cursor. Returns false when the
    // terminal cannot show it: too small for it (screen_fit), or not addressable at all.
    bool show(const Video& video);
    // Instead of the screen, in a terminal too small for it: `lines` from the top left.
    void show_notice(const std::vector<std::string>& lines);
    // The terminal was resized (SIGWINCH): take the new size; the next show() repaints all.
    void resized();
    TerminalSize size() const;

    // The terminal bell.
    void bell();

    // Hands the terminal back (normal screen, the terminal's own modes), for a child
    // program or at the end; resume() takes it again and repaints everything at the next show().
    void suspend();
    void resume();
    // After the program was stopped and continued: the shell may have set its own modes and
    // written over the screen meanwhile. Takes the terminal again as if anew; the next show()
    // repaints everything.
    void taken_back();
    bool active() const;  // the alternate screen is shown
    // What gives the terminal back at once (attributes, cursor, normal screen): for a crash. Empty until the screen was first shown.
    const std::string& leaving_bytes() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace wup::platform
