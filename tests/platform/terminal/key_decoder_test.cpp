#include "platform/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/keyboard_layout.h"

namespace wup::platform {
namespace {

using Keys = std::vector<Keystroke>;

struct Case {
    std::string bytes;
    Keys keys;
};

std::string printable(const std::string& bytes) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : bytes) {
        const auto byte = static_cast<std::uint8_t>(c);
        if (byte == 0x1B) {
            out += "\\e";
        } else if (byte >= 0x20 && byte < 0x7F) {
            out += c;
        } else {
            out += "\\x";
            out += hex[byte >> 4];
            out += hex[byte & 15];
        }
    }
    return out;
}

Keys decode_at_once(KeyDecoder decoder, const std::string& bytes, bool expire) {
    Keys out;
    decoder.feed(bytes, out);
    if (expire) decoder.expire(out);
    return out;
}

Keys decode_byte_by_byte(KeyDecoder decoder, const std::string& bytes, bool expire) {
    Keys out;
    for (const char c : bytes) decoder.feed(std::string_view(&c, 1), out);
    if (expire) decoder.expire(out);
    return out;
}

Keys decode_in_two_reads(KeyDecoder decoder, const std::string& bytes, std::size_t split, bool expire) {
    Keys out;
    decoder.feed(std::string_view(bytes).substr(0, split), out);
    decoder.feed(std::string_view(bytes).substr(split), out);
    if (expire) decoder.expire(out);
    return out;
}

// Each case is fed all at once, a byte at a time and in two reads split at every byte: each
// must give the same keys. Without `expire` the keys must come without waiting for the Esc
// timeout.
void expect_keys(const std::vector<Case>& cases, const KeyDecoder& decoder = KeyDecoder{}, bool expire = false) {
    for (const Case& c : cases) {
        SCOPED_TRACE(printable(c.bytes));
        EXPECT_EQ(decode_at_once(decoder, c.bytes, expire), c.keys) << "all at once";
        EXPECT_EQ(decode_byte_by_byte(decoder, c.bytes, expire), c.keys) << "byte by byte";
        for (std::size_t split = 1; split < c.bytes.size(); ++split) {
            EXPECT_EQ(decode_in_two_reads(decoder, c.bytes, split, expire), c.keys) << "split after " << split;
        }
        if (!expire) {
            KeyDecoder fresh = decoder;
            Keys out;
            fresh.feed(c.bytes, out);
            EXPECT_FALSE(fresh.pending()) << "waits for more bytes";
        }
    }
}

constexpr Keystroke ctrl_up = 0x8D00;
constexpr Keystroke ctrl_down = 0x9100;
constexpr Keystroke x_key = 0x2D78;

