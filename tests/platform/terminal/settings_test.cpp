/*
 * Checks how a list of NAME=value strings becomes terminal settings plus warnings. Each test
 * passes its own list to read_settings, so neither the environment of the test process nor the
 * order of the tests matters. A table of cases covers the two memory sizes, the drive C path and
 * the printer, comparing these values and then the warnings. Separate tests cover the state
 * directory and the wording of warnings.
 */
#include "platform/terminal/settings.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace wup::platform {
namespace {

struct SettingsCase {
    const char* label;
    std::vector<std::string> environment;
    // A rejected number is expected to give the default, not the nearest limit: 609 is one above
    // the accepted 608, and the case expects 512.
    std::uint32_t conventional_kilobytes;
    std::uint16_t ems_pages;
    std::filesystem::path drive_c;
    PrinterSink printer;
    std::vector<std::string> warned_settings;  // each warning names one of these, in order
};

// Shared by the cases that expect the default printer; its target is empty because only the file
// and command kinds carry one here.
const PrinterSink spooler{PrinterSink::Kind::spooler, ""};

class SettingsTable : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(SettingsTable, values_are_taken_or_replaced_by_their_defaults_with_a_warning) {
    const SettingsCase& c = GetParam();
    const SettingsReading reading = read_settings(c.environment);
    EXPECT_EQ(reading.settings.conventional_kilobytes, c.conventional_kilobytes);
    EXPECT_EQ(reading.settings.ems_pages, c.ems_pages);
    EXPECT_EQ(reading.settings.drive_c, c.drive_c);
    EXPECT_EQ(reading.settings.printer, c.printer);
    // Stops the test on a differing count, since the loop below indexes both lists with the same
    // i. An empty list thus also proves that no warning was given.
    ASSERT_EQ(reading.warnings.size(), c.warned_settings.size());
    for (std::size_t i = 0; i < c.warned_settings.size(); ++i) {
        EXPECT_NE(reading.warnings[i].find(c.warned_settings[i]), std::string::npos) << reading.warnings[i];
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsTable,
    ::testing::Values(
        SettingsCase{"unset", {"HOME=/home/u", "PATH=/bin"}, 512, 64, "/", spooler, {}},
        SettingsCase{"valid",
                     {"WUP_CONV_KB=100", "WUP_EMS_PAGES=8", "WUP_DRIVE_C=/srv/dos", "WUP_PRINTER=/tmp/out.prn"},
                     100, 8, "/srv/dos", {PrinterSink::Kind::file, "/tmp/out.prn"}, {}},
        SettingsCase{"limits", {"WUP_CONV_KB=608", "WUP_EMS_PAGES=2048"}, 608, 2048, "/", spooler, {}},
        SettingsCase{"zero", {"WUP_CONV_KB=0", "WUP_EMS_PAGES=0"}, 0, 0, "/", spooler, {}},
        SettingsCase{"empty values count as unset",
                     {"WUP_CONV_KB=", "WUP_EMS_PAGES=", "WUP_DRIVE_C=", "WUP_PRINTER="}, 512, 64, "/", spooler, {}},
        SettingsCase{"command", {"WUP_PRINTER=|lpr -P office"}, 512, 64, "/",
                     {PrinterSink::Kind::command, "lpr -P office"}, {}},
        SettingsCase{"first of repeated names counts", {"WUP_EMS_PAGES=4", "WUP_EMS_PAGES=bad"}, 512, 4, "/",
                     spooler, {}},
        SettingsCase{"a longer name is another setting", {"WUP_EMS_PAGES_X=4", "XWUP_EMS_PAGES=5"}, 512, 64, "/",
                     spooler, {}},
        SettingsCase{"above the limits", {"WUP_CONV_KB=609", "WUP_EMS_PAGES=2049"}, 512, 64, "/", spooler,
                     {"WUP_CONV_KB", "WUP_EMS_PAGES"}},
        SettingsCase{"not numbers", {"WUP_CONV_KB=64k", "WUP_EMS_PAGES=-1"}, 512, 64, "/", spooler,
                     {"WUP_CONV_KB", "WUP_EMS_PAGES"}},
        SettingsCase{"blanks and signs", {"WUP_CONV_KB= 64", "WUP_EMS_PAGES=+4"}, 512, 64, "/", spooler,
                     {"WUP_CONV_KB", "WUP_EMS_PAGES"}},
        SettingsCase{"overflow", {"WUP_CONV_KB=99999999999999999999"}, 512, 64, "/", spooler, {"WUP_CONV_KB"}},
        SettingsCase{"command without a command", {"WUP_PRINTER=|  "}, 512, 64, "/", spooler, {"WUP_PRINTER"}}),
    [](const ::testing::TestParamInfo<SettingsCase>& info) {
        std::string name;
        // GoogleTest accepts only letters, digits and underscores in these names, so "not numbers"
        // becomes "not_numbers". Names must also be unique: two labels that differ only in
        // punctuation or blanks would collide.
        for (const char* p = info.param.label; *p != '\0'; ++p) name += std::isalnum(*p) ? *p : '_';
        return name;
    });

TEST(Settings, the_state_directory_is_wup_under_XDG_STATE_HOME_else_under_HOME) {
    struct StateCase {
        std::vector<std::string> environment;
        // Empty where neither variable gives an absolute path to build on.
        std::filesystem::path state_directory;
    };
    const StateCase cases[] = {
        {{"HOME=/home/u"}, "/home/u/.local/state/wup"},
        {{"XDG_STATE_HOME=/var/u", "HOME=/home/u"}, "/var/u/wup"},
        // A relative or empty XDG_STATE_HOME is not to be used.
        {{"XDG_STATE_HOME=state", "HOME=/home/u"}, "/home/u/.local/state/wup"},
        {{"XDG_STATE_HOME=", "HOME=/home/u"}, "/home/u/.local/state/wup"},
        {{"HOME=relative"}, ""},
        {{}, ""},
    };
    for (const StateCase& c : cases) {
        // The empty list needs its own text because front() on an empty vector is undefined.
        SCOPED_TRACE(c.environment.empty() ? "nothing set" : c.environment.front());
        EXPECT_EQ(read_settings(c.environment).settings.state_directory, c.state_directory);
    }
}

TEST(Settings, warning_names_the_default_that_is_used) {
    const SettingsReading reading = read_settings({"WUP_CONV_KB=lots", "WUP_EMS_PAGES=many"});
    ASSERT_EQ(reading.warnings.size(), 2u);
    EXPECT_NE(reading.warnings[0].find("using 512"), std::string::npos) << reading.warnings[0];
    EXPECT_NE(reading.warnings[1].find("using 64"), std::string::npos) << reading.warnings[1];
}

TEST(Settings, warning_quotes_control_bytes_and_long_values_harmlessly) {
    // The value is 504 bytes: a four-byte sequence that clears a terminal's screen, then 500
    // digits.
    const SettingsReading reading = read_settings({"WUP_CONV_KB=\x1b[2J" + std::string(500, '9')});
    ASSERT_EQ(reading.warnings.size(), 1u);
    // A raw escape byte would let the warning act on the terminal that shows it.
    EXPECT_EQ(reading.warnings[0].find('\x1b'), std::string::npos);
    // Less than half the value's length, so the warning can't hold the value in full.
    EXPECT_LT(reading.warnings[0].size(), 200u);
}

}  // namespace
}  // namespace wup::platform
