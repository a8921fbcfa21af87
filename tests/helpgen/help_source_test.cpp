/*
 * Checks how help text turns into the help file and how text that does not fit is refused. Small
 * sources held in memory go through read_pages, which cuts one source into pages of fixed records,
 * or through build_help_file, which joins the menu and the topics into one run of bytes. Good
 * results are compared byte for byte, refusals by the exact message of the HelpSourceError, with
 * its file and line. Sources supplies a set that builds as it stands, and the later tests change
 * one piece of it at a time.
 */
#include "help_source.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wup::helpgen {
namespace {

std::string record_text(const Record& record) { return {record.begin(), record.end()}; }
std::string blanks(std::size_t count) { return std::string(count, ' '); }

std::string lines(std::size_t count, const std::string& text = "x") {
    std::string result;
    for (std::size_t i = 0; i < count; ++i) result += text + "\n";
    return result;
}

// The menu and the seven topics, each with as many pages as its run of the page table.
struct Sources {
    Source menu{"0-menu.txt", "@page\nMENU\n"};
    std::vector<Source> topics;
    Sources() {
        for (const help_file::Topic& topic : help_file::topics) {
            std::string text;
            for (int page = topic.first_page; page <= topic.last_page; ++page) {
                // Each page has its own number as its text, so a page that lands in the wrong
                // place of the built file is noticed.
                text += "@page " + std::to_string(page) + "\nPAGE " + std::to_string(page) + "\n";
            }
            topics.push_back({std::string(1, topic.key) + "-topic.txt", text});
        }
    }
};

// Gives the message of the refusal, or an empty string when the source is accepted, so a refusal
// that fails to come shows as a mismatch with the expected text.
std::string error_of(const Source& source) {
    try {
        read_pages(source);
    } catch (const HelpSourceError& error) {
        return error.what();
    }
    return "";
}

std::string build_error_of(const Sources& sources) {
    try {
        build_help_file(sources.menu, sources.topics);
    } catch (const HelpSourceError& error) {
        return error.what();
    }
    return "";
}

TEST(HelpSource, pages_are_filled_out_with_blanks_and_drawing_characters_become_their_bytes) {
    const auto pages = read_pages({"t.txt", "\n@page a note\n╔═╗ ▒► é\r\n\n@page\n" + std::string(78, 'w') + "\n\n\n"});
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(record_text(pages[0].records[0]), "\xC9\xCD\xBB \xB1\x10 \x82" + blanks(70));
    EXPECT_EQ(record_text(pages[0].records[1]), blanks(78));
    EXPECT_EQ(record_text(pages[0].records[19]), blanks(78));
    EXPECT_EQ(record_text(pages[1].records[0]), std::string(78, 'w'));
    EXPECT_EQ(pages[1].first_line, 6u);
    // A page of exactly 20 lines, with blank lines after them.
    EXPECT_EQ(read_pages({"t.txt", "@page\n" + lines(20) + lines(5, "   ")}).size(), 1u);
}

TEST(HelpSource, a_source_that_does_not_fit_the_pages_is_refused_with_its_place) {
    struct Case {
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"@page\n" + lines(21), "t.txt:22: page 1 has 21 lines; a help page holds 20"},
        {"@page\nx\n@page\n" + lines(20) + "\n" + lines(1), "t.txt:24: page 2 has 22 lines; a help page holds 20"},
        {"@page\nok\n" + std::string(79, 'w') + "\n", "t.txt:3: the line has 79 characters; a help page is 78 wide"},
        {"@page\ncut \xE2\x95 short\n", "t.txt:2: the line is not UTF-8 text"},
        {"@page\na\tb\n", "t.txt:2: column 2: a control character (a tab?); write blanks instead"},
        {"@page\n5 €\n", "t.txt:2: column 3: '€' is not in code page 437"},
        {"@page\n♪\n", "t.txt:2: column 1: '♪' is a line end in the help file"},
        {"words\n@page\n", "t.txt:1: text before the first \"@page\" line"},
        {"@pages\n", "t.txt:1: text before the first \"@page\" line"},
    };
    for (const Case& c : cases) EXPECT_EQ(error_of({"t.txt", c.text}), c.message) << c.text;
}

TEST(HelpSource, the_file_holds_31_pages_of_records_ended_by_cr_lf_in_the_order_of_the_page_table) {
    const Sources sources;
    const std::vector<std::uint8_t> file = build_help_file(sources.menu, sources.topics);
    // Asserted rather than expected: with a shorter file the iterators below would run past its
    // end.
    ASSERT_EQ(file.size(), help_file::file_bytes);
    for (std::size_t page = 0; page < help_file::page_count; ++page) {
        const std::size_t start = page * help_file::page_bytes;
        const std::string first(file.begin() + static_cast<long>(start), file.begin() + static_cast<long>(start + 78));
        const std::string text = page == 0 ? "MENU" : "PAGE " + std::to_string(page);
        EXPECT_EQ(first, text + blanks(78 - text.size()));
        for (std::size_t record = 0; record < help_file::records_per_page; ++record) {
            const std::size_t end = start + record * help_file::record_bytes + 78;
            ASSERT_EQ(file[end], '\r');
            ASSERT_EQ(file[end + 1], '\n');
        }
    }
}

TEST(HelpSource, the_item_keys_are_placed_in_column_25_of_the_menu_items) {
    Sources sources;
    // Seven blank lines put the first item in record 7 of the menu page.
    std::string menu = "@page\n" + lines(7, "");
    for (std::size_t item = 0; item < help_file::item_count; ++item) {
        std::string line = blanks(27) + "item";
        if (item == 2) line[25] = '3';  // a key written in the source is kept
        menu += line + "\n";
    }
    sources.menu.text = menu;
    const std::vector<std::uint8_t> file = build_help_file(sources.menu, sources.topics);
    for (std::size_t item = 0; item < help_file::item_count; ++item) {
        const std::size_t at = (help_file::first_item_record + item) * help_file::record_bytes;
        EXPECT_EQ(file[at + help_file::key_column], '1' + item);
        // Bytes 24 to 30 read blank, key, blank, "item": the key replaces a blank and shifts
        // nothing.
        EXPECT_EQ(std::string(file.begin() + static_cast<long>(at + 24), file.begin() + static_cast<long>(at + 31)),
                  std::string(" ") + static_cast<char>('1' + item) + " item");
    }

    sources.menu.text = "@page\n" + lines(8, "") + blanks(25) + "x item\n";
    EXPECT_EQ(build_error_of(sources),
              "0-menu.txt:10: column 26 of menu line 9 holds the key of item 2; leave it blank or write that digit there");
}

TEST(HelpSource, every_source_must_have_the_pages_of_its_topic) {
    Sources sources;
    sources.topics[1].text += "@page 15\n";
    EXPECT_EQ(build_error_of(sources), "2-topic.txt:29: there are 15 pages; topic 2 has 14");

    Sources short_topic;
    short_topic.topics[6].text = "";
    EXPECT_EQ(build_error_of(short_topic), "7-topic.txt:1: there are 0 pages; topic 7 has 1");

    Sources two_menus;
    two_menus.menu.text += "@page\n";
    EXPECT_EQ(build_error_of(two_menus), "0-menu.txt:3: there are 2 pages; the menu has 1");
}

}  // namespace
}  // namespace wup::helpgen