TEST(KeyDecoder, xterm_sequences_give_bios_keystrokes) {
    expect_keys({
        {"\x1b[A", {keys::up}},            {"\x1bOA", {keys::up}},
        {"\x1b[B", {keys::down}},          {"\x1bOD", {keys::left}},
        {"\x1b[C", {keys::right}},         {"\x1b[H", {keys::home}},
        {"\x1bOF", {keys::end}},           {"\x1b[2~", {keys::insert}},
        {"\x1b[3~", {keys::del}},          {"\x1b[5~", {keys::page_up}},
        {"\x1b[6~", {keys::page_down}},    {"\x1bOP", {keys::f(1)}},
        {"\x1bOS", {keys::f(4)}},          {"\x1b[15~", {keys::f(5)}},
        {"\x1b[21~", {keys::f(10)}},       {"\x1b[23~", {keys::f11}},
        {"\x1b[24~", {keys::f12}},         {"\x1b[Z", {keys::shift_tab}},
        {"\x1b[1;2P", {keys::shift_f(1)}}, {"\x1b[1;5P", {keys::ctrl_f(1)}},
        {"\x1bO5P", {keys::ctrl_f(1)}},    {"\x1b[1;3P", {keys::alt_f(1)}},
        {"\x1b[21;2~", {keys::shift_f(10)}}, {"\x1b[15;5~", {keys::ctrl_f(5)}},
        {"\x1b[24;2~", {0x8800}},          {"\x1b[23;5~", {0x8900}},
        {"\x1b[24;3~", {0x8C00}},          {"\x1b[1;5H", {keys::ctrl_home}},
        {"\x1b[1;5F", {keys::ctrl_end}},   {"\x1b[1;5D", {keys::ctrl_left}},
        {"\x1b[1;5C", {keys::ctrl_right}}, {"\x1b[1;5A", {ctrl_up}},
        {"\x1b[1;5B", {ctrl_down}},        {"\x1b[5;5~", {keys::ctrl_page_up}},
        {"\x1b[6;5~", {keys::ctrl_page_down}}, {"\x1b[2;5~", {0x9200}},
        {"\x1b[3;5~", {0x9300}},           {"\x1b[1;3A", {0x9800}},
        {"\x1b[1;3B", {0xA000}},           {"\x1b[1;3D", {0x9B00}},
        {"\x1b[1;3C", {0x9D00}},           {"\x1b[1;3H", {0x9700}},
        {"\x1b[1;3F", {0x9F00}},           {"\x1b[5;3~", {0x9900}},
        {"\x1b[6;3~", {0xA100}},           {"\x1b[2;3~", {0xA200}},
        {"\x1b[3;3~", {0xA300}},
        // Shift leaves the cursor keys alone; Alt wins over Ctrl, Ctrl over Shift; Meta is Alt.
        {"\x1b[1;2A", {keys::up}},         {"\x1b[1;2H", {keys::home}},
        {"\x1b[6;2~", {keys::page_down}},  {"\x1b[1;6A", {ctrl_up}},
        {"\x1b[1;7A", {0x9800}},           {"\x1b[1;9A", {0x9800}},
        // The application keypad.
        {"\x1bOM", {0xE00D}},              {"\x1bOk", {0x4E2B}},
        {"\x1bOp", {0x5230}},              {"\x1bOy", {0x4939}},
    });
}

TEST(KeyDecoder, screen_and_tmux_sequences_give_bios_keystrokes) {
    expect_keys({
        {"\x1b[1~", {keys::home}},
        {"\x1b[4~", {keys::end}},
        {"\x1bOP", {keys::f(1)}},
        {"\x1bOQ", {keys::f(2)}},
        {"\x1bOR", {keys::f(3)}},
        {"\x1bOS", {keys::f(4)}},
        {"\x1bOB", {keys::down}},
        {"\x1b[1;5H", {keys::ctrl_home}},
    });
}

TEST(KeyDecoder, linux_console_sequences_give_bios_keystrokes) {
    expect_keys({
        {"\x1b[[A", {keys::f(1)}},
        {"\x1b[[B", {keys::f(2)}},
        {"\x1b[[E", {keys::f(5)}},
        {"\x1b[17~", {keys::f(6)}},
        {"\x1b[1~", {keys::home}},
        {"\x1b[4~", {keys::end}},
        // Shift+F3 to Shift+F10 arrive as the VT220's F13 to F20.
        {"\x1b[25~", {keys::shift_f(3)}},
        {"\x1b[34~", {keys::shift_f(10)}},
    });
}

TEST(KeyDecoder, rxvt_sequences_give_bios_keystrokes) {
    expect_keys({
        {"\x1b[7~", {keys::home}},
        {"\x1b[8~", {keys::end}},
        {"\x1b[7^", {keys::ctrl_home}},
        {"\x1b[8^", {keys::ctrl_end}},
        {"\x1b[5^", {keys::ctrl_page_up}},
        {"\x1b[3^", {0x9300}},
        {"\x1b[11^", {keys::ctrl_f(1)}},
        {"\x1b[21^", {keys::ctrl_f(10)}},
        {"\x1b[23$", {0x8700}},
        {"\x1b[23@", {0x8900}},
        {"\x1b[7$", {keys::home}},
        {"\x1bOa", {ctrl_up}},
        {"\x1bOb", {ctrl_down}},
        {"\x1bOc", {keys::ctrl_right}},
        {"\x1bOd", {keys::ctrl_left}},
        {"\x1b[a", {keys::up}},
        {"\x1b[b", {keys::down}},
        {"\x1b[c", {keys::right}},
        {"\x1b[d", {keys::left}},
    });
}

