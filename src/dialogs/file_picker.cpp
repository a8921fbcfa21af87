#include "dialogs/file_picker.h"

#include <algorithm>
#include <array>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "core/beep.h"
#include "core/editor.h"
#include "core/keys.h"
#include "core/screen_output.h"
#include "platform/dosfs/dos_names.h"
#include "platform/text_bytes.h"

namespace wup {

namespace {

// --- The sort.

// LF, CR, "-", ".", the digits, ":", ";", "=", the capital and the small letters.
constexpr std::string_view collating_sequence =
    "\n\r-.0123456789:;=ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
static_assert(collating_sequence.size() == 69);

constexpr std::uint8_t space = 0x20;

// A key's lead character and where it stands; a key that holds only spaces from the common
// prefix on has none.
struct Lead {
    int character;  // -1: none
    std::size_t position;
};

std::size_t common_prefix(std::span<const std::uint8_t*> table, std::size_t key_length) {
    if (table.empty()) return 0;
    std::size_t p = 0;
    while (p < key_length &&
           std::all_of(table.begin(), table.end(), [&](const std::uint8_t* key) { return key[p] == table[0][p]; })) {
        ++p;
    }
    return p;
}

Lead lead_of(const std::uint8_t* key, std::size_t prefix, std::size_t key_length) {
    for (std::size_t i = prefix; i < key_length; ++i) {
        if (key[i] != space) return {key[i], i};
    }
    return {-1, prefix};
}

// Compares `width` bytes from each key's lead character; bytes past a key's end count as the
// zero bytes that follow every name.
bool greater(const std::uint8_t* a, const std::uint8_t* b, const Lead& lead_a, const Lead& lead_b, std::size_t width,
             std::size_t key_length) {
    for (std::size_t k = 0; k < width; ++k) {
        const std::size_t at_a = lead_a.position + k;
        const std::size_t at_b = lead_b.position + k;
        const std::uint8_t x = at_a < key_length ? a[at_a] : 0;
        const std::uint8_t y = at_b < key_length ? b[at_b] : 0;
        if (x != y) return x > y;
    }
    return false;
}

// A table entry with its lead character, which travels with it.
struct Entry {
    const std::uint8_t* key;
    Lead lead;
};

// Where a character stands in the collating sequence; -1 when it is not in it.
constexpr std::array<int, 256> collating_ranks = [] {
    std::array<int, 256> ranks{};
    ranks.fill(-1);
    for (std::size_t i = 0; i < collating_sequence.size(); ++i) {
        ranks[static_cast<std::uint8_t>(collating_sequence[i])] = static_cast<int>(i);
    }
    return ranks;
}();

int rank_of(const Entry& entry) {
    return entry.lead.character < 0 ? -1 : collating_ranks[static_cast<std::size_t>(entry.lead.character)];
}

// Brings the entries of each character of the collating sequence in turn to the front: an
// entry that is not of the character in hand at the front changes places with the first
// later entry that is, and the front moves on. Each character's places are kept in order,
// so that the first later entry is found at once, and an entry that changed places is
// moved in its character's places; entries whose character is not in the sequence are left
// behind all others, in the order these exchanges leave them.
void group_by_lead(std::vector<Entry>& entries) {
    const std::size_t count = entries.size();
    std::array<std::set<std::size_t>, collating_sequence.size()> places;
    for (std::size_t i = 0; i < count; ++i) {
        if (const int rank = rank_of(entries[i]); rank >= 0) places[static_cast<std::size_t>(rank)].insert(i);
    }
    std::size_t front = 0;
    for (std::size_t wanted = 0; wanted < places.size() && front < count; ++wanted) {
        std::set<std::size_t>& of_wanted = places[wanted];
        while (front < count) {
            const int rank = rank_of(entries[front]);
            if (rank == static_cast<int>(wanted)) {
                of_wanted.erase(front);
                ++front;
                continue;
            }
            if (of_wanted.empty()) break;
            // Every entry of this character still to place lies behind the front.
            const std::size_t later = *of_wanted.begin();
            of_wanted.erase(of_wanted.begin());
            if (rank >= 0) {
                std::set<std::size_t>& of_moved = places[static_cast<std::size_t>(rank)];
                of_moved.erase(front);
                of_moved.insert(later);
            }
            std::swap(entries[front], entries[later]);
            ++front;
        }
    }
}

bool key_less(const Entry& a, const Entry& b, std::size_t width, std::size_t key_length) {
    return greater(b.key, a.key, b.lead, a.lead, width, key_length);
}

// Within a run of one lead character the smallest key is brought to the front of what is
// left, again and again: the entry in hand changes places with a later one that is smaller.
// Equal keys are not exchanged, so where a run holds two keys that compare equal, which of
// them comes first depends on these exchanges. (After an exchange at j the search could
// start over from the entry after the front, but nothing before j is smaller than the key
// now in hand, so it goes on from j.)
void order_by_exchanges(std::span<Entry> run, std::size_t width, std::size_t key_length) {
    for (std::size_t i = 0; i < run.size(); ++i) {
        for (std::size_t j = i + 1; j < run.size(); ++j) {
            if (key_less(run[j], run[i], width, key_length)) std::swap(run[i], run[j]);
        }
    }
}

// Orders each run of entries with one lead character, the smallest key first. Keys that all
// compare unequal have one such order, which a sort finds. So do keys equal to the byte (the
// same name twice), as which of the two comes first cannot be seen. Only a run with keys
// that compare equal but are not the same bytes (names that differ in their blanks) is
// ordered by the exchanges themselves.
void order_each_group(std::vector<Entry>& entries, std::size_t width, std::size_t key_length) {
    const auto less = [&](const Entry& a, const Entry& b) { return key_less(a, b, width, key_length); };
    std::vector<Entry> before;
    for (std::size_t first = 0; first < entries.size();) {
        std::size_t end = first + 1;
        while (end < entries.size() && entries[end].lead.character == entries[first].lead.character) ++end;
        const std::span<Entry> run(entries.data() + first, end - first);
        before.assign(run.begin(), run.end());
        std::sort(run.begin(), run.end(), less);
        const auto equal_but_different = [&](const Entry& a, const Entry& b) {
            return !less(a, b) && !std::equal(a.key, a.key + key_length, b.key);
        };
        if (std::adjacent_find(run.begin(), run.end(), equal_but_different) != run.end()) {
            std::ranges::copy(before, run.begin());
            order_by_exchanges(run, width, key_length);
        }
        first = end;
    }
}

// --- The picker.

constexpr std::size_t slot_bytes = 16;
constexpr std::size_t shown_bytes = 13;  // a name of 8, a dot and 3, and a zero byte
using Slot = std::array<std::uint8_t, slot_bytes>;

constexpr std::uint8_t ordinary_and_hidden = platform::attribute::hidden;
constexpr std::uint32_t too_large = 64000;

constexpr std::uint8_t first_list_row = 7;
constexpr std::uint8_t last_list_row = 17;
constexpr int list_rows = last_list_row - first_list_row + 1;
constexpr std::uint8_t marker_column = 33;
constexpr std::uint8_t name_column = 34;
constexpr std::uint8_t last_list_column = 46;
constexpr std::uint8_t list_attribute = 0x70;
constexpr std::uint8_t highlight_attribute = 0x07;
constexpr platform::CursorShape one_line_cursor{7, 7};

constexpr std::string_view no_files = "No files....";
constexpr std::uint16_t no_files_ticks = 50;

// The names of the matching files below 64000 bytes, each followed by zero bytes. A name that
// does not fit the 8.3 form cannot be shown and is left out with the large files.
std::vector<Slot> matching_names(platform::DosFileSystem& dos, std::string_view pattern) {
    std::vector<Slot> slots;
    for (auto found = dos.find_first(pattern, ordinary_and_hidden); found.ok(); found = dos.find_next()) {
        const std::string& file = found.value.name;
        if (found.value.size >= too_large || file.empty() || file.size() >= shown_bytes) continue;
        Slot& slot = slots.emplace_back();
        std::copy(file.begin(), file.end(), slot.begin());
    }
    return slots;
}

struct PickerList {
    std::vector<const std::uint8_t*> table;
    int top = 0;
    std::uint8_t highlight_row = first_list_row;

