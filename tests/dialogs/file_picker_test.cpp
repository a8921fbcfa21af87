/*
 * Checks the order in which a file list is sorted, then drives the file picker with scripted keys
 * and inspects the screen, the name buffer, the tones and the cursor it leaves. Sorting goes
 * through sorted(), which wraps names as zero-padded keys, and is compared with fixed lists and
 * with a slow reference sort on pseudo-random names. Picker cases put files on a temporary drive
 * and queue keys first, then start the picker. A case either lets it return a result or lets the
 * script run dry, which ends the call by exception with the list still on screen to be read.
 */
#include "dialogs/file_picker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "dialogs/refusal_checks.h"
#include "platform/keyboard_layout.h"
#include "platform/text_bytes.h"
#include "support/screen_picture.h"
#include "support/temporary_drive.h"
#include "support/test_editor.h"

namespace wup {
namespace {

namespace keys = platform::keys;
using test_support::ScreenPicture;
using test_support::TestEditor;
using test_support::write_host_file;
using test_support::write_host_file_of_size;
using Names = std::vector<std::string>;

// Names given to the sort helpers must stay below this length: they are copied without a bounds
// check, and sorted() needs at least one zero byte left to find the end of a name again.
constexpr std::size_t key_bytes = 16;

// --- The sort.

Names sorted(const Names& names) {
    // Sized once up front, because the table keeps pointers into these arrays and a growing vector
    // would move them.
    std::vector<std::array<std::uint8_t, key_bytes>> keys(names.size());
    std::vector<const std::uint8_t*> table;
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::copy(names[i].begin(), names[i].end(), keys[i].begin());
        table.push_back(keys[i].data());
    }
    sort_names(table, key_bytes);
    Names out;
    // Reading the key as a C string stops at its first zero byte, which drops the padding.
    for (const std::uint8_t* key : table) out.emplace_back(reinterpret_cast<const char*>(key));
    return out;
}

// The order of `names` is part of a case, not just its contents: equal keys and characters outside
// the sequence end up where the exchanges leave them, so the same names given in another order can
// be listed differently.
struct SortCase {
    std::string_view behaviour;
    Names names;
    Names listed;
};

TEST(NameSort, names_are_grouped_in_collating_order_where_they_first_differ_then_ordered_by_byte) {
    // Two cases traced: A-B.TXT precedes A.TXT because they share the lead A and 2Dh (-) is below
    // 2Eh (.). FOO.C follows FOO.CPP because, after the common FOO.C, one key has a zero byte,
    // which is not in the sequence, and the other has a P, which is.
    const SortCase cases[] = {
        {"a digit comes before letters; the underscore is not in the sequence",
         {"GAMMA.TXT", "ALPHA.TXT", "1ST.TXT", "_X.TXT"},
         {"1ST.TXT", "ALPHA.TXT", "GAMMA.TXT", "_X.TXT"}},
        {"ascending bytes after a common lead character", {"B.TXT", "A-B.TXT", "A.TXT"},
         {"A-B.TXT", "A.TXT", "B.TXT"}},
        {"the zero byte after a shorter name is not in the sequence", {"FOO.C", "FOO.CPP"}, {"FOO.CPP", "FOO.C"}},
        {"grouping happens after the common prefix", {"N1B.TXT", "N0Z.TXT", "NAA.TXT", "N1A.TXT"},
         {"N0Z.TXT", "N1A.TXT", "N1B.TXT", "NAA.TXT"}},
        {"capitals before small letters, small letters after Z", {"b", "Z", "a", "A"}, {"A", "Z", "a", "b"}},
        {"LF and CR lead the sequence, then - . and the digits", {"9", ".", "-", "\r", "\n", ":", "="},
         {"\n", "\r", "-", ".", "9", ":", "="}},
        {"the lead character skips blanks", {"X B", "X  A", "XC"}, {"X  A", "X B", "XC"}},
        {"keys outside the sequence end up behind, ordered only where they stand together",
         {"~B", "A", "#", "~A", "~C"}, {"A", "~B", "#", "~A", "~C"}},
        {"keys equal from their lead characters stay as they stand", {"X  A", "X A"}, {"X  A", "X A"}},
        {"keys equal from their lead characters, the other way round", {"X A", "X  A"}, {"X A", "X  A"}},
        // The smaller key changes places with the first of the two equal ones.
        {"a smaller key behind two equal ones changes places with the first", {"X AB", "X  AB", "X AA"},
         {"X AA", "X  AB", "X AB"}},
        {"the same name twice", {"B", "A", "B"}, {"A", "B", "B"}},
        {"a name of blanks only has no lead character", {"B", "  ", "A"}, {"A", "B", "  "}},
        {"one name", {"ONLY.TXT"}, {"ONLY.TXT"}},
        {"no names", {}, {}},
    };
    for (const SortCase& c : cases) {
        SCOPED_TRACE(c.behaviour);
        EXPECT_EQ(sorted(c.names), c.listed);
    }
}

// The order the picker has always given, found the slow way: each character of the sequence
// in turn brought to the front by exchanges, then each run of one lead character ordered by
// exchanges that start over after each one.
Names sorted_by_exchanges(const Names& names) {
    // A character missing here is never brought forward, so keys led by one collect behind the
    // others in whatever order the exchanges left them.
    static constexpr std::string_view sequence =
        "\n\r-.0123456789:;=ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    std::vector<std::array<std::uint8_t, key_bytes>> keys(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) std::copy(names[i].begin(), names[i].end(), keys[i].begin());
    std::vector<std::size_t> table(names.size());
    for (std::size_t i = 0; i < table.size(); ++i) table[i] = i;
    // Counts the leading bytes that all keys share. With a single name, or with identical names,
    // every byte agrees and the count stops at key_bytes, which leaves no lead character to group
    // by.
    std::size_t prefix = 0;
    while (!keys.empty() && prefix < key_bytes &&
           std::all_of(keys.begin(), keys.end(), [&](const auto& key) { return key[prefix] == keys[0][prefix]; })) {
        ++prefix;
    }
    // The first byte after the common prefix that is not a blank, and where it stands. The
    // character is -1 if only blanks, or nothing at all, follow the prefix.
    struct Lead {
        int character;
        std::size_t position;
    };
    // Takes a place in the table, not a key number, so its answer for a place changes when the
    // table is exchanged. For X B, X  A and XC the prefix is 1 and the leads are B at 2, A at 3
    // and C at 1, which gives the order X  A, X B, XC. A zero byte is not a blank and does count
    // as a lead.
    const auto lead = [&](std::size_t i) {
        const auto& key = keys[table[i]];
        for (std::size_t p = prefix; p < key_bytes; ++p) {
            if (key[p] != ' ') return Lead{key[p], p};
        }
        return Lead{-1, prefix};
    };
    const std::size_t count = table.size();
    // Places before `front` are already settled. The count carries on from one character of the
    // sequence to the next, so each group starts where the previous one ended.
    std::size_t front = 0;
    for (const char c : sequence) {
        const int wanted = static_cast<std::uint8_t>(c);
        while (front < count) {
            // A key already in its place is passed over without an exchange, so it keeps its
            // position.
            if (lead(front).character == wanted) {
                ++front;
                continue;
            }
            std::size_t later = front + 1;
            while (later < count && lead(later).character != wanted) ++later;
            // No key with this lead is left; `front` stays put and the next character of the
            // sequence is tried.
            if (later == count) break;
            // An exchange, not an insertion: the key that stood in front jumps to the far place.
            // This is what makes the order of equal and out-of-sequence keys depend on where they
            // started, so a stable sort would not give the same lists.
            std::swap(table[front], table[later]);
            ++front;
        }
        if (front >= count) break;
    }
    // Compares from each key's own lead position, so skipped blanks do not count, and reads zeros
    // past the end of a key. X A and X  A therefore compare as equal although their bytes differ.
    const auto greater = [&](std::size_t i, std::size_t j) {
        const Lead a = lead(i), b = lead(j);
        for (std::size_t k = 0; k < key_bytes - prefix; ++k) {
            const std::uint8_t x = a.position + k < key_bytes ? keys[table[i]][a.position + k] : 0;
            const std::uint8_t y = b.position + k < key_bytes ? keys[table[j]][b.position + k] : 0;
            if (x != y) return x > y;
        }
        return false;
    };
    for (std::size_t i = 0; i < count; ++i) {
        // The run ends at the first key with another lead. For leads outside the sequence this
        // means that ~B, cut off by #, is not ordered against the ~A and ~C behind it.
        for (std::size_t j = i + 1; j < count && lead(j).character == lead(i).character; ++j) {
            if (greater(i, j)) {
                std::swap(table[i], table[j]);
                // The loop's own increment takes `j` to i + 1, so the comparison starts over right
                // behind the key just brought to place `i`.
                j = i;
            }
        }
    }
    Names out;
    for (const std::size_t i : table) out.push_back(names[i]);
    return out;
}

// The character set is written as two adjacent literals because a hex escape takes in every hex
// digit that follows it; joined up, the letter a would become part of the escape before it.
TEST(NameSort, random_directories_are_listed_in_the_order_the_exchanges_give) {
    // Letters of both cases, characters in and out of the sequence, blanks that make keys
    // equal from their lead characters, and bytes above 7Fh.
    static constexpr std::string_view characters = "AAB.1-_~ \x80\xE9" "a\r";
    // A fixed seed gives the same names on each run, so a failing round can be repeated.
    std::uint32_t seed = 2027;
    // Returns a number from 0 to below - 1, so `below` must not be zero. The unsigned
    // multiplication wraps by definition, and the upper half of the state is used for the result.
    const auto next = [&seed](std::uint32_t below) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % below;
    };
    for (int round = 0; round < 200; ++round) {
        // Round 0 sorts a large directory, rounds 1 to 99 have 0 to 11 names, and the rest have 0
        // to 399, so empty and single-name lists can turn up too.
        const std::size_t count = round == 0 ? 5000 : next(round < 100 ? 12 : 400);
        // Zero to two N characters in front of each name, so that the grouping also has to start
        // behind a common prefix.
        const std::string shared_prefix(next(3), 'N');
        Names names;
        for (std::size_t i = 0; i < count; ++i) {
            std::string name = shared_prefix;
            // Keeps a name at 12 characters or fewer, prefix included: with two N characters,
            // next(11) adds at most 10. That leaves zero bytes at the end of the 16-byte key.
            for (std::uint32_t length = next(13 - static_cast<std::uint32_t>(shared_prefix.size())); length > 0;
                 --length) {
                name += characters[next(static_cast<std::uint32_t>(characters.size()))];
            }
            names.push_back(name);
        }
        SCOPED_TRACE(testing::Message() << "round " << round << ", " << count << " names");
        ASSERT_EQ(sorted(names), sorted_by_exchanges(names));
    }
}