TEST(KeyDecoder, vt220_function_keys_give_f1_to_f12) {
    std::vector<Case> cases;
    const int numbers[] = {11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 23, 24};
    const Keystroke expected[] = {keys::f(1), keys::f(2), keys::f(3), keys::f(4), keys::f(5), keys::f(6),
                                  keys::f(7), keys::f(8), keys::f(9), keys::f(10), keys::f11, keys::f12};
    for (int i = 0; i < 12; ++i) cases.push_back({"\x1b[" + std::to_string(numbers[i]) + "~", {expected[i]}});
    expect_keys(cases);
}

TEST(KeyDecoder, every_builtin_sequence_is_one_key_and_no_other_sequence_begins_with_it) {
    std::map<std::string, Keystroke> seen;
    for (const KeySequence& entry : KeyDecoder::builtin_sequences()) {
        SCOPED_TRACE(printable(entry.bytes));
        EXPECT_NE(entry.key, 0);
        const auto [it, inserted] = seen.emplace(entry.bytes, entry.key);
        EXPECT_TRUE(inserted || it->second == entry.key) << "two keys for the same bytes";
    }
    std::vector<Case> cases;
    for (const auto& [bytes, key] : seen) cases.push_back({bytes, {key}});
    expect_keys(cases);
}

TEST(KeyDecoder, single_bytes_give_us_keyboard_keystrokes) {
    expect_keys({
        {"x", {0x2D78}},  {"X", {0x2D58}},   {"a", {0x1E61}},   {"1", {0x0231}},
        {"!", {0x0221}},  {" ", {0x3920}},   {"~", {0x297E}},   {"\r", {keys::enter}},
        {"\n", {0x240A}}, {"\t", {keys::tab}}, {"\x7f", {keys::backspace}},
        {"\x08", {0x2308}},  // Ctrl+H, as long as the terminal does not call it Backspace
        {"\x01", {0x1E01}}, {"\x1a", {0x2C1A}}, {std::string(1, '\0'), {0x0300}},
        {"\x1c", {0x2B1C}}, {"\x1d", {0x1B1D}}, {"\x1e", {0x071E}}, {"\x1f", {0x0C1F}},
        {"ab\rc", {0x1E61, 0x3062, keys::enter, 0x2E63}},
    });
}

TEST(KeyDecoder, escape_before_a_key_gives_its_alt_code) {
    expect_keys({
        {"\x1bx", {0x2D00}},    {"\x1br", {0x1300}},
        {"\x1b" "1", {0x7800}}, {"\x1b" "0", {0x8100}}, {"\x1b=", {0x8300}},
        {"\x1b\x7f", {0x0E00}}, {"\x1b\r", {0x1C00}},   {"\x1b\x01", {0x1E00}},
        {"\x1b\x1b[A", {0x9800}}, {"\x1b\x1b[B", {0xA000}}, {"\x1b\x1bOD", {0x9B00}},
        {"\x1b\x1b[C", {0x9D00}}, {"\x1b\x1b[1~", {0x9700}}, {"\x1b\x1b[4~", {0x9F00}},
        {"\x1b\x1b[5~", {0x9900}}, {"\x1b\x1b[6~", {0xA100}}, {"\x1b\x1b[2~", {0xA200}},
        {"\x1b\x1b[3~", {0xA300}}, {"\x1b\x1bOP", {keys::alt_f(1)}}, {"\x1b\x1b[24~", {0x8C00}},
        {"\x1b\x1b[1;5A", {0x9800}}, {"\x1b\x1b[11^", {keys::alt_f(1)}},
        // Keys without an Alt code come as they are.
        {"\x1b\x1bOp", {0x5230}}, {std::string("\x1b\0", 2), {0x0300}}, {"\x1b\xc3\xa9", {0x0082}},
    });
}

TEST(KeyDecoder, lone_escape_waits_for_expire) {
    KeyDecoder decoder;
    Keys out;
    decoder.feed("\x1b", out);
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(decoder.pending());
    decoder.expire(out);
    EXPECT_EQ(out, Keys{keys::escape});
    EXPECT_FALSE(decoder.pending());
    decoder.feed("x", out);
    EXPECT_EQ(out, (Keys{keys::escape, x_key}));
}

