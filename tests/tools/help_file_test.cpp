// The help file the build generated from data/help/.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/window_record.h"
#include "editing/editing.h"
#include "platform/terminal/screen_view.h"
#include "support/host_files.h"
#include "tools/help_file_format.h"

namespace wup {
namespace {

// A file that can't be read gives an empty string, so the size assertion at the head of each test
// fails before a page is cut out of it.
std::string built_help_file() { return test_support::read_host_file(WUP_BUILT_HELP_FILE).value_or(""); }

// Pages and records count from 0. With 80 bytes a record and 20 records a page, record 3 of page 1
// starts at 1600 + 240 = 1840. A start past the file's end makes substr throw, so callers assert
// the size first.
std::string record(const std::string& file, std::size_t page, std::size_t index) {
    return file.substr(page * help_file::page_bytes + index * help_file::record_bytes, help_file::record_bytes);
}

TEST(BuiltHelpFile, holds_31_pages_of_20_records_each_ended_by_cr_lf) {
    const std::string file = built_help_file();
    // 31 pages x 20 records x 80 bytes. The number is written out here, so a change of the format
    // constants can't carry this check along with it.
    ASSERT_EQ(file.size(), 49600u) << WUP_BUILT_HELP_FILE;
    for (std::size_t page = 0; page < help_file::page_count; ++page) {
        for (std::size_t r = 0; r < help_file::records_per_page; ++r) {
            const std::string text = record(file, page, r);
            ASSERT_EQ(text.substr(78), "\r\n") << "page " << page << ", record " << r;
            // Within its 78 columns a record holds no line end: every page shows as 20 lines.
            ASSERT_EQ(text.substr(0, 78).find_first_of("\r\n"), std::string::npos) << "page " << page << ", record " << r;
        }
    }
}

TEST(BuiltHelpFile, the_menu_holds_the_item_keys_where_the_viewer_reads_them) {
    const std::string file = built_help_file();
    ASSERT_EQ(file.size(), help_file::file_bytes);
    for (std::size_t item = 0; item < help_file::item_count; ++item) {
        const std::string text = record(file, help_file::menu_page, help_file::first_item_record + item);
        EXPECT_EQ(text[help_file::key_column], help_file::item_key(item)) << "item " << item + 1;
        // The bar's colours are taken away with the text colour: the characters under it
        // must be ones that show in that colour anyway.
        for (std::size_t column = help_file::bar_first_column; column <= help_file::bar_last_column; ++column) {
            // Without the cast a signed char from 80h on would be negative and pass. B0h itself is
            // allowed: the viewer shows it in the text colour, but B1h in another.
            EXPECT_LE(static_cast<std::uint8_t>(text[column]), 0xB0) << "item " << item + 1 << ", column " << column;
        }
    }
}

TEST(BuiltHelpFile, every_page_has_text) {
    const std::string file = built_help_file();
    ASSERT_EQ(file.size(), help_file::file_bytes);
    for (std::size_t page = 0; page < help_file::page_count; ++page) {
        bool words = false;
        // The first and last records don't count: a page with words in those two alone fails.
        for (std::size_t r = 1; r + 1 < help_file::records_per_page; ++r) {
            const std::string text = record(file, page, r).substr(0, 78);
            words = words || text.find_first_of("abcdefghijklmnopqrstuvwxyz") != std::string::npos;
        }
        EXPECT_TRUE(words) << "page " << page;
    }
}

// The text of a page as it shows, its records one a line.
std::string page_text(const std::string& file, std::size_t page) {
    std::string text;
    // The CR LF gives way to one line feed, so a search of the page finds a phrase within one
    // record but not one that runs on into the next.
    for (std::size_t r = 0; r < help_file::records_per_page; ++r) text += record(file, page, r).substr(0, 78) + "\n";
    return text;
}

TEST(BuiltHelpFile, the_pages_give_the_limits_the_program_keeps) {
    struct Statement {
        const char* what;
        std::size_t page;
        std::string text;
    };
    // The numbers come from the program's own constants: changing one without rewording its help
    // page fails here. Pages count from 0, as in the file.
    const Statement statements[] = {
        {"the terminal size the screen needs", 30, "needs 80 x " + std::to_string(platform::fewest_rows) + " cells"},
        {"the bytes a document holds", 29, "holds up to " + std::to_string(max_file_bytes) + " bytes"},
        {"the edit size limit", 29, "passed " + std::to_string(edit_size_limit) + " bytes"},
    };
    const std::string file = built_help_file();
    ASSERT_EQ(file.size(), help_file::file_bytes);
    for (const Statement& s : statements) {
        // The search stays on the stated page, so the same words on another page don't satisfy it.
        EXPECT_NE(page_text(file, s.page).find(s.text), std::string::npos) << s.what << ": " << s.text;
    }
}

// A terminal's bell has one sound: no page may tell high tones from low beeps.
TEST(BuiltHelpFile, no_page_speaks_of_sounds_the_terminal_bell_cannot_make) {
    const std::string file = built_help_file();
    ASSERT_EQ(file.size(), help_file::file_bytes);
    for (std::size_t page = 0; page < help_file::page_count; ++page) {
        const std::string text = page_text(file, page);
        // These match as parts of words too, so "tone" also catches "tones".
        for (const char* sound : {"tone", "low beep", "high beep"}) {
            EXPECT_EQ(text.find(sound), std::string::npos) << "page " << page << " speaks of a " << sound;
        }
    }
}

}  // namespace
}  // namespace wup