TEST(NameSort, only_the_table_moves_never_the_keys) {
    // The braces set the first byte and leave the others zero.
    std::array<std::uint8_t, key_bytes> b{'B'};
    std::array<std::uint8_t, key_bytes> a{'A'};
    std::vector<const std::uint8_t*> table{b.data(), a.data()};
    sort_names(table, key_bytes);
    // Compares addresses, not contents, so swapping the bytes of the two keys instead of their
    // pointers would fail here.
    EXPECT_EQ(table[0], a.data());
    EXPECT_EQ(table[1], b.data());
    EXPECT_EQ(a[0], 'A');
    EXPECT_EQ(b[0], 'B');
}

// --- The picker.

DialogName dialog_name(std::string_view text) {
    DialogName name{};
    std::copy(text.begin(), text.end(), name.begin());
    return name;
}

// Pads to two digits, 7 becoming F07.TXT, so that below 100 files the sorted order is also the
// numeric order. The expected list rows depend on that.
std::string numbered(int n) {
    const std::string digits = std::to_string(n);
    return "F" + std::string(digits.size() < 2 ? 2 - digits.size() : 0, '0') + digits + ".TXT";
}

// Holds the name buffer that the picker reads its pattern from and writes the chosen name to.
// Files, keys and settings have to be in place before a run, because the run takes its keys from
// the script and does not come back in between.
struct Picker : TestEditor {
    // Files F00.TXT, F01.TXT, ... in the root.
    void make_numbered_files(int count) {
        for (int n = 0; n < count; ++n) write_host_file(drive.path() / numbered(n), "x");
    }
    // For scripts that close the picker, or for patterns with nothing to list; a script that ends
    // too early lets ScriptEnded escape to the caller.
    PickerResult run(std::string_view pattern) {
        name = dialog_name(pattern);
        return run_file_picker(editor, name);
    }
    // Runs the picker until it waits for a key the script does not have, with the list on screen.
    void run_until_it_waits(std::string_view pattern) {
        name = dialog_name(pattern);
        EXPECT_THROW(run_file_picker(editor, name), platform::ScriptEnded);
    }
    // The 11 list rows as shown: the 13 cells from column 34, up to the first zero byte.
    Names list_rows() const {
        Names rows;
        // The frame takes rows 6 and 18, which leaves these 11 rows for names.
        for (int row = 7; row <= 17; ++row) {
            const std::string cells = machine.text(row, 34, 13);
            // If a row has no zero byte, find gives npos and substr keeps all 13 cells.
            rows.push_back(cells.substr(0, cells.find('\0')));
        }
        return rows;
    }
    // Recognises the highlight by its attribute 07h in the first name column and gives the screen
    // row, or -1 if no list row has it.
    int highlight_row() const {
        for (int row = 7; row <= 17; ++row) {
            if (machine.attribute(row, 34) == 0x07) return row;
        }
        return -1;
    }