TEST(KeyDecoder, expire_settles_what_is_pending) {
    expect_keys(
        {
            {"\x1b", {keys::escape}},
            {"\x1b\x1b", {keys::escape, keys::escape}},
            {"\x1b\x1b\x1b", {keys::escape, keys::escape, keys::escape}},
            // Alt+[, Alt+O and the Alt keys that introduce a string look like the start of a
            // sequence until the time is up.
            {"\x1b[", {0x1A00}},
            {"\x1bO", {0x1800}},
            {"\x1bP", {0x1900}},
            {"\x1bX", {0x2D00}},
            {"\x1b]", {0x1B00}},
            {"\x1b^", {KeyDecoder::alt_keystroke_for_byte('^')}},
            {"\x1b_", {KeyDecoder::alt_keystroke_for_byte('_')}},
            {"\x1b\x1b[", {keys::escape, 0x1A00}},
            // A sequence cut short is dropped.
            {"\x1b[1;", {}},
            {"\x1b\x1b[1;5", {}},
            {"\x1bPq", {0x1900, 0x1071}},  // no reply begins so: Alt+P, then q
            // A string that never ended was typed, even one that begins as a reply does.
            {"\x1b]0;tit", {0x1B00, 0x0B30, 0x273B, 0x1474, 0x1769, 0x1474}},
            {"\x1b[M!", {}},
            {"\xc3", {}},
            {"\xf0\x9f\x98", {}},
        },
        KeyDecoder{}, true);
}

TEST(KeyDecoder, escape_escape_gives_esc_then_goes_on) {
    expect_keys({
        {"\x1b\x1bx", {keys::escape, 0x2D00}},
        {"\x1b\x1b\x1bx", {keys::escape, keys::escape, 0x2D00}},
        {"\x1b\x1b]0;title\x07x", {keys::escape, x_key}},
        {"\x1b\x1b\xc3\xa9", {keys::escape, 0x0082}},
    });
}

TEST(KeyDecoder, unknown_sequences_are_dropped_whole) {
    const std::vector<std::string> sequences = {
        "\x1b[99~", "\x1b[?1;2c", "\x1b[>0;276;0c", "\x1b[1;2;3;4;5;6z", "\x1b[?1;2$y", "\x1b[ q",
        "\x1bOz", "\x1bO9z", "\x1b[[Z", "\x1b\x1b[99~", "\x1b[E", "\x1b[G",
        // Strings: OSC ended by BEL or ST, DCS ended by ST.
        "\x1b]11;rgb:0000/0000/0000\x07", "\x1b]0;title\x1b\\", "\x1bP1$r0m\x1b\\",
        // Mouse reports: the old form with three bytes of any value, and the SGR form.
        "\x1b[M !!", "\x1b[M\xff\xfe\x1b", "\x1b[<0;10;5M", "\x1b[<0;10;5m",
        // Focus reports.
        "\x1b[I", "\x1b[O",
    };
    std::vector<Case> cases;
    for (const std::string& s : sequences) cases.push_back({s + "x", {x_key}});
    expect_keys(cases);
}

TEST(KeyDecoder, control_strings_are_dropped_whole_up_to_their_terminator) {
    const std::vector<std::string> introducers = {"\x1bP", "\x1bX", "\x1b]", "\x1b^", "\x1b_"};
    // Bodies with what would be keys anywhere else: letters, digits, controls, DEL, UTF-8, a
    // CSI introducer and the bytes of a single-byte CSI and ST (in UTF-8, continuation bytes).
    const std::vector<std::string> bodies = {
        "",
        "Gi=31,s=1,v=1,a=q;AAAA",
        "1$r0;1m",
        "52;c;aGVsbG8=",
        "ab\r\n\t\x01\x08\x7f" "cd",
        "2;\xc4\x9c\xc3\xa9",
        "[A[1;5A",
        std::string(300, 'y'),
    };
    const std::vector<std::string> terminators = {"\x1b\\", "\x07"};
    std::vector<Case> cases;
    for (const std::string& introducer : introducers) {
        for (const std::string& body : bodies) {
            for (const std::string& terminator : terminators) {
                cases.push_back({introducer + body + terminator + "x", {x_key}});
            }
        }
    }
    // After Alt's ESC a string is no Alt key: that ESC is Esc.
    cases.push_back({"\x1b\x1b_abc\x1b\\x", {keys::escape, x_key}});
    // An ESC that does not begin ST ends the string and begins the next key.
    cases.push_back({"\x1b_abc\x1b[A", {keys::up}});
    expect_keys(cases);
    expect_keys({{"\x1b^abc\x1b\x1b", {keys::escape, keys::escape}}}, KeyDecoder{}, true);
}

