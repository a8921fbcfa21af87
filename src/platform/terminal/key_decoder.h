// Decodes the bytes a terminal sends into BIOS keystrokes (US keyboard scan codes).
// Sequences come from a table: what terminfo describes for the terminal, merged with the
// forms that terminfo does not describe (the xterm modifier forms, the Linux console's
// function keys, rxvt, screen and tmux). An escape sequence that no table entry knows is
// swallowed whole; it never reaches the text. So is a control string (DCS, SOS, OSC, PM and
// APC: ESC P, X, ], ^ and _, up to ST or BEL) that ends; one that does not end within
// reply_timeout of its last byte (escape_timeout unless it begins as a terminal's reply does)
// was typed, and gives the keys it was. ESC followed by a key is Alt+key; a lone ESC counts
// as Esc once no byte has followed it for escape_timeout. A character beyond ASCII is the
// key of its code page 437 byte, or keys::foreign_character when the code page lacks it.
//
// As in a terminal, a control character inside a sequence does not end it: the control is
// taken as the key it is, and the sequence goes on. CAN and SUB abandon a sequence or a
// string, and give no key themselves.
//
// A bracketed paste (ESC [ 200 ~, the text, ESC [ 201 ~) is text, whatever its bytes: each
// character is the key that types it, CR, LF and CR LF each one Enter, TAB the tab character
// (keys::tab_byte, not the Tab key, so that it goes into the text as a tab), and every
// other control byte (ESC among them) is no key at all, so that nothing pasted can act as a
// command. A paste whose end does not come within paste_timeout ends there.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_types.h"

namespace wup::platform {

struct KeySequence {
    std::string bytes;
    Keystroke key = 0;
};

class KeyDecoder {
public:
    static constexpr std::chrono::milliseconds escape_timeout{50};
    // A terminal sends a paste in one go: a silence this long inside one is its end.
    static constexpr std::chrono::milliseconds paste_timeout{1000};
    // A terminal's reply comes in one burst too, but may be split on a slow line: a string
    // that begins as a reply does waits this long after its last byte for its end.
    static constexpr std::chrono::milliseconds reply_timeout{250};

    // `terminfo` entries take precedence over the built-in table for the same bytes, and the
    // first of them over later ones. A single byte counts only for a control character or DEL
    // (kbs=^H makes 08h Backspace); longer entries must begin with ESC or eight-bit CSI or SS3.
    // `utf8`: multi-byte characters arrive as UTF-8; otherwise a byte of 80h and above is
    // taken as its ISO 8859-1 character, and the C1 controls CSI, SS3, DCS, SOS, OSC, PM, APC
    // and ST count as their seven-bit forms.
    explicit KeyDecoder(std::vector<KeySequence> terminfo = {}, bool utf8 = true);

    // Decodes `bytes` and appends every keystroke they complete to `out`.
    void feed(std::string_view bytes, std::vector<Keystroke>& out);
    // True while the bytes seen so far could still be the start of a longer sequence: the
    // caller waits at most timeout() after the last byte for more, then calls expire().
    // Inside a paste it is true until its end.
    bool pending() const { return !pending_.empty() || pasting_; }
    // paste_timeout in a paste, reply_timeout in a string that begins as a terminal's reply
    // does, escape_timeout otherwise.
    std::chrono::milliseconds timeout() const;
    // No more bytes came for timeout(): a lone ESC becomes Esc; ESC [, ESC O and the
    // introducers of the control strings (ESC P, X, ], ^, _) with nothing after are Alt plus
    // that key; a table entry that longer ones begin with is its key; a control string that
    // has not ended was typed: Alt plus the introducer's key, then the keys after it (one
    // too long to have been typed is dropped); a paste ends; any other partial sequence or
    // character is dropped. Afterwards nothing is pending.
    void expire(std::vector<Keystroke>& out);

    // The built-in table (exposed for tests).
    static const std::vector<KeySequence>& builtin_sequences();
    // The keystroke of a single byte outside any sequence (printable ASCII with its scan
    // code, control characters, DEL as Backspace); 0 when the byte gives none.
    static Keystroke keystroke_for_byte(std::uint8_t byte);
    // Alt plus the key that `byte` is on; 0 when there is none.
    static Keystroke alt_keystroke_for_byte(std::uint8_t byte);

private:
    // Where the bytes seen so far stand in the grammar of terminal input.
    enum class Stage : std::uint8_t {
        ground,
        escape,              // ESC (or ESC ESC): a key with Alt, or a sequence, follows
        csi,                 // ESC [ and parameter bytes
        csi_intermediate,    // ... and intermediate bytes: only a final byte may follow
        linux_function_key,  // ESC [ [: one more byte
        ss3,                 // ESC O and digits
        text_string,         // a control string: up to BEL or ST
        text_string_escape,  // ESC inside the string: \ ends it
        mouse,               // ESC [ M: three more bytes
        utf8,                // a character's continuation bytes
    };
    struct Match {
        std::optional<Keystroke> exact;
        bool longer = false;  // some longer sequence begins with these bytes
    };

    // The longest sequence that is kept; the rest of a longer one is skipped, not stored.
    static constexpr std::size_t max_sequence = 64;
    // The longest control string that is kept, to be given back as keys if it never ends.
    static constexpr std::size_t max_string = 1024;

    // False when `byte` ended the sequence before it without belonging to it: it is taken
    // again from the new stage.
    bool take(std::uint8_t byte, std::vector<Keystroke>& out);
    void start(std::uint8_t byte, std::vector<Keystroke>& out);
    bool after_escape(std::uint8_t byte, std::vector<Keystroke>& out);
    bool in_sequence(std::uint8_t byte, std::vector<Keystroke>& out);
    void start_text_string(std::string_view introducer);
    bool in_text_string(std::uint8_t byte);
    bool in_utf8(std::uint8_t byte, std::vector<Keystroke>& out);
    bool in_paste(std::uint8_t byte, std::vector<Keystroke>& out);
    void paste_text(std::uint8_t byte, std::vector<Keystroke>& out);
    // Takes the run of plain text of a paste that starts at `at`; gives where it ends.
    std::size_t paste_plain_text(std::string_view bytes, std::size_t at, std::vector<Keystroke>& out);
    void end_paste(std::vector<Keystroke>& out);
    void append(std::uint8_t byte);
    Match match(std::string_view bytes) const;
    // The sequence without the ESC that gives it Alt.
    std::string_view inner() const;
    // The key of the pending sequence, or Alt and the key of the sequence after the Alt ESC.
    std::optional<Keystroke> table_key() const;
    bool settle_by_table(std::vector<Keystroke>& out);
    void complete(std::vector<Keystroke>& out);
    void reset();
    // In a control string that begins as a terminal's reply does.
    bool awaits_reply() const;

    std::map<std::string, Keystroke, std::less<>> sequences_;
    // The keys of the bytes below 80h, after the terminal's own (kbs, kdch1, ...).
    std::array<Keystroke, 0x80> byte_keys_{};
    bool utf8_;
    std::string pending_;
    Stage stage_ = Stage::ground;
    bool alt_ = false;       // pending_ starts with an ESC that adds Alt to what follows
    bool overflow_ = false;  // pending_ reached max_sequence and is no longer a whole sequence
    int bytes_left_ = 0;     // of a mouse report or a UTF-8 character
    char32_t code_point_ = 0;
    bool pasting_ = false;          // inside a bracketed paste
    std::size_t paste_end_seen_ = 0;  // bytes of the paste's end marker seen so far
    bool paste_after_cr_ = false;   // the last byte of the paste was a CR
};

}  // namespace wup::platform