    DialogName name{};
};

TEST(FilePicker, lists_ordinary_and_hidden_files_below_64000_bytes_sorted_with_the_first_highlighted) {
    Picker picker;
    const auto& root = picker.drive.path();
    write_host_file(root / "GAMMA.TXT", "g");
    write_host_file(root / "ALPHA.TXT", "a");
    // Expected in the list under its short name, HIDDEN~1.
    write_host_file(root / ".hidden", "h");
    // 63999 and 64000 bytes stand on either side of the size limit: the first is listed, the
    // second is not.
    write_host_file_of_size(root / "EDGE.TXT", 63999);
    write_host_file_of_size(root / "BIG.TXT", 64000);
    write_host_file(root / "SUB" / "INNER.TXT", "i");
    picker.run_until_it_waits("*.*");

    // Each name is followed by zero bytes, and the row of the highlight takes it from the
    // marker column to the frame.
    EXPECT_TRUE(shows(picker.machine, ScreenPicture{
        6, 32,
        {
            "╔══════════════╗",
            "║␀ALPHA.TXT␀␀␀␀║",
            "║␀EDGE.TXT␀␀␀␀␀║",
            "║␀GAMMA.TXT␀␀␀␀║",
            "║␀HIDDEN~1␀␀␀␀␀║",
            "║␀␀␀␀␀␀␀␀␀␀␀␀␀␀║",
            "║␀␀␀␀␀␀␀␀␀␀␀␀␀␀║",
            "║␀␀␀␀␀␀␀␀␀␀␀␀␀␀║",
            "║␀␀␀␀␀␀␀␀␀␀␀␀␀␀║",
            "║␀␀␀␀␀␀␀␀␀␀␀␀␀␀║",
            "║␀␀␀␀␀␀␀␀␀␀␀␀␀␀║",
            "║␀␀␀␀␀␀␀␀␀␀␀␀␀␀║",
            "╚══════════════╝",
        },
        {
            "bbbbbbbbbbbbbbbb",
            "bHHHHHHHHHHHHHHb",
            "bkkkkkkkkkkkkkkb",
            "bkkkkkkkkkkkkkkb",
            "bkkkkkkkkkkkkkkb",
            "bkkkkkkkkkkkkkkb",
            "bkkkkkkkkkkkkkkb",
            "bkkkkkkkkkkkkkkb",
            "bkkkkkkkkkkkkkkb",
            "bkkkkkkkkkkkkkkb",
            "bkkkkkkkkkkkkkkb",
            "bkkkkkkkkkkkkkkb",
            "bbbbbbbbbbbbbbbb",
        },
        {{'b', 0x71}, {'k', 0x70}, {'H', 0x07}}}));
    // The cursor waits in the marker column of the highlighted row, one column left of the names.
    EXPECT_EQ(picker.machine.video().cursor_position(), (platform::CursorPosition{7, 33}));
    EXPECT_EQ(picker.machine.video().cursor_shape(), (platform::CursorShape{7, 7}));
}