// No byte comes for `silence`: what has waited its time is settled.
void fall_silent(KeyDecoder& decoder, std::chrono::milliseconds silence, Keys& out) {
    if (decoder.pending() && silence >= decoder.timeout()) decoder.expire(out);
}

TEST(KeyDecoder, control_string_split_across_reads_is_dropped_whole) {
    // Each read is followed by the Esc timeout, as when the rest comes late.
    struct Split {
        std::vector<std::string> reads;
        Keys keys;
    };
    const std::vector<Split> splits = {
        {{"\x1b_G", "i=1;OK\x1b\\x"}, {x_key}},
        {{"\x1b]11;rgb:0", "/0/0", "\x07x"}, {x_key}},
        {{"\x1bP1$r0m\x1b", "\\x"}, {x_key}},
        {{"\x1bP>|xterm(3", "90)\x1b\\x"}, {x_key}},
        // With nothing after its introducer it was an Alt key after all.
        {{"\x1b_", "x"}, {KeyDecoder::alt_keystroke_for_byte('_'), x_key}},
        // Nor is a string that no terminal's reply begins so: Alt+P or Alt+X typed with Shift
        // or Caps Lock, and then more keys, which are not swallowed.
        {{"\x1bXabc", "x"}, {0x2D00, 0x1E61, 0x3062, 0x2E63, x_key}},
        {{"\x1bPab"}, {0x1900, 0x1E61, 0x3062}},
        {{"\x1b]ab"}, {0x1B00, 0x1E61, 0x3062}},
        {{"\x1b^a", "b"}, {KeyDecoder::alt_keystroke_for_byte('^'), 0x1E61, 0x3062}},
        {{"\x1b_ab\x1b"}, {KeyDecoder::alt_keystroke_for_byte('_'), 0x1E61, 0x3062, keys::escape}},
    };
    for (const Split& split : splits) {
        SCOPED_TRACE(printable(split.reads.front()));
        KeyDecoder decoder;
        Keys out;
        for (const std::string& read : split.reads) {
            decoder.feed(read, out);
            fall_silent(decoder, KeyDecoder::escape_timeout, out);
        }
        EXPECT_EQ(out, split.keys);
        EXPECT_FALSE(decoder.pending());
    }
}

TEST(KeyDecoder, a_string_that_never_ends_gives_back_the_keys_it_was) {
    // Alt+Shift+P and a digit begin what a terminal's DCS reply would; the rest never comes.
    struct Never {
        std::string bytes;
        bool utf8;
        Keys keys;
    };
    const Keystroke alt_p = 0x1900;
    const Keystroke one = 0x0231;
    const std::vector<Never> strings = {
        {"\x1bP1", true, {alt_p, one}},
        {"\x1bP1ab\r", true, {alt_p, one, 0x1E61, 0x3062, keys::enter}},
        {"\x1bP1\x1b", true, {alt_p, one, keys::escape}},
        {"\x1b]0;", true, {0x1B00, 0x0B30, 0x273B}},
        {"\x1b_Gx", true, {KeyDecoder::alt_keystroke_for_byte('_'), 0x2247, x_key}},
        {"\x90" "1", false, {alt_p, one}},
        {"\x9d" "0", false, {0x1B00, 0x0B30}},
    };
    for (const Never& never : strings) {
        SCOPED_TRACE(printable(never.bytes));
        KeyDecoder decoder({}, never.utf8);
        Keys out;
        decoder.feed(never.bytes, out);
        // The Esc time is not enough: a reply's rest may come in a later read.
        fall_silent(decoder, KeyDecoder::escape_timeout, out);
        EXPECT_TRUE(out.empty());
        fall_silent(decoder, KeyDecoder::reply_timeout, out);
        EXPECT_EQ(out, never.keys);
        EXPECT_FALSE(decoder.pending());
        // What is typed next is not swallowed.
        out.clear();
        decoder.feed("x", out);
        EXPECT_EQ(out, Keys{x_key});
    }
}

