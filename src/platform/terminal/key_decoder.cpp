#include "platform/terminal/key_decoder.h"

#include <optional>

#include "platform/codepage437.h"
#include "platform/keyboard_layout.h"
#include "platform/terminal/modified_keys.h"

namespace wup::platform {

namespace {

constexpr char esc = '\x1b';
constexpr std::uint8_t escape_byte = 0x1B;
constexpr std::uint8_t bell = 0x07;
constexpr std::uint8_t cancel = 0x18;      // CAN
constexpr std::uint8_t substitute = 0x1A;  // SUB
constexpr std::uint8_t string_terminator = 0x9C;
constexpr std::uint8_t first_latin1_character = 0xA0;

// What a terminal sends around pasted text once bracketed paste is on.
constexpr std::string_view paste_start = "\x1b[200~";
constexpr std::string_view paste_end = "\x1b[201~";

bool is_c0_control(std::uint8_t byte) { return byte < 0x20 && byte != escape_byte; }
// A terminal abandons the sequence or string it is in at CAN or SUB.
bool abandons(std::uint8_t byte) { return byte == cancel || byte == substitute; }
// The final byte of ESC P (DCS), ESC X (SOS), ESC ] (OSC), ESC ^ (PM) and ESC _ (APC).
bool starts_text_string(std::uint8_t byte) {
    return byte == 'P' || byte == 'X' || byte == ']' || byte == '^' || byte == '_';
}

bool is_parameter(std::uint8_t byte) { return byte >= 0x30 && byte <= 0x3F; }
bool is_intermediate(std::uint8_t byte) { return byte >= 0x20 && byte <= 0x2F; }
bool is_final(std::uint8_t byte) { return byte >= 0x40 && byte <= 0x7E; }

// Whether a control string that begins `first` after its introducer can be a terminal's
// reply: a DCS reply begins with a parameter (1$r, >|, 1+r), an OSC reply with its number,
// an APC reply with G; no terminal sends SOS or PM. Anything else came from the keyboard:
// Alt and the introducer's key (Alt+P, Alt+X with Shift or Caps Lock), then more keys.
bool may_be_reply(std::uint8_t introducer, std::uint8_t first) {
    switch (introducer) {
    case 'P': return is_parameter(first);
    case ']': return first >= '0' && first <= '9';
    case '_': return first == 'G';
    default: return false;
    }
}

// A terminal in eight-bit mode may send CSI and SS3 as single bytes; the table holds them
// in their seven-bit form.
std::string seven_bit_form(const std::string& bytes) {
    if (bytes.empty()) return bytes;
    const auto first = static_cast<std::uint8_t>(bytes[0]);
    if (first == 0x9B) return "\x1b[" + bytes.substr(1);
    if (first == 0x8F) return "\x1bO" + bytes.substr(1);
    return bytes;
}

// Control bytes and DEL are the only single bytes a terminal's entry may give a meaning of
// its own: letters and digits always type themselves.
bool is_control(std::uint8_t byte) { return (byte < 0x20 && byte != escape_byte) || byte == 0x7F; }

// A character beyond ASCII: the key of its code page 437 byte, or the key that says the code
// page has none, so that the editor can refuse it out loud.
Keystroke character_keystroke(char32_t character) {
    const std::optional<std::uint8_t> byte = unicode_to_cp437(character);
    return byte ? make_keystroke(0, *byte) : keys::foreign_character;
}

}  // namespace

KeyDecoder::KeyDecoder(std::vector<KeySequence> terminfo, bool utf8) : utf8_(utf8) {
    for (std::size_t byte = 0; byte < byte_keys_.size(); ++byte) {
        byte_keys_[byte] = keystroke_for_byte(static_cast<std::uint8_t>(byte));
    }
    // For the same bytes the terminal's first entry wins, and the built-in table fills in
    // only what the terminal does not describe.
    std::array<bool, 0x80> described{};
    for (const KeySequence& entry : terminfo) {
        const std::string bytes = seven_bit_form(entry.bytes);
        if (entry.key == 0 || bytes.empty()) continue;
        const auto first = static_cast<std::uint8_t>(bytes[0]);
        if (bytes.size() == 1) {
            if (is_control(first) && !described[first]) {
                byte_keys_[first] = entry.key;
                described[first] = true;
            }
        } else if (first == escape_byte && bytes.size() <= max_sequence) {
            sequences_.emplace(bytes, entry.key);
        }
    }
    for (const KeySequence& entry : builtin_sequences()) sequences_.emplace(entry.bytes, entry.key);
}

Keystroke KeyDecoder::keystroke_for_byte(std::uint8_t byte) {
    switch (byte) {
    case 0x00: return 0x0300;  // Ctrl+2, which the BIOS gives as character 0
    case 0x08: return ctrl_keystroke('H');
    case 0x09: return keys::tab;
    case 0x0D: return keys::enter;
    case 0x1B: return keys::escape;
    case 0x1C: return 0x2B1C;
    case 0x1D: return 0x1B1D;
    case 0x1E: return 0x071E;
    case 0x1F: return 0x0C1F;
    case 0x7F: return keys::backspace;
    default: break;
    }
    if (byte < 0x20) return ctrl_keystroke(static_cast<std::uint8_t>(byte + 0x40));
    return keystroke_for(byte);
}

Keystroke KeyDecoder::alt_keystroke_for_byte(std::uint8_t byte) { return alt_form(keystroke_for_byte(byte)); }

void KeyDecoder::feed(std::string_view bytes, std::vector<Keystroke>& out) {
    std::size_t at = 0;
    while (at < bytes.size()) {
        if (pasting_ && stage_ == Stage::ground && paste_end_seen_ == 0) {
            at = paste_plain_text(bytes, at, out);
            if (at == bytes.size()) break;
        }
        const auto byte = static_cast<std::uint8_t>(bytes[at++]);
        while (!take(byte, out)) {
        }
    }
}

// The bulk of a paste is printable ASCII and line ends, taken here in one loop with the keys
// paste_text gives them; anything else is left to take().
std::size_t KeyDecoder::paste_plain_text(std::string_view bytes, std::size_t at, std::vector<Keystroke>& out) {
    for (; at < bytes.size(); ++at) {
        const auto byte = static_cast<std::uint8_t>(bytes[at]);
        if (byte >= 0x20 && byte < 0x7F) {
            out.push_back(byte_keys_[byte]);
            paste_after_cr_ = false;
        } else if (byte == '\r') {
            out.push_back(keys::enter);
            paste_after_cr_ = true;
        } else if (byte == '\n') {
            if (!paste_after_cr_) out.push_back(keys::enter);
            paste_after_cr_ = false;
        } else {
            break;
        }
    }
    return at;
}

bool KeyDecoder::take(std::uint8_t byte, std::vector<Keystroke>& out) {
    if (pasting_ && stage_ != Stage::utf8) return in_paste(byte, out);
    switch (stage_) {
    case Stage::ground: start(byte, out); return true;
    case Stage::escape: return after_escape(byte, out);
    case Stage::csi:
    case Stage::csi_intermediate:
    case Stage::linux_function_key:
    case Stage::ss3: return in_sequence(byte, out);
    case Stage::text_string:
    case Stage::text_string_escape: return in_text_string(byte);
    case Stage::mouse:
        append(byte);
        if (--bytes_left_ == 0) reset();
        return true;
    case Stage::utf8: return in_utf8(byte, out);
    }
    return true;
}

void KeyDecoder::start(std::uint8_t byte, std::vector<Keystroke>& out) {
    if (byte == escape_byte) {
        pending_ = esc;
        stage_ = Stage::escape;
        return;
    }
    if (byte < 0x80) {
        if (byte_keys_[byte] != 0) out.push_back(byte_keys_[byte]);
        return;
    }
    if (!utf8_) {
        switch (byte) {
        case 0x9B: pending_ = "\x1b["; stage_ = Stage::csi; return;
        case 0x8F: pending_ = "\x1bO"; stage_ = Stage::ss3; return;
        case 0x90: start_text_string("\x1bP"); return;
        case 0x98: start_text_string("\x1bX"); return;
        case 0x9D: start_text_string("\x1b]"); return;
        case 0x9E: start_text_string("\x1b^"); return;
        case 0x9F: start_text_string("\x1b_"); return;
        default: break;
        }
        // The C1 controls that start no sequence are no characters.
        if (byte >= first_latin1_character) out.push_back(character_keystroke(byte));
        return;
    }
    // A UTF-8 lead byte; C0, C1 and F5 to FF never start a valid character.
    if (byte >= 0xC2 && byte <= 0xDF) {
        bytes_left_ = 1;
        code_point_ = byte & 0x1Fu;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
        bytes_left_ = 2;
        code_point_ = byte & 0x0Fu;
    } else if (byte >= 0xF0 && byte <= 0xF4) {
        bytes_left_ = 3;
        code_point_ = byte & 0x07u;
    } else {
        return;
    }
    pending_ = static_cast<char>(byte);
    stage_ = Stage::utf8;
}

bool KeyDecoder::after_escape(std::uint8_t byte, std::vector<Keystroke>& out) {
    if (byte == escape_byte) {
        if (alt_) {
            // ESC ESC ESC: the first is Esc; the other two go on as ESC ESC.
            out.push_back(keys::escape);
        } else {
            alt_ = true;
            pending_ += esc;
        }
        return true;
    }
    append(byte);
    if (settle_by_table(out)) return true;
    if (byte == '[') {
        stage_ = Stage::csi;
        return true;
    }
    if (byte == 'O') {
        stage_ = Stage::ss3;
        return true;
    }
    if (starts_text_string(byte)) {
        // A string has no Alt form: the ESC before it is Esc.
        if (alt_) {
            out.push_back(keys::escape);
            pending_.erase(0, 1);
            alt_ = false;
        }
        stage_ = Stage::text_string;
        return true;
    }
    // ESC and a single key: that key with Alt.
    const bool escape_first = alt_;
    reset();
    if (escape_first) out.push_back(keys::escape);
    // A character beyond ASCII has no Alt form, so it is typed as it is.
    if (byte >= 0x80) return false;
    const Keystroke key = byte_keys_[byte];
    const Keystroke alt = alt_form(key);
    if (alt != 0) {
        out.push_back(alt);
    } else if (key != 0) {
        out.push_back(key);
    }
    return true;
}

void KeyDecoder::start_text_string(std::string_view introducer) {
    pending_ = introducer;
    stage_ = Stage::text_string;
}

bool KeyDecoder::in_sequence(std::uint8_t byte, std::vector<Keystroke>& out) {
    if (is_c0_control(byte)) {
        if (abandons(byte)) {
            reset();
        } else if (byte_keys_[byte] != 0) {
            // A control that came in the middle is typed; the sequence goes on around it.
            out.push_back(byte_keys_[byte]);
        }
        return true;
    }
    const bool first_after_csi = stage_ == Stage::csi && inner().size() == 2;
    if (first_after_csi && byte == '[') {
        append(byte);
        stage_ = Stage::linux_function_key;
        return true;
    }
    const bool takes_parameters = stage_ == Stage::csi || stage_ == Stage::ss3;
    if (takes_parameters && is_parameter(byte)) {
        append(byte);
        settle_by_table(out);
        return true;
    }
    if (stage_ != Stage::linux_function_key && stage_ != Stage::ss3 && is_intermediate(byte)) {
        append(byte);
        if (!settle_by_table(out)) stage_ = Stage::csi_intermediate;
        return true;
    }
    if (is_final(byte)) {
        append(byte);
        complete(out);
        return true;
    }
    // Not part of any sequence (DEL, a byte of 80h and above): what came before is dropped,
    // and the byte is a key of its own.
    reset();
    return false;
}

bool KeyDecoder::in_text_string(std::uint8_t byte) {
    if (abandons(byte)) {
        reset();
        return true;
    }
    if (stage_ == Stage::text_string_escape) {
        if (byte == '\\') {
            reset();
            return true;
        }
        // ESC and anything but \ ends the string and starts a new sequence.
        reset();
        pending_ = esc;
        stage_ = Stage::escape;
        return false;
    }
    // An eight-bit terminal may end the string with the single-byte ST; in UTF-8 the same
    // byte continues a character of the string's text.
    if (byte == bell || (!utf8_ && byte == string_terminator)) {
        reset();
    } else if (byte == escape_byte) {
        stage_ = Stage::text_string_escape;
    } else {
        append(byte);
    }
    return true;
}

bool KeyDecoder::in_utf8(std::uint8_t byte, std::vector<Keystroke>& out) {
    // The second byte also rules out overlong forms, surrogates and code points beyond 10FFFFh.
    std::uint8_t low = 0x80;
    std::uint8_t high = 0xBF;
    if (pending_.size() == 1) {
        switch (static_cast<std::uint8_t>(pending_[0])) {
        case 0xE0: low = 0xA0; break;
        case 0xED: high = 0x9F; break;
        case 0xF0: low = 0x90; break;
        case 0xF4: high = 0x8F; break;
        default: break;
        }
    }
    if (byte < low || byte > high) {
        reset();
        return false;
    }
    code_point_ = (code_point_ << 6) | (byte & 0x3Fu);
    pending_ += static_cast<char>(byte);
    if (--bytes_left_ == 0) {
        out.push_back(character_keystroke(code_point_));
        reset();
    }
    return true;
}

bool KeyDecoder::in_paste(std::uint8_t byte, std::vector<Keystroke>& out) {
    if (byte == static_cast<std::uint8_t>(paste_end[paste_end_seen_])) {
        if (++paste_end_seen_ == paste_end.size()) {
            pasting_ = false;
            paste_end_seen_ = 0;
        }
        return true;
    }
    if (paste_end_seen_ > 0) {
        // Not the end after all: what came after the ESC was text, and the byte is looked
        // at again.
        const std::string_view text = paste_end.substr(1, paste_end_seen_ - 1);
        paste_end_seen_ = 0;
        paste_after_cr_ = false;
        for (const char c : text) paste_text(static_cast<std::uint8_t>(c), out);
        return false;
    }
    paste_text(byte, out);
    return true;
}

void KeyDecoder::paste_text(std::uint8_t byte, std::vector<Keystroke>& out) {
    const bool after_cr = paste_after_cr_;
    paste_after_cr_ = byte == '\r';
    if (byte == '\r' || (byte == '\n' && !after_cr)) {
        out.push_back(keys::enter);
        return;
    }
    if (byte == '\t') {
        out.push_back(keys::tab_byte);
        return;
    }
    if (is_control(byte) || byte == escape_byte) return;
    if (byte < 0x80) {
        out.push_back(keystroke_for_byte(byte));
        return;
    }
    // Beyond ASCII: a character of its own, or the first byte of one in UTF-8. The C1
    // controls of an eight-bit terminal are no text.
    if (!utf8_ && byte < 0xA0) return;
    start(byte, out);
}

void KeyDecoder::end_paste(std::vector<Keystroke>& out) {
    if (paste_end_seen_ > 0) {
        for (const char c : paste_end.substr(1, paste_end_seen_ - 1)) paste_text(static_cast<std::uint8_t>(c), out);
    }
    pasting_ = false;
    paste_end_seen_ = 0;
    paste_after_cr_ = false;
}

void KeyDecoder::expire(std::vector<Keystroke>& out) {
    if (pasting_) {
        // The end of the paste did not come: keys are keys again. A character cut off is lost.
        end_paste(out);
        reset();
        return;
    }
    if (pending_.empty()) return;
    const std::string_view sequence = inner();
    switch (stage_) {
    case Stage::escape:
        if (alt_) out.push_back(keys::escape);
        out.push_back(keys::escape);
        break;
    case Stage::text_string_escape:
    case Stage::text_string:
        // A terminal sends its reply in one go, so a string that has not ended by now was
        // typed, even one that begins as a reply does (given reply_timeout): Alt and the
        // introducer's key, then the keys that followed it. One too long to have been typed
        // is dropped.
        if (stage_ == Stage::text_string_escape || sequence.size() > 2) {
            if (overflow_) break;
            std::string typed(sequence.substr(2));
            if (stage_ == Stage::text_string_escape) typed += esc;
            const Keystroke alt = alt_form(byte_keys_[static_cast<std::uint8_t>(sequence[1])]);
            reset();
            if (alt != 0) out.push_back(alt);
            feed(typed, out);
            expire(out);
            return;
        }
        [[fallthrough]];
    case Stage::csi:
    case Stage::ss3:
        // ESC [, ESC O or the introducer of a string and nothing after: Alt and that key.
        if (sequence.size() == 2) {
            if (alt_) out.push_back(keys::escape);
            const auto introducer = static_cast<std::uint8_t>(sequence[1]);
            if (const Keystroke key = alt_form(byte_keys_[introducer])) out.push_back(key);
            break;
        }
        [[fallthrough]];
    case Stage::csi_intermediate:
    case Stage::linux_function_key:
        // A sequence of the table that a longer one begins with, and nothing longer came.
        if (const auto key = table_key()) out.push_back(*key);
        break;
    default: break;  // part of a mouse report or a character: dropped
    }
    reset();
}

bool KeyDecoder::awaits_reply() const {
    const bool in_string = stage_ == Stage::text_string || stage_ == Stage::text_string_escape;
    return in_string && pending_.size() > 2 &&
           may_be_reply(static_cast<std::uint8_t>(pending_[1]), static_cast<std::uint8_t>(pending_[2]));
}

std::chrono::milliseconds KeyDecoder::timeout() const {
    if (pasting_) return paste_timeout;
    return awaits_reply() ? reply_timeout : escape_timeout;
}

void KeyDecoder::append(std::uint8_t byte) {
    const bool in_string = stage_ == Stage::text_string || stage_ == Stage::text_string_escape;
    if (pending_.size() < (in_string ? max_string : max_sequence)) {
        pending_ += static_cast<char>(byte);
    } else {
        overflow_ = true;
    }
}

KeyDecoder::Match KeyDecoder::match(std::string_view bytes) const {
    Match result;
    auto it = sequences_.lower_bound(bytes);
    if (it != sequences_.end() && it->first == bytes) {
        result.exact = it->second;
        ++it;
    }
    result.longer = it != sequences_.end() && it->first.starts_with(bytes);
    return result;
}

std::string_view KeyDecoder::inner() const {
    std::string_view bytes = pending_;
    if (alt_) bytes.remove_prefix(1);
    return bytes;
}

std::optional<Keystroke> KeyDecoder::table_key() const {
    if (overflow_) return std::nullopt;
    if (const auto key = match(pending_).exact) return key;
    if (!alt_) return std::nullopt;
    const auto key = match(inner()).exact;
    if (!key) return std::nullopt;
    const Keystroke alt = alt_form(*key);
    return alt != 0 ? alt : *key;
}

// A sequence that the table knows and that no longer one begins with is a key as soon as it
// is there, whatever the grammar says: rxvt's CSI 2 3 $ ends in what would otherwise be an
// intermediate byte, and a VT52's ESC A is no Alt+A.
bool KeyDecoder::settle_by_table(std::vector<Keystroke>& out) {
    if (overflow_ || match(pending_).longer || (alt_ && match(inner()).longer)) return false;
    const auto key = table_key();
    if (!key) return false;
    out.push_back(*key);
    reset();
    return true;
}

void KeyDecoder::complete(std::vector<Keystroke>& out) {
    if (!alt_ && !overflow_ && pending_ == paste_start) {
        pasting_ = true;
        paste_after_cr_ = false;
        reset();
        return;
    }
    if (const auto key = table_key()) {
        out.push_back(*key);
    } else if (!overflow_ && inner() == "\x1b[M") {
        // A mouse report: button and position follow as three bytes of any value.
        stage_ = Stage::mouse;
        bytes_left_ = 3;
        return;
    }
    reset();
}

void KeyDecoder::reset() {
    pending_.clear();
    stage_ = Stage::ground;
    alt_ = false;
    overflow_ = false;
    bytes_left_ = 0;
    code_point_ = 0;
}

}  // namespace wup::platform