// The highlighted file's number is top + highlight_row - 7: with top 13 and row 9 it is F15.TXT.
struct MoveCase {
    std::string_view behaviour;
    int files;
    std::vector<Keystroke> keys;
    int top;  // the number of the file on the first list row
    int highlight_row;
};

TEST(FilePicker, cursor_keys_move_the_highlight_and_scroll_and_page_the_list) {
    using K = std::vector<Keystroke>;
    // Parentheses are needed: in braces, 10 and the key would be taken as a list of two
    // keystrokes.
    const K down_10(10, keys::down);
    // Takes `first` by value, so down_10 can be extended repeatedly without changing.
    const auto then = [](K first, const K& more) {
        first.insert(first.end(), more.begin(), more.end());
        return first;
    };
    // Paging with 30 names: one page down moves the top from 0 to 11, and a second would reach 22
    // but stops at 19, the last top that fills 11 rows. After two downs the highlight is on F02,
    // so a page down puts F13 on top and leaves the highlight on row 9.
    const MoveCase cases[] = {
        {"5 names: page down changes nothing", 5, {keys::page_down}, 0, 7},
        {"5 names: down stops at the 5th", 5, down_10, 0, 11},
        {"15 names: down to the bottom row", 15, down_10, 0, 17},
        {"15 names: down on the bottom row scrolls by one", 15, then(down_10, {keys::down}), 1, 17},
        {"15 names: the highlight cannot pass the 15th", 15, then(down_10, K(10, keys::down)), 4, 17},
        {"15 names: up on the top row scrolls back", 15, then(then(down_10, {keys::down}), K(11, keys::up)), 0, 7},
        {"15 names: up at the top does nothing", 15, {keys::up}, 0, 7},
        {"30 names: page down from the top", 30, {keys::page_down}, 11, 7},
        {"30 names: page down twice stops at 30 - 11", 30, {keys::page_down, keys::page_down}, 19, 7},
        {"30 names: page down counts from the highlighted name", 30, then({keys::down, keys::down}, {keys::page_down}),
         13, 9},
        {"30 names: page up from 19 goes back 11", 30, {keys::page_down, keys::page_down, keys::page_up}, 8, 7},
        {"30 names: page up from 5 goes to the top", 30, then(then(down_10, K(5, keys::down)), {keys::page_up}), 0,
         17},
        {"grey cursor keys act as their twins", 30, {0x50E0, 0x50E0, 0x51E0}, 13, 9},
        {"other keys are ignored", 30, {keys::home, keys::end, platform::keystroke_for('A'), keys::tab}, 0, 7},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.behaviour);
        Picker picker;
        picker.make_numbered_files(c.files);
        for (Keystroke key : c.keys) picker.machine.press(key);
        picker.run_until_it_waits("*.TXT");
        const Names rows = picker.list_rows();
        EXPECT_EQ(rows.front(), numbered(c.top));
        EXPECT_EQ(picker.highlight_row(), c.highlight_row);
        // The rows below the last name stay blank.
        for (int k = 0; k < 11; ++k) {
            const int file = c.top + k;
            EXPECT_EQ(rows[static_cast<std::size_t>(k)], file < c.files ? numbered(file) : "") << k;
        }
    }
}