TEST(KeyDecoder, a_sequence_that_never_ends_swallows_nothing_typed_after_the_escape_time) {
    for (const std::string bytes : {"\x1b[1;", "\x1b[?1$", "\x1bO5", "\x1b[M!", "\x1b[[", "\x1b]", "\x1bP"}) {
        SCOPED_TRACE(printable(bytes));
        KeyDecoder decoder;
        Keys out;
        decoder.feed(bytes, out);
        fall_silent(decoder, KeyDecoder::escape_timeout, out);
        EXPECT_FALSE(decoder.pending());
        out.clear();
        decoder.feed("x", out);
        EXPECT_EQ(out, Keys{x_key});
    }
}

TEST(KeyDecoder, a_string_too_long_to_be_typed_is_dropped_when_it_never_ends) {
    KeyDecoder decoder;
    Keys out;
    decoder.feed("\x1bP1" + std::string(2000, 'y'), out);
    fall_silent(decoder, KeyDecoder::reply_timeout, out);
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(decoder.pending());
}

TEST(KeyDecoder, control_inside_a_sequence_is_typed_and_the_sequence_goes_on) {
    constexpr Keystroke ctrl_g = 0x2207;
    expect_keys({
        {"\x1b[1\x07;2A", {ctrl_g, keys::up}},
        {"\x1b[\r1;5A", {keys::enter, ctrl_up}},
        {"\x1b[1;5\tH", {keys::tab, keys::ctrl_home}},
        {"\x1bO\x01P", {0x1E01, keys::f(1)}},
        {"\x1b[[\x08" "A", {0x2308, keys::f(1)}},
        {"\x1b[23\n$", {0x240A, 0x8700}},
        {"\x1b[ \x07q", {ctrl_g}},
        {"\x1b\x1b[\x07" "A", {ctrl_g, 0x9800}},
        {"\x1b[<0;10\r;5Mx", {keys::enter, x_key}},
        // NUL is the key Ctrl+2 here as anywhere.
        {std::string("\x1b[2\0~", 5), {0x0300, keys::insert}},
    });
}

TEST(KeyDecoder, cancel_and_substitute_abandon_a_sequence_without_a_key) {
    constexpr Keystroke capital_a = 0x1E41;
    expect_keys({
        {"\x1b[1;5\x18" "A", {capital_a}},
        {"\x1bO\x1aP", {0x1950}},
        {"\x1b[[\x18" "A", {capital_a}},
        {"\x1b]0;title\x18x", {x_key}},
        {"\x1bPq\x1a" "x", {x_key}},
        {"\x1b_abc\x1b\x18x", {x_key}},
        // Outside a sequence they are Ctrl+X and Ctrl+Z.
        {"\x18\x1a", {0x2D18, 0x2C1A}},
    });
}

TEST(KeyDecoder, byte_that_cannot_belong_to_a_sequence_ends_it_and_counts_as_a_key) {
    expect_keys({
        {"\x1bO\x7f", {keys::backspace}},
        {"\x1b[1;5\x1bx", {0x2D00}},
        {"\x1b]0;ti\x1by", {0x1500}},
        {"\x1b[1\xc3\xa9", {0x0082}},
    });
}

TEST(KeyDecoder, utf8_characters_give_their_code_page_437_bytes) {
    expect_keys({
        {"\xc3\xa9", {0x0082}},      // é
        {"\xc3\xbc", {0x0081}},      // ü
        {"\xe2\x96\x88", {0x00DB}},  // full block
        {"\xe2\x96\x91", {0x00B0}},  // light shade
        {"\xce\xb1", {0x00E0}},      // alpha
        {"\xe2\x98\xba", {0x0001}},  // smiling face
        {"\xc2\xa0", {0x00FF}},      // no-break space
        {"a\xc3\xa9" "b", {0x1E61, 0x0082, 0x3062}},
        // Characters that code page 437 lacks give the key the editor refuses.
        {"\xe2\x82\xac" "x", {keys::foreign_character, x_key}},      // euro sign
        {"\xed\x95\x9c" "x", {keys::foreign_character, x_key}},      // Korean han
        {"\xf0\x9f\x98\x80" "x", {keys::foreign_character, x_key}},  // emoji
        {"\x1b[200~\xe2\x82\xac\x1b[201~x", {keys::foreign_character, x_key}},  // pasted
    });
}

