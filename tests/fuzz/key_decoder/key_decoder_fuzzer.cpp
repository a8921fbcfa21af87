// The key decoder over arbitrary byte streams, read in pieces of any size with a silence of
// the Esc timeout or a longer one between any two of them. It must never crash nor give
// keystroke 0; once the time is up it must be back at rest; and a terminal's reply that
// follows must give no key at all, however its bytes are split by silences of the Esc time.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "platform/keyboard_layout.h"
#include "platform/terminal/key_decoder.h"

namespace wup::fuzz {
namespace {

using platform::KeyDecoder;
using platform::KeySequence;
using platform::Keystroke;
using Keys = std::vector<Keystroke>;

constexpr char escape = '\x1b';
constexpr char bell = '\x07';
constexpr char cancel = '\x18';
constexpr char substitute = '\x1a';
constexpr char eight_bit_st = '\x9c';

bool introduces_string(char c) { return c == 'P' || c == 'X' || c == ']' || c == '^' || c == '_'; }

// Terminal entries of the fuzzer's choosing, except those that would make a string
// introducer a key of its own: then what follows it is meant to be text.
std::vector<KeySequence> terminal_entries(FuzzedDataProvider& input) {
    std::vector<KeySequence> entries;
    const int count = input.ConsumeIntegralInRange(0, 4);
    for (int i = 0; i < count; ++i) {
        std::string bytes = input.ConsumeRandomLengthString(8);
        if (input.ConsumeBool()) bytes.insert(bytes.begin(), escape);
        bool keys_a_string = false;
        for (std::size_t at = 0; at + 1 < bytes.size(); ++at) {
            if (bytes[at] == escape && introduces_string(bytes[at + 1])) keys_a_string = true;
        }
        const auto first = bytes.empty() ? 0 : static_cast<std::uint8_t>(bytes[0]);
        if (first >= 0x90 && first <= 0x9F) keys_a_string = true;
        if (!keys_a_string) entries.push_back({bytes, input.ConsumeIntegral<Keystroke>()});
    }
    return entries;
}

// Long enough for every time the decoder waits.
constexpr auto long_silence = std::max({KeyDecoder::escape_timeout, KeyDecoder::reply_timeout,
                                        KeyDecoder::paste_timeout});

// No byte comes for `silence`: what has waited its time is settled.
void fall_silent(KeyDecoder& decoder, std::chrono::milliseconds silence, Keys& out) {
    if (decoder.pending() && silence >= decoder.timeout()) decoder.expire(out);
}

// Feeds `bytes` in pieces of 1 to 16 bytes; after a piece that ends at or beyond
// `first_timeout`, a silence may follow: the Esc time, or a long one when `long_silences`.
void feed_in_pieces(KeyDecoder& decoder, const std::string& bytes, std::size_t first_timeout, bool long_silences,
                    FuzzedDataProvider& input, Keys& out) {
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t piece = std::min(bytes.size() - at, input.ConsumeIntegralInRange<std::size_t>(1, 16));
        decoder.feed(std::string_view(bytes).substr(at, piece), out);
        at += piece;
        if (at >= first_timeout && input.ConsumeBool()) {
            const bool long_one = long_silences && input.ConsumeBool();
            fall_silent(decoder, long_one ? long_silence : KeyDecoder::escape_timeout, out);
        }
    }
}

// A terminal's reply in a control string: a DCS, OSC or APC that begins as replies do (a
// parameter, a number, G), then any body.
std::string reply_string(FuzzedDataProvider& input, bool utf8, std::string body) {
    // The body holds nothing that ends or cancels the string.
    std::erase_if(body, [utf8](char c) {
        return c == bell || c == escape || c == cancel || c == substitute || (!utf8 && c == eight_bit_st);
    });
    static const std::string introducers[] = {"\x1bP1", "\x1b]1", "\x1b_G", "\x90>", "\x9d" "5", "\x9fG"};
    static const std::string terminators[] = {"\x07", "\x1b\\", "\x9c"};
    // Eight-bit introducers and ST only where bytes are not UTF-8.
    const std::size_t kinds = utf8 ? 3 : 6;
    const std::string& introducer = introducers[input.ConsumeIntegralInRange<std::size_t>(0, kinds - 1)];
    const std::string& terminator = terminators[input.ConsumeIntegralInRange<std::size_t>(0, utf8 ? 1 : 2)];
    return introducer + body + terminator;
}

}  // namespace
}  // namespace wup::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace wup::fuzz;
    FuzzedDataProvider input(data, size);
    const bool utf8 = input.ConsumeBool();
    // Making a decoder takes most of a millisecond here: most inputs copy one made once.
    static const KeyDecoder utf8_decoder({}, true);
    static const KeyDecoder latin1_decoder({}, false);
    const bool own_entries = input.ConsumeIntegralInRange(0, 3) == 0;
    KeyDecoder decoder = own_entries ? KeyDecoder(terminal_entries(input), utf8) : utf8 ? utf8_decoder : latin1_decoder;
    const std::string body = input.ConsumeRandomLengthString(512);
    const std::string stream =
        input.ConsumeBytesAsString(input.ConsumeIntegralInRange<std::size_t>(0, input.remaining_bytes()));

    Keys keys;
    feed_in_pieces(decoder, stream, 0, true, input, keys);
    fall_silent(decoder, long_silence, keys);
    if (std::ranges::find(keys, Keystroke{0}) != keys.end()) fail("keystroke 0 from " + printable(stream));

    // After a long silence nothing waits, not even a string that never ended.
    require(!decoder.pending(), "still waiting after the timeout: " + printable(stream));
    const Keystroke x = wup::platform::keystroke_for('x');
    Keys after;
    decoder.feed("x", after);
    require(after == Keys{x} && !decoder.pending(), "x is not x after " + printable(stream));

    // A terminal's reply gives no key, whether its pieces come at once or an Esc time apart.
    // The silences begin only once its body has: its introducer alone is an Alt key.
    const std::string string = reply_string(input, utf8, body);
    const std::size_t introducer = static_cast<std::uint8_t>(string[0]) == 0x1B ? 2 : 1;
    after.clear();
    feed_in_pieces(decoder, string + "x", introducer + 1, false, input, after);
    require(after == Keys{x} && !decoder.pending(), "a key from the reply " + printable(string));
    return 0;
}