TEST(FilePicker, the_list_grows_with_the_directory) {
    Picker picker;
    for (int n = 0; n < 600; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "N%03d.TXT", n);
        write_host_file(picker.drive.path() / name, "x");
    }
    // More pages than the list has: 60 times 11 is 660, while the top can go no further than 600 -
    // 11 = 589.
    for (int k = 0; k < 60; ++k) picker.machine.press(keys::page_down);
    picker.run_until_it_waits("*.TXT");
    EXPECT_EQ(picker.list_rows().front(), "N589.TXT");
    EXPECT_EQ(picker.list_rows().back(), "N599.TXT");
}

struct ChoiceCase {
    std::string_view pattern;
    std::string file;  // host path below the root
    std::string full_name;
};

TEST(FilePicker, the_chosen_name_replaces_the_patterns_last_component) {
    const ChoiceCase cases[] = {
        {"C:\\DOCS\\*.TXT", "DOCS/A.TXT", "C:\\DOCS\\A.TXT"},
        {"*.TXT", "A.TXT", "A.TXT"},
        {"C:*.*", "A.TXT", "C:A.TXT"},
        {"\\DOCS\\A*.*", "DOCS/A.TXT", "\\DOCS\\A.TXT"},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.pattern);
        Picker picker;
        write_host_file(picker.drive.path() / c.file, "a");
        picker.machine.press(keys::enter);
        EXPECT_EQ(picker.run(c.pattern), PickerResult::chosen);
        EXPECT_EQ(text_of(picker.name), c.full_name);
        // The length recorded for the active document has to match the new name, not the pattern
        // that was typed.
        EXPECT_EQ(picker.editor.state.active.name_length, c.full_name.size());
    }
}