TEST(KeyDecoder, invalid_utf8_is_dropped) {
    const std::vector<std::string> invalid = {
        "\x80", "\xbf", "\xc3", "\xc0\xaf", "\xc1\xbf", "\xe0\x80\xaf", "\xed\xa0\x80",
        "\xf4\x90\x80\x80", "\xf5\x80\x80\x80", "\xff", "\xe2\x96", "\xf0\x9f\x98",
    };
    std::vector<Case> cases;
    for (const std::string& s : invalid) cases.push_back({s + "x", {x_key}});
    expect_keys(cases);
}

TEST(KeyDecoder, latin1_terminal_gives_bytes_as_iso_8859_1_characters) {
    expect_keys(
        {
            {"\xe9", {0x0082}},
            {"\xfc", {0x0081}},
            {"\xa0", {0x00FF}},
            {"\xc4\xe9", {0x008E, 0x0082}},  // two characters, though UTF-8 would reject them
            {"\xa4x", {keys::foreign_character, x_key}},  // the currency sign, which code page 437 lacks
            {"\x80x", {x_key}},
            // Eight-bit CSI and SS3, and strings: DCS, SOS, OSC, PM and APC, ended by the
            // eight-bit ST as well.
            {"\x9b" "A", {keys::up}},
            {"\x8fP", {keys::f(1)}},
            {"\x9d" "0;t\x07x", {x_key}},
            {"\x90q\x9cx", {x_key}},
            {"\x98s\xe9\x1b\\x", {x_key}},
            {"\x9d" "0;\xe9\x9cx", {x_key}},
            {"\x9ep\x07x", {x_key}},
            {"\x9fG;k\x9cx", {x_key}},
            {"\x9f" "abc\x1b[A", {keys::up}},
            {"\x9b" "1\x07;5A", {0x2207, ctrl_up}},
        },
        KeyDecoder({}, false));
}

// A bracketed paste is text: its characters type themselves, line ends are Enter, and no
// control byte in it can act as a key.
TEST(KeyDecoder, a_bracketed_paste_types_its_text_and_nothing_in_it_is_a_command) {
    const std::string start = "\x1b[200~", end = "\x1b[201~";
    constexpr Keystroke a = 0x1E61, b = 0x3062;
    expect_keys({
        {start + "ab" + end, {a, b}},
        // CR, LF and CR LF are one Enter each; LF CR is two.
        {start + "a\rb\nb\r\na\n\rb" + end,
         {a, keys::enter, b, keys::enter, b, keys::enter, a, keys::enter, keys::enter, b}},
        // A pasted tab is the tab character, which goes into the text; a typed one stays
        // the Tab key.
        {start + "a\tb" + end, {a, keys::tab_byte, b}},
        {start + "\t" + end + "\t", {keys::tab_byte, keys::tab}},
        {start + "\t\x1b[201\t" + end, {keys::tab_byte, 0x1A5B, 0x0332, 0x0B30, 0x0231, keys::tab_byte}},
        // ESC x would be Alt+X, ESC [ A Up, Ctrl+C a key of its own: in a paste none is.
        {start + "a\x1bx\x1b[A\x03\x7f\x08" "b" + end, {a, x_key, 0x1A5B, 0x1E41, b}},
        // What only begins like the end is text (its ESC dropped), and a second ESC may
        // begin the real end.
        {start + "[20\x1b[20x" + end, {0x1A5B, 0x0332, 0x0B30, 0x1A5B, 0x0332, 0x0B30, x_key}},
        {start + "a\x1b\x1b[201~b", {a, b}},
        {start + "\xc3\xa9\xe2\x96" + end + "x", {0x0082, x_key}},
        // After the paste, keys are keys again.
        {start + "a" + end + "\x1bx\x1b[A", {a, 0x2D00, keys::up}},
        {start + end, {}},
        // Plain text runs up to whatever is not plain: a character beyond ASCII, a control,
        // the end; a CR LF split between two runs is still one Enter.
        {start + "ab\r\nb\xc3\xa9" "a\r\r\n\n" + end + "b",
         {a, b, keys::enter, b, 0x0082, a, keys::enter, keys::enter, keys::enter, b}},
        {start + "a\x01\r\x01\nb\x7f\r" + end + "\r", {a, keys::enter, keys::enter, b, keys::enter, keys::enter}},
    });
    // A terminal's own key for a control byte or DEL is no key inside a paste either.
    expect_keys({{start + "a\x7f\x08" "b" + end + "\x7f", {a, b, keys::del}}},
                KeyDecoder({{"\x7f", keys::del}}));
}