    int count() const { return static_cast<int>(table.size()); }
    int selected() const { return top + (highlight_row - first_list_row); }
};

void draw_list(Editor& editor, const PickerList& list) {
    platform::Video& video = editor.machine.video();
    static constexpr std::array<std::uint8_t, shown_bytes> past_the_end{};
    for (int k = 0; k < list_rows; ++k) {
        const auto row = static_cast<std::uint8_t>(first_list_row + k);
        const int position = list.top + k;
        const std::uint8_t* shown = position < list.count() ? list.table[static_cast<std::size_t>(position)]
                                                            : past_the_end.data();
        video.set_cell(row, marker_column, {0, list_attribute});
        write_text(editor, std::span(shown, shown_bytes), list_attribute, row, name_column);
    }
    for (int column = marker_column; column <= last_list_column; ++column) {
        platform::CharacterCell cell = video.cell(list.highlight_row, column);
        cell.attribute = highlight_attribute;
        video.set_cell(list.highlight_row, column, cell);
    }
    video.set_cursor_position({list.highlight_row, marker_column});
}

void move_down(PickerList& list) {
    if (list.highlight_row < last_list_row && list.selected() < list.count() - 1) {
        ++list.highlight_row;
    } else if (list.top + list_rows < list.count()) {
        ++list.top;
    }
}

void move_up(PickerList& list) {
    if (list.highlight_row > first_list_row) {
        --list.highlight_row;
    } else if (list.top > 0) {
        --list.top;
    }
}

// Paging moves the list under a highlight that stays on its row.
void page_down(PickerList& list) {
    list.top = std::max(0, std::min(list.selected() + list_rows, list.count() - list_rows));
}

void page_up(PickerList& list) { list.top = list.top > list_rows ? list.top - list_rows : 0; }

// Where the pattern's last component starts: after its last separator (\ or /), else after a
// drive's colon, else at its first character.
std::size_t last_component_start(std::string_view pattern) {
    const auto separator = std::find_if(pattern.rbegin(), pattern.rend(), platform::dosfs::is_path_separator);
    if (separator != pattern.rend()) return static_cast<std::size_t>(pattern.rend() - separator);
    return platform::dosfs::starts_with_drive(pattern) ? 2 : 0;
}

// The name shown in the highlight row: the characters before the first zero byte.
std::vector<std::uint8_t> highlighted_name(const platform::Video& video, std::uint8_t row) {
    std::vector<std::uint8_t> chosen;
    for (std::uint8_t column = name_column; column <= last_list_column; ++column) {
        const std::uint8_t character = video.cell(row, column).character;
        if (character == 0) break;
        chosen.push_back(character);
    }
    return chosen;
}

PickerResult choose(Editor& editor, PickerList& list, DialogName& name) {
    draw_list(editor, list);
    for (;;) {
        const Key key = read_key(editor.machine);
        if (key.character == keys::escape_character) return PickerResult::escaped;
        if (key.character == keys::enter_character) {
            if (replace_last_component(name, highlighted_name(editor.machine.video(), list.highlight_row))) {
                editor.state.active.name_length = static_cast<std::uint16_t>(text_of(name).size());
                return PickerResult::chosen;
            }
            refusal_beep(editor);
            continue;
        }
        // The picker looks at the scan code alone, so the list also moves under a character
        // key that shares a cursor key's scan code.
        switch (key.extended_value()) {
        case keys::down: move_down(list); break;
        case keys::up: move_up(list); break;
        case keys::page_down: page_down(list); break;
        case keys::page_up: page_up(list); break;
        default: continue;
        }
        draw_list(editor, list);
    }
}

void show_no_files(Editor& editor) {
    write_text(editor, no_files, list_attribute, first_list_row, name_column);
    refusal_beep(editor);
    Machine& machine = editor.machine;
    machine.wait_ticks(static_cast<std::uint16_t>(machine.ticks()), no_files_ticks);
}

}  // namespace

std::string_view text_of(const DialogName& name) {
    const auto end = std::find(name.begin(), name.end(), std::uint8_t{0});
    return platform::as_text(std::span(name.begin(), end));
}

bool replace_last_component(DialogName& name, std::span<const std::uint8_t> chosen) {
    const std::size_t start = last_component_start(text_of(name));
    if (start + chosen.size() > name.size()) return false;
    // What stood after the chosen name (a longer pattern's tail) goes too.
    std::fill(name.begin() + static_cast<std::ptrdiff_t>(start), name.end(), std::uint8_t{0});
    std::ranges::copy(chosen, name.begin() + static_cast<std::ptrdiff_t>(start));
    return true;
}

void sort_names(std::span<const std::uint8_t*> table, std::size_t key_length) {
    const std::size_t count = table.size();
    const std::size_t prefix = common_prefix(table, key_length);
    std::vector<Entry> entries(count);
    for (std::size_t i = 0; i < count; ++i) entries[i] = {table[i], lead_of(table[i], prefix, key_length)};
    group_by_lead(entries);
    order_each_group(entries, key_length - prefix, key_length);
    for (std::size_t i = 0; i < count; ++i) table[i] = entries[i].key;
}

PickerResult run_file_picker(Editor& editor, DialogName& name) {
    platform::Video& video = editor.machine.video();
    const platform::CursorShape saved_shape = video.cursor_shape();
    video.set_cursor_shape(one_line_cursor);
    open_box(editor, boxes::file_picker);

    std::vector<Slot> slots = matching_names(editor.machine.dos(), text_of(name));
    PickerResult result = PickerResult::empty;
    if (slots.empty()) {
        // Files that match but are all too large leave nothing to choose from either.
        show_no_files(editor);
    } else {
        PickerList list;
        list.table.reserve(slots.size());
        for (const Slot& slot : slots) list.table.push_back(slot.data());
        sort_names(list.table, slot_bytes);
        result = choose(editor, list, name);
    }

    // The picker leaves its rectangle in the colour of the edit window's text.
    close_box(editor, boxes::file_picker, editor.state.config.screen_colour);
    video.set_cursor_shape(saved_shape);
    return result;
}

}  // namespace wup