TEST(FilePicker, enter_chooses_the_highlighted_name) {
    Picker picker;
    picker.make_numbered_files(15);
    picker.machine.press({keys::down, keys::down, keys::enter});
    EXPECT_EQ(picker.run("*.TXT"), PickerResult::chosen);
    EXPECT_EQ(text_of(picker.name), "F02.TXT");
}

struct ReplaceCase {
    std::string_view pattern;
    std::string_view chosen;
    std::string full_name;
};

TEST(FilePicker, a_pattern_is_cut_after_its_last_separator_or_its_drive) {
    // Calls the replacement directly, so no file has to exist. Either slash counts as a separator,
    // and the cut comes after the last one of either kind; without one, a drive letter and its
    // colon are kept, and otherwise the whole pattern goes.
    const ReplaceCase cases[] = {
        {"C:\\DOCS\\*.TXT", "A.TXT", "C:\\DOCS\\A.TXT"},
        {"B:*.*", "A.TXT", "B:A.TXT"},
        {"*.TXT", "A.TXT", "A.TXT"},
        {"b:\\*.*", "A.TXT", "b:\\A.TXT"},
        {"1:*.*", "A.TXT", "A.TXT"},  // not a drive letter
        {"LONGPATTERN*.TXT", "A.TXT", "A.TXT"},
        {"sub/*.txt", "B.TXT", "sub/B.TXT"},
        {"c:/sub/*.txt", "B.TXT", "c:/sub/B.TXT"},
        {"C:\\DOCS/SUB\\*.*", "B.TXT", "C:\\DOCS/SUB\\B.TXT"},
        {"C:/DOCS\\*.*", "B.TXT", "C:/DOCS\\B.TXT"},
    };
    for (const ReplaceCase& c : cases) {
        SCOPED_TRACE(c.pattern);
        DialogName name = dialog_name(c.pattern);
        ASSERT_TRUE(replace_last_component(name, platform::as_bytes(c.chosen)));
        EXPECT_EQ(text_of(name), c.full_name);
        // Nothing of a longer pattern is left behind the name.
        EXPECT_TRUE(std::all_of(name.begin() + static_cast<std::ptrdiff_t>(c.full_name.size()), name.end(),
                                [](std::uint8_t byte) { return byte == 0; }));
    }
}

TEST(FilePicker, a_full_name_longer_than_the_buffer_is_refused_and_leaves_it_as_it_was) {
    const std::string pattern = "C:\\" + std::string(42, 'D') + "\\*.*";  // the name starts at byte 46
    DialogName name = dialog_name(pattern);
    const DialogName before = name;
    const std::string_view fits = "A.TX";
    const std::string_view too_long = "A.TXT";
    // 46 + 5 makes 51 bytes and is refused, while 46 + 4 makes 50 and is accepted below. The
    // refusal comes first so that the second call also shows the pattern is still usable.
    EXPECT_FALSE(replace_last_component(name, platform::as_bytes(too_long)));
    EXPECT_EQ(name, before);
    EXPECT_TRUE(replace_last_component(name, platform::as_bytes(fits)));
    EXPECT_EQ(text_of(name), pattern.substr(0, 46) + "A.TX");
}