// A paste whose end never comes ends when the terminal falls silent: keys do not stay text
// for good.
TEST(KeyDecoder, a_paste_without_its_end_ends_at_expire) {
    KeyDecoder decoder;
    Keys out;
    decoder.feed("\x1b[200~ab", out);
    EXPECT_TRUE(decoder.pending());
    EXPECT_EQ(decoder.timeout(), KeyDecoder::paste_timeout);
    decoder.feed("\x1b[20", out);
    decoder.expire(out);
    EXPECT_FALSE(decoder.pending());
    EXPECT_EQ(decoder.timeout(), KeyDecoder::escape_timeout);
    decoder.feed("\x1bx", out);
    EXPECT_EQ(out, (Keys{0x1E61, 0x3062, 0x1A5B, 0x0332, 0x0B30, 0x2D00}));
}

TEST(KeyDecoder, endless_and_random_input_is_survived) {
    KeyDecoder decoder;
    Keys out;
    const std::string million(1'000'000, '1');
    // A CSI without end, a string without end, and intermediates without end: each is dropped
    // whole, however long it runs, and the next key is decoded.
    decoder.feed("\x1b[" + million + "A", out);
    decoder.feed("\x1b]" + million + "\x07", out);
    decoder.feed("\x1b[" + std::string(1'000'000, ' ') + "q", out);
    decoder.feed("x", out);
    EXPECT_EQ(out, Keys{x_key});

    std::uint32_t state = 12345;
    std::string garbage(1 << 16, '\0');
    for (int round = 0; round < 64; ++round) {
        for (char& c : garbage) {
            state = state * 1664525u + 1013904223u;
            c = static_cast<char>(state >> 24);
        }
        decoder.feed(garbage, out);
    }
    decoder.expire(out);
    out.clear();
    decoder.feed("x", out);
    EXPECT_EQ(out, Keys{x_key});
}

TEST(KeyDecoder, terminal_entries_override_the_builtin_table) {
    const KeyDecoder decoder({
        {"\x1b[11~", keys::f(2)},    // instead of F1
        {"\x08", keys::backspace},   // kbs=^H
        {"\x7f", keys::del},         // kdch1=^?, as on the BSD console
        {"\x1b" "A", keys::up},      // VT52: no Alt+A
        {"\x1b\t", keys::shift_tab}, // the Linux console's kcbt
        {"\x1b[M", keys::f(1)},      // the BSD console's F1, otherwise a mouse report
        {"a", keys::up},             // printable bytes always type themselves
    });
    expect_keys(
        {
            {"\x1b[11~", {keys::f(2)}},
            {"\x08", {keys::backspace}},
            {"\x1b\x08", {0x0E00}},
            {"\x7f", {keys::del}},
            {"\x1b" "A", {keys::up}},
            {"\x1b\t", {keys::shift_tab}},
            {"\x1b[Mabc", {keys::f(1), 0x1E61, 0x3062, 0x2E63}},
            {"a", {0x1E61}},
            {"\x1b[12~", {keys::f(2)}},
        },
        decoder);
}

TEST(KeyDecoder, terminal_entry_that_a_builtin_sequence_begins_with_waits_for_expire) {
    const KeyDecoder decoder({{"\x1b[1", keys::f(3)}});
    expect_keys({{"\x1b[1", {keys::f(3)}}}, decoder, true);
    expect_keys({{"\x1b[1~", {keys::home}}}, decoder);
}

}  // namespace
}  // namespace wup::platform
