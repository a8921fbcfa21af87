/*
 * Checks how terminfo key capabilities become the byte sequences a KeyDecoder recognises. Most
 * tests start from a small map of capability names to bytes, turn it into KeySequence values
 * through a lookup callback, then either search the result directly or feed bytes to a decoder
 * built from it. The last test takes its sequences from installed terminfo entries instead, so its
 * coverage depends on the host.
 */
#include "platform/terminal/terminfo_keys.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/keyboard_layout.h"
#include "platform/terminal/terminal_description.h"
#include "term_variable.h"

namespace wup::platform {
namespace {

using Entry = std::map<std::string, std::string>;

// The map plays the part of the terminal's entry: a name it lacks yields nullopt, so each test
// lists only the capabilities it is about.
std::vector<KeySequence> sequences_of(const Entry& entry) {
    return key_sequences_from([&entry](const std::string& name) -> std::optional<std::string> {
        const auto it = entry.find(name);
        if (it == entry.end()) return std::nullopt;
        return it->second;
    });
}

// Returns the key of the first sequence with exactly these bytes, or 0 when there is none, so an
// expected 0 below means that no sequence was made.
Keystroke key_of(const std::vector<KeySequence>& sequences, const std::string& bytes) {
    for (const KeySequence& s : sequences) {
        if (s.bytes == bytes) return s.key;
    }
    return 0;
}

TEST(TerminfoKeys, plain_keys_and_extended_names_give_their_keystrokes) {
    const auto sequences = sequences_of({
        {"kcuu1", "\x1bOA"}, {"khome", "\x1bOH"}, {"kdch1", "\x1b[3~"}, {"kbs", "\x08"},
        {"kcbt", "\x1b[Z"}, {"kf1", "\x1bOP"}, {"kf12", "\x1b[24~"},
        {"kLFT", "\x1b[1;2D"}, {"kUP", "\x1b[1;2A"}, {"kUP5", "\x1b[1;5A"}, {"kHOM5", "\x1b[1;5H"},
        {"kNXT5", "\x1b[6;5~"}, {"kHOM3", "\x1b[1;3H"}, {"kDC3", "\x1b[3;3~"}, {"kRIT3", "\x1b[1;3C"},
    });
    // Shifted arrows are expected as the plain keys: kLFT gives keys::left and kUP the same
    // keystroke as kcuu1.
    const std::vector<std::pair<std::string, Keystroke>> expected = {
        {"\x1bOA", keys::up}, {"\x1bOH", keys::home}, {"\x1b[3~", keys::del}, {"\x08", keys::backspace},
        {"\x1b[Z", keys::shift_tab}, {"\x1bOP", keys::f(1)}, {"\x1b[24~", keys::f12},
        {"\x1b[1;2D", keys::left}, {"\x1b[1;2A", keys::up}, {"\x1b[1;5A", 0x8D00},
        {"\x1b[1;5H", keys::ctrl_home}, {"\x1b[6;5~", keys::ctrl_page_down}, {"\x1b[1;3H", 0x9700},
        {"\x1b[3;3~", 0xA300}, {"\x1b[1;3C", 0x9D00},
    };
    // The loop below looks up only the expected bytes; comparing the sizes also catches a surplus
    // sequence.
    EXPECT_EQ(sequences.size(), expected.size());
    // The message drops the first byte, which is ESC in all but the backspace case, to keep it
    // printable.
    for (const auto& [bytes, key] : expected) EXPECT_EQ(key_of(sequences, bytes), key) << bytes.substr(1);
}

TEST(TerminfoKeys, xterm_numbers_modified_function_keys_in_groups_of_twelve) {
    // For example, kf49 is 4 * 12 + 1, the first key of the fifth group: Alt+F1. The fourth group,
    // from kf37, gives the same keystrokes as the Ctrl group from kf25.
    const auto sequences = sequences_of({
        {"kf13", "\x1b[1;2P"}, {"kf24", "\x1b[24;2~"}, {"kf25", "\x1b[1;5P"}, {"kf36", "\x1b[24;5~"},
        {"kf37", "\x1b[1;6P"}, {"kf49", "\x1b[1;3P"}, {"kf60", "\x1b[24;3~"},
    });
    EXPECT_EQ(key_of(sequences, "\x1b[1;2P"), keys::shift_f(1));
    EXPECT_EQ(key_of(sequences, "\x1b[24;2~"), 0x8800);
    EXPECT_EQ(key_of(sequences, "\x1b[1;5P"), keys::ctrl_f(1));
    EXPECT_EQ(key_of(sequences, "\x1b[24;5~"), 0x8A00);
    EXPECT_EQ(key_of(sequences, "\x1b[1;6P"), keys::ctrl_f(1));
    EXPECT_EQ(key_of(sequences, "\x1b[1;3P"), keys::alt_f(1));
    EXPECT_EQ(key_of(sequences, "\x1b[24;3~"), 0x8C00);
}

TEST(TerminfoKeys, vt220_numbering_leaves_the_higher_function_keys_to_the_builtin_table) {
    // rxvt: kf13 is Shift+F3 and kf23 Ctrl+F1, not Shift+F1 and Shift+F11.
    const auto sequences = sequences_of({
        {"kf1", "\x1b[11~"}, {"kf11", "\x1b[23~"}, {"kf13", "\x1b[25~"}, {"kf23", "\x1b[11^"},
    });
    EXPECT_EQ(key_of(sequences, "\x1b[11~"), keys::f(1));
    EXPECT_EQ(key_of(sequences, "\x1b[23~"), keys::f11);
    EXPECT_EQ(key_of(sequences, "\x1b[25~"), 0);
    EXPECT_EQ(key_of(sequences, "\x1b[11^"), 0);
    std::vector<Keystroke> out;
    // The decoder still knows both byte strings without a sequence from the entry.
    KeyDecoder(sequences).feed("\x1b[25~\x1b[11^", out);
    EXPECT_EQ(out, (std::vector<Keystroke>{keys::shift_f(3), keys::ctrl_f(1)}));
}

TEST(TerminfoKeys, backspace_wins_when_an_entry_gives_delete_the_same_byte) {
    const auto sequences = sequences_of({{"kdch1", "\x7f"}, {"kbs", "\x7f"}});
    std::vector<Keystroke> out;
    KeyDecoder(sequences).feed("\x7f", out);
    EXPECT_EQ(out, std::vector<Keystroke>{keys::backspace});
}

struct LoadedTerminal {
    std::string name;
    std::vector<std::pair<std::string, std::vector<Keystroke>>> input;
};

// The real path: the entry of TERM, loaded by setupterm alone (no newterm) and read by tigetstr.
TEST(TerminfoKeys, entry_loaded_by_setupterm_drives_the_decoder) {
    const std::vector<LoadedTerminal> terminals = {
        {"xterm-256color",
         {{"\x1bOP", {keys::f(1)}}, {"\x1b[1;5P", {keys::ctrl_f(1)}}, {"\x7f", {keys::backspace}},
          {"\x1b[1;5H", {keys::ctrl_home}}}},
        {"linux", {{"\x1b[[A", {keys::f(1)}}, {"\x1b\t", {keys::shift_tab}}, {"\x1b[25~", {keys::shift_f(3)}}}},
        {"rxvt", {{"\x1b[11^", {keys::ctrl_f(1)}}, {"\x1b[7~", {keys::home}}, {"\x1b[23$", {0x8700}}}},
    };
    int loaded_any = 0;
    for (const LoadedTerminal& terminal : terminals) {
        SCOPED_TRACE(terminal.name);
        // This has to come before the TerminfoEntry, which loads whatever terminal TERM names at
        // that moment.
        const TermVariable term(terminal.name.c_str());
        const TerminfoEntry entry;
        // An empty cup is taken to mean that the entry could not be loaded, and the terminal is
        // passed over.
        if (entry.description().capabilities.cup.empty()) continue;
        ++loaded_any;
        const KeyDecoder decoder(entry.description().keys);
        for (const auto& [bytes, expected] : terminal.input) {
            // Each input gets a fresh copy, so bytes left pending by one cannot affect the next.
            KeyDecoder copy = decoder;
            std::vector<Keystroke> out;
            copy.feed(bytes, out);
            EXPECT_EQ(out, expected) << bytes.substr(1);
        }
    }
    // One loaded entry is enough for the test to count; it is skipped only when all three are
    // absent.
    if (loaded_any == 0) GTEST_SKIP() << "no terminfo entries installed";
}

}  // namespace
}  // namespace wup::platform