TEST(FilePicker, a_chosen_name_too_long_for_the_buffer_beeps_and_the_picker_stays_open) {
    Picker picker;
    const std::string directory = "AAAAAAAA/BBBBBBBB/CCCCCCCC/DDDDDDDD";
    const std::string dos_directory = "C:\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD";  // 38 characters
    write_host_file(picker.drive.path() / directory / "A.TXT", "a");
    write_host_file(picker.drive.path() / directory / "LONGNAME.TXT", "l");
    // LONGNAME.TXT would end at byte 51; A.TXT fits.
    picker.machine.press({keys::down, keys::enter, keys::up, keys::enter});
    EXPECT_EQ(picker.run(dos_directory + "\\*.*"), PickerResult::chosen);
    // All four keys were read, so the first Enter did not close the picker.
    EXPECT_EQ(picker.machine.keys_left(), 0u);
    EXPECT_EQ(text_of(picker.name), dos_directory + "\\A.TXT");
    ASSERT_EQ(picker.machine.tones().size(), 1u);
    EXPECT_EQ(picker.machine.tones()[0].divisor, 880);
    EXPECT_EQ(picker.machine.tones()[0].ticks, 2);
}

TEST(FilePicker, esc_leaves_the_name_and_restores_the_cursor_shape_and_the_screen_colour) {
    Picker picker;
    picker.editor.state.config.screen_colour = 0x1E;
    // Differs from the 7,7 shape used while the list is up, so the check after Esc would notice a
    // shape that was not put back.
    picker.machine.video().set_cursor_shape({6, 7});
    write_host_file(picker.drive.path() / "A.TXT", "a");
    picker.machine.press(keys::escape);
    EXPECT_EQ(picker.run("*.*"), PickerResult::escaped);
    EXPECT_EQ(text_of(picker.name), "*.*");
    EXPECT_EQ(picker.machine.video().cursor_shape(), (platform::CursorShape{6, 7}));
    // The box's place is left blank in the screen colour.
    EXPECT_TRUE(shows(picker.machine, ScreenPicture{
        6, 32,
        {
            "                ",
            "                ",
            "                ",
            "                ",
            "                ",
            "                ",
            "                ",
            "                ",
            "                ",
            "                ",
            "                ",
            "                ",
            "                ",
        },
        {
            "YYYYYYYYYYYYYYYY",
            "YYYYYYYYYYYYYYYY",
            "YYYYYYYYYYYYYYYY",
            "YYYYYYYYYYYYYYYY",
            "YYYYYYYYYYYYYYYY",
            "YYYYYYYYYYYYYYYY",
            "YYYYYYYYYYYYYYYY",
            "YYYYYYYYYYYYYYYY",
            "YYYYYYYYYYYYYYYY",
            "YYYYYYYYYYYYYYYY",
            "YYYYYYYYYYYYYYYY",
            "YYYYYYYYYYYYYYYY",
            "YYYYYYYYYYYYYYYY",
        },
        {{'Y', 0x1E}}}));
}

TEST(FilePicker, nothing_to_list_shows_no_files_with_a_beep_and_a_pause) {
    struct EmptyCase {
        std::string_view behaviour;
        std::string_view pattern;
    };
    const EmptyCase cases[] = {
        {"no file matches", "*.XYZ"},
        {"every match is too large", "*.BIG"},
        {"no such directory", "C:\\NOWHERE\\*.*"},
    };
    for (const EmptyCase& c : cases) {
        SCOPED_TRACE(c.behaviour);
        Picker picker;
        // Exactly at the limit, so *.BIG does match a file and still has nothing to list.
        write_host_file_of_size(picker.drive.path() / "HUGE.BIG", 64000);
        write_host_file(picker.drive.path() / "A.TXT", "a");
        picker.machine.video().set_cursor_shape({7, 1});
        picker.machine.press(keys::enter);  // not taken: the picker reads no key
        EXPECT_EQ(picker.run(c.pattern), PickerResult::empty);
        EXPECT_EQ(picker.machine.keys_left(), 1u);
        test_support::expect_refusal_with_pause(picker.machine, 50);
        EXPECT_EQ(picker.machine.video().cursor_shape(), (platform::CursorShape{7, 1}));
        EXPECT_EQ(text_of(picker.name), c.pattern);
    }
}

}  // namespace
}  // namespace wup
