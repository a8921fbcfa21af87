/*
 * Turns the readable help sources into the bytes of the help file. read_pages cuts a source at its
 * marker lines and passes each run of lines to add_page, which has record_of convert them one by
 * one into fixed-width records. build_help_file then checks the page counts, writes the item keys
 * into the menu and puts each page in its slot before joining the records. Every fault ends in a
 * thrown HelpSourceError, so a caller gets a complete file or none.
 */
#include "help_source.h"

#include <algorithm>
#include <optional>

#include "platform/codepage437.h"

namespace wup::helpgen {

namespace {

constexpr std::string_view page_marker = "@page";

// Never returns, so callers may use a value right after testing it. `line` counts from 1, as text
// editors do.
[[noreturn]] void refuse(const Source& source, std::size_t line, const std::string& what) {
    throw HelpSourceError(source.name + ":" + std::to_string(line) + ": " + what);
}

// The marker must stand alone or be followed by a blank: "@page menu" begins a page, while
// "@pages" is ordinary text.
bool is_page_marker(std::string_view line) {
    return line.starts_with(page_marker) && (line.size() == page_marker.size() || line[page_marker.size()] == ' ');
}

bool is_blank(std::string_view line) { return line.find_first_not_of(' ') == std::string_view::npos; }

// The views point into `text`, which must outlive them. A line feed at the very end adds no empty
// line: "a\r\nb\n" gives "a" and "b".
std::vector<std::string_view> lines_of(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r')) line.remove_suffix(1);
        lines.push_back(line);
        // The last line had no line feed. Going on would compute npos + 1, which is 0, and take
        // the same line for ever.
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

Record record_of(const Source& source, std::size_t number, std::string_view line) {
    const auto glyphs = platform::utf8_decode(line);
    if (!glyphs) refuse(source, number, "the line is not UTF-8 text");
    // Counts characters, not bytes: a ═ takes three bytes in UTF-8 but one column here.
    if (glyphs->size() > help_file::shown_bytes) {
        refuse(source, number, "the line has " + std::to_string(glyphs->size()) + " characters; a help page is " +
                                   std::to_string(help_file::shown_bytes) + " wide");
    }
    Record record;
    // Short lines keep these blanks to the right of their text.
    record.fill(' ');
    for (std::size_t column = 0; column < glyphs->size(); ++column) {
        const char32_t glyph = (*glyphs)[column];
        const std::string where = "column " + std::to_string(column + 1) + ": ";
        if (glyph < 0x20 || glyph == 0x7F) {
            refuse(source, number, where + "a control character (a tab?); write blanks instead");
        }
        const auto byte = platform::unicode_to_cp437(glyph);
        if (!byte) refuse(source, number, where + "'" + platform::utf8_encode(glyph) + "' is not in code page 437");
        // Their bytes are CR and LF, which would break a record of the file in two.
        if (*byte == '\r' || *byte == '\n') {
            refuse(source, number, where + "'" + platform::utf8_encode(glyph) + "' is a line end in the help file");
        }
        record[column] = *byte;
    }
    return record;
}

// A page's lines, without the blank lines at its end.
void add_page(const Source& source, std::vector<Page>& pages, std::size_t first_line,
              std::span<const std::string_view> lines) {
    // Trimming comes before the size check, so blank lines left before the next marker cannot make
    // a page too long.
    std::size_t count = lines.size();
    while (count > 0 && is_blank(lines[count - 1])) --count;
    if (count > help_file::records_per_page) {
        refuse(source, first_line + help_file::records_per_page,
               "page " + std::to_string(pages.size() + 1) + " has " + std::to_string(count) +
                   " lines; a help page holds " + std::to_string(help_file::records_per_page));
    }
    Page page;
    page.first_line = first_line;
    // The records start out uninitialised, and the loop below sets just the first `count` of them.
    for (Record& record : page.records) record.fill(' ');
    for (std::size_t i = 0; i < count; ++i) page.records[i] = record_of(source, first_line + i, lines[i]);
    pages.push_back(page);
}

// Works on the converted page, where each item record exists even if the source ended earlier. Any
// other character in the key column is refused rather than overwritten.
void place_item_keys(const Source& menu, Page& page) {
    for (std::size_t item = 0; item < help_file::item_count; ++item) {
        const std::size_t record = help_file::first_item_record + item;
        const auto key = static_cast<std::uint8_t>(help_file::item_key(item));
        std::uint8_t& cell = page.records[record][help_file::key_column];
        if (cell != ' ' && cell != key) {
            refuse(menu, page.first_line + record,
                   "column " + std::to_string(help_file::key_column + 1) + " of menu line " +
                       std::to_string(record + 1) + " holds the key of item " + std::string(1, static_cast<char>(key)) +
                       "; leave it blank or write that digit there");
        }
        cell = key;
    }
}

void expect_pages(const Source& source, const std::vector<Page>& pages, std::size_t count, const std::string& what) {
    if (pages.size() == count) return;
    refuse(source, pages.empty() ? 1 : pages.back().first_line - 1,
           "there are " + std::to_string(pages.size()) + " pages; " + what + " has " + std::to_string(count));
}

}  // namespace

std::vector<Page> read_pages(const Source& source) {
    const std::vector<std::string_view> lines = lines_of(source.text);
    std::vector<Page> pages;
    std::optional<std::size_t> page_start;  // index of the page's first line
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (is_page_marker(lines[i])) {
            if (page_start) {
                // A marker closes the page before it. Two markers in a row give a page of blanks,
                // which still counts as a page.
                add_page(source, pages, *page_start + 1, std::span(lines).subspan(*page_start, i - *page_start));
            }
            page_start = i + 1;
        } else if (!page_start && !is_blank(lines[i])) {
            refuse(source, i + 1, "text before the first \"@page\" line");
        }
    }
    // No marker follows the last page. If its marker is the last line, the start equals the line
    // count and the span is empty, which subspan allows.
    if (page_start) add_page(source, pages, *page_start + 1, std::span(lines).subspan(*page_start));
    return pages;
}

std::vector<std::uint8_t> build_help_file(const Source& menu, std::span<const Source> topics) {
    // The loop below indexes the page table by topic, so the counts must agree first.
    if (topics.size() != help_file::topics.size()) {
        throw HelpSourceError("the help file needs " + std::to_string(help_file::topics.size()) +
                              " topic sources; " + std::to_string(topics.size()) + " were given");
    }
    std::vector<Page> file(help_file::page_count);
    std::vector<bool> filled(help_file::page_count, false);

    std::vector<Page> menu_pages = read_pages(menu);
    // Must come before front(), which needs a page to be there.
    expect_pages(menu, menu_pages, 1, "the menu");
    place_item_keys(menu, menu_pages.front());
    file[help_file::menu_page] = menu_pages.front();
    filled[help_file::menu_page] = true;

    for (std::size_t t = 0; t < topics.size(); ++t) {
        const help_file::Topic& topic = help_file::topics[t];
        const std::vector<Page> pages = read_pages(topics[t]);
        // Both ends of the run belong to the topic: pages 3 to 5 need three. The check also keeps
        // the copy below inside the topic's own slots.
        expect_pages(topics[t], pages, topic.last_page - topic.first_page + 1,
                     std::string("topic ") + topic.key);
        for (std::size_t i = 0; i < pages.size(); ++i) {
            file[topic.first_page + i] = pages[i];
            filled[topic.first_page + i] = true;
        }
    }
    // The page table covers every page once; a page left out would be a fault of the table.
    if (!std::ranges::all_of(filled, [](bool f) { return f; })) throw HelpSourceError("a page has no source");

    std::vector<std::uint8_t> bytes;
    bytes.reserve(help_file::file_bytes);
    for (const Page& page : file) {
        // Each record becomes 80 bytes, 78 of text and the line end, so a page of 20 takes 1600.
        for (const Record& record : page.records) {
            bytes.insert(bytes.end(), record.begin(), record.end());
            bytes.push_back('\r');
            bytes.push_back('\n');
        }
    }
    return bytes;
}

}  // namespace wup::helpgen
