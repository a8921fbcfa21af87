/*
 * Checks how an expected screen picture is compared with a test machine's screen, both the verdict
 * and the failure message. A fixture puts four known cells on the screen, and pictures that are
 * right, or wrong in one respect, are held against them. A zero byte and a blank must stay
 * distinct, so the zero is drawn as ␀.
 */
#include "support/screen_picture.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "scratch_directory.h"

namespace wup::platform {
namespace {

using test_support::ScreenPicture;

struct PictureMachine {
    PictureMachine() : machine(setup(drive.path())) {
        // Row 3 from column 10: A, a zero byte, a blank, the frame corner, all in 71h.
        const std::uint8_t cells[] = {'A', 0x00, ' ', 0xC9};
        for (int k = 0; k < 4; ++k) machine.video().set_cell(3, 10 + k, {cells[k], 0x71});
    }
    static TestMachineSetup setup(const std::filesystem::path& root) {
        TestMachineSetup s;
        s.drive_c_root = root;
        return s;
    }

    // Must stay above machine: members are built in declaration order, and setup() needs the path
    // of a finished drive.
    ScratchDirectory drive{"picture"};
    TestMachine machine;
};

TEST(ScreenPicture, a_zero_cell_is_drawn_apart_from_a_blank) {
    struct Case {
        std::string_view behaviour;
        std::string_view glyphs;
        std::string_view attributes;
        bool shown;
    };
    const Case cases[] = {
        {"every glyph and colour as it stands", "A␀ ╔", "bbbb", true},
        {"a blank for the zero cell", "A  ╔", "bbbb", false},
        {"a zero cell for the blank", "A␀␀╔", "bbbb", false},
        {"another colour", "A␀ ╔", "bbkb", false},
        {"a letter the legend does not hold", "A␀ ╔", "bbbx", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.behaviour);
        PictureMachine run;
        // With b as 71h and k as 70h, "bbkb" expects 70h at column 12, where 71h stands. The x has
        // no legend entry, and that fails the comparison.
        EXPECT_EQ(static_cast<bool>(test_support::shows(
                      run.machine, ScreenPicture{3, 10, {c.glyphs}, {c.attributes}, {{'b', 0x71}, {'k', 0x70}}})),
                  c.shown);
    }
}

TEST(ScreenPicture, a_screen_that_differs_is_drawn_in_the_message_with_its_zero_cells) {
    PictureMachine run;
    const ::testing::AssertionResult result =
        test_support::shows(run.machine, ScreenPicture{3, 10, {"A  ╔"}, {"bbbb"}, {{'b', 0x71}}});
    ASSERT_FALSE(result);
    const std::string message = result.message();
    EXPECT_NE(message.find("row 3, column 10"), std::string::npos) << message;
    EXPECT_NE(message.find("A␀ ╔   bbbb\n"), std::string::npos) << message;
    EXPECT_NE(message.find("instead of\n  A  ╔   bbbb\n"), std::string::npos) << message;
}

}  // namespace
}  // namespace wup::platform
