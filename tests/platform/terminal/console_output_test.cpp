#include "platform/terminal/console_output.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/text_bytes.h"

namespace wup::platform {
namespace {

// The sink captures this, so a Screen must outlive the console that writes to it and stay where it
// is.
struct Screen {
    std::string text;
    ConsoleOutput::Sink sink() {
        return [this](std::string_view more) { text += more; };
    }
};

TEST(ConsoleOutput, code_page_437_is_shown_as_utf8_with_line_ends_kept) {
    Screen screen;
    ConsoleOutput console(screen.sink(), true, true);
    console.write(as_bytes("\xC9\xCD\xBB caf\x82\r\n\x07"));
    EXPECT_EQ(screen.text, "\u2554\u2550\u2557 caf\u00e9\r\n\x07");
}

TEST(ConsoleOutput, without_utf8_the_nearest_ascii_stands_in) {
    Screen screen;
    ConsoleOutput console(screen.sink(), false, true);
    console.write(as_bytes("\xC4\xB3 ok\r\n"));
    EXPECT_EQ(screen.text, "-| ok\r\n");
}

TEST(ConsoleOutput, held_output_appears_only_at_release) {
    Screen screen;
    ConsoleOutput console(screen.sink(), true, false);
    console.write(as_bytes("WUP.EXE  Version 1.0\r\n"));
    console.hold(as_bytes("File "));
    console.hold(as_bytes("not found"));
    EXPECT_EQ(screen.text, "WUP.EXE  Version 1.0\r\n");
    console.release();
    EXPECT_EQ(screen.text, "WUP.EXE  Version 1.0\r\nFile not found");
    console.release();  // nothing twice
    EXPECT_EQ(screen.text, "WUP.EXE  Version 1.0\r\nFile not found");
}

TEST(ConsoleOutput, an_open_line_is_ended_on_a_terminal_only) {
    for (const bool terminal : {true, false}) {
        Screen screen;
        ConsoleOutput console(screen.sink(), true, terminal);
        console.write(as_bytes("Sorry, need 386+"));
        console.release();
        EXPECT_EQ(screen.text, terminal ? "Sorry, need 386+\n" : "Sorry, need 386+");
    }
    Screen closed;
    ConsoleOutput console(closed.sink(), true, true);
    console.write(as_bytes("usage\r\n"));
    console.release();
    EXPECT_EQ(closed.text, "usage\r\n");
}

TEST(ConsoleOutput, output_held_beyond_the_limit_is_counted_and_said) {
    Screen screen;
    ConsoleOutput console(screen.sink(), true, false);
    console.hold(as_bytes(std::string(ConsoleOutput::held_limit - 1, 'x')));
    console.hold(as_bytes("yz!"));
    console.release();
    EXPECT_EQ(screen.text.substr(0, ConsoleOutput::held_limit), std::string(ConsoleOutput::held_limit - 1, 'x') + "y");
    EXPECT_EQ(screen.text.substr(ConsoleOutput::held_limit), "\n[wup: 2 more bytes of output were left out]\n");
}

}  // namespace
}  // namespace wup::platform
