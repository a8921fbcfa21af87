// The help file's layout: fixed pages of text records, a menu page and seven topics. The
// help viewer reads it and the help file generator writes it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace wup::help_file {

constexpr std::string_view file_name = "wup.hlp";

// A page is 20 records of 80 bytes; a record is one screen row of the edit window: bytes 0
// to 77 show in columns 1 to 78, and the last two hold the CR LF that ends it as a line.
constexpr std::size_t record_bytes = 80;
constexpr std::size_t shown_bytes = 78;
constexpr std::size_t records_per_page = 20;
constexpr std::size_t page_bytes = record_bytes * records_per_page;
constexpr std::size_t page_count = 31;
constexpr std::size_t file_bytes = page_bytes * page_count;

constexpr std::uint32_t page_offset(std::size_t page) { return static_cast<std::uint32_t>(page * page_bytes); }

// Page 0 is the menu: records 7 to 14 are its eight items, each with its key in column 25.
// The selection bar covers columns 24 to 49 of the item's record.
constexpr std::size_t menu_page = 0;
constexpr std::size_t first_item_record = 7;
constexpr std::size_t item_count = 8;
constexpr std::size_t key_column = 25;
constexpr std::size_t bar_first_column = 24;
constexpr std::size_t bar_last_column = 49;
// The eighth item leaves the help.
constexpr char leave_key = '8';

// The topics: each a run of pages, chosen by its key on the menu.
struct Topic {
    char key;
    std::uint16_t first_page;
    std::uint16_t last_page;
};
constexpr std::array<Topic, 7> topics{{
    {'1', 25, 29},
    {'2', 1, 14},
    {'3', 23, 24},
    {'4', 21, 22},
    {'5', 17, 20},
    {'6', 15, 16},
    {'7', 30, 30},
}};

// The item key of menu item `item` (0 to 7): the digits 1 to 8.
constexpr char item_key(std::size_t item) { return static_cast<char>('1' + item); }

}  // namespace wup::help_file
