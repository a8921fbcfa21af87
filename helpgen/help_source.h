// The help file's readable source: plain UTF-8 text, one file for the menu and one for each
// topic, each page begun by a line "@page" (anything after it on that line is a note for
// whoever edits the pages). The drawing characters are written as themselves (═ ║ ▒) and
// become their code page 437 bytes.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "tools/help_file_format.h"

namespace wup::helpgen {

// What is wrong with a source, as "name:line: what" for the build's log.
class HelpSourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using Record = std::array<std::uint8_t, help_file::shown_bytes>;
struct Page {
    std::array<Record, help_file::records_per_page> records;
    std::size_t first_line = 0;  // of its text in the source, for the messages
};

struct Source {
    std::string name;  // for the messages
    std::string text;
};

// The pages of one source, every record filled out with blanks. Refuses text that is not
// UTF-8, a control character, a character code page 437 cannot show, a line longer than the
// 78 columns of a page and a page longer than its 20 records (blank lines at a page's end
// do not count).
std::vector<Page> read_pages(const Source& source);

// The help file: the menu page, then the topics' pages where the page table puts them, each
// record ended by CR LF. `topics` are in the order of their item keys 1 to 7, each with as
// many pages as its run of the table. The item keys are written into column 25 of the menu's
// item records; the source may leave that column blank or hold the right key there.
std::vector<std::uint8_t> build_help_file(const Source& menu, std::span<const Source> topics);

}  // namespace wup::helpgen
