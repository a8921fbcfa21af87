/*
 * Converts file bytes to the bytes a document holds and back. held_characters chooses the
 * character set and the held bytes, and file_characters needs both to rebuild the file. UTF-8 is
 * held as code page 437 where that can be undone exactly; otherwise the file's own bytes are held,
 * and takes_typed then limits what the keyboard may add.
 */
#include "document/character_set.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "platform/codepage437.h"
#include "platform/text_bytes.h"
#include "support/text_bytes.h"

namespace wup {
namespace {

using test_support::bytes_of;

struct HeldCase {
    std::string_view what;
    std::string file;
    CharacterSet characters;
    std::string held;  // the code page bytes of a UTF-8 text, the file itself otherwise
};

// Whatever a Linux text is held as, it is written back as the same bytes.
TEST(CharacterSet, a_linux_text_is_held_in_the_code_page_only_when_it_goes_back_byte_for_byte) {
    // In the accents row the two bytes C3h A9h become the single byte 82h, so held and file sizes
    // differ. A leading mark is not among the held bytes: the character set alone records it,
    // which is why a file of just the mark is held as nothing and still comes back whole.
    const HeldCase cases[] = {
        {"ASCII", "plain\ttext\n", CharacterSet::utf8, "plain\ttext\n"},
        {"empty", "", CharacterSet::utf8, ""},
        {"accents", "\xC3\xA9t\xC3\xA9 \xC3\x87", CharacterSet::utf8, "\x82t\x82 \x80"},
        {"box drawing", "\xE2\x94\x8C\xE2\x94\x80\xE2\x95\x97", CharacterSet::utf8, "\xDA\xC4\xBB"},
        {"Greek that the code page has", "\xCE\xB1\xCE\xA3", CharacterSet::utf8, "\xE0\xE4"},
        {"the no-break space, code page FFh", "\xC2\xA0", CharacterSet::utf8, "\xFF"},
        {"control bytes stay as they are", "\x01\x1A\x7F", CharacterSet::utf8, "\x01\x1A\x7F"},
        {"a byte-order mark, kept aside", "\xEF\xBB\xBF\xC3\xA9", CharacterSet::utf8_marked, "\x82"},
        {"a byte-order mark alone", "\xEF\xBB\xBF", CharacterSet::utf8_marked, ""},
        // The glyphs that the bytes below 80h show would come back as those bytes.
        {"the smiling face of 01h", "\xE2\x98\xBA", CharacterSet::bytes, "\xE2\x98\xBA"},
        {"the house of 7Fh", "\xE2\x8C\x82", CharacterSet::bytes, "\xE2\x8C\x82"},
        {"a byte-order mark after the start", "a\xEF\xBB\xBF", CharacterSet::bytes, "a\xEF\xBB\xBF"},
        {"the euro sign", "\xE2\x82\xAC", CharacterSet::bytes, "\xE2\x82\xAC"},
        {"Korean", "\xED\x95\x9C", CharacterSet::bytes, "\xED\x95\x9C"},
        {"Latin-1", "caf\xE9", CharacterSet::bytes, "caf\xE9"},
        {"a character cut short", "caf\xC3", CharacterSet::bytes, "caf\xC3"},
        {"an overlong form", "\xC0\xAF", CharacterSet::bytes, "\xC0\xAF"},
        {"a surrogate", "\xED\xA0\x80", CharacterSet::bytes, "\xED\xA0\x80"},
        {"a mark before Latin-1", "\xEF\xBB\xBF\xE9", CharacterSet::bytes, "\xEF\xBB\xBF\xE9"},
    };
    for (const HeldCase& c : cases) {
        SCOPED_TRACE(c.what);
        const HeldCharacters held = held_characters(bytes_of(c.file));
        EXPECT_EQ(held.characters, c.characters);
        EXPECT_EQ(held.bytes, bytes_of(c.held));
        // Feeds back what held_characters really returned, so the round trip is tested apart from
        // the expected values in the table.
        EXPECT_EQ(file_characters(held.bytes, held.characters), bytes_of(c.file));
    }
}

TEST(CharacterSet, every_code_page_byte_goes_out_as_the_utf8_of_its_glyph_and_back) {
    std::string all;
    // The counter is an int because a byte could not reach 100h and the loop would not end.
    for (int byte = 0x80; byte < 0x100; ++byte) all += static_cast<char>(byte);
    const std::vector<std::uint8_t> file = file_characters(bytes_of(all), CharacterSet::utf8);
    const std::optional<std::u32string> glyphs = platform::utf8_decode(platform::as_text(file));
    ASSERT_TRUE(glyphs);
    for (std::size_t i = 0; i < all.size(); ++i) {
        // Each byte gives one code point, so the same index fits both strings.
        EXPECT_EQ((*glyphs)[i], platform::cp437_to_unicode(static_cast<std::uint8_t>(all[i])));
    }
    // The way back also shows that no two of these 128 bytes share a glyph, since one of them
    // would then return as the other.
    const HeldCharacters held = held_characters(file);
    EXPECT_EQ(held.characters, CharacterSet::utf8);
    EXPECT_EQ(held.bytes, bytes_of(all));
}

TEST(CharacterSet, a_document_held_as_bytes_takes_only_ascii_from_the_keyboard) {
    for (const CharacterSet characters : {CharacterSet::code_page, CharacterSet::utf8, CharacterSet::utf8_marked}) {
        // 82h is an accented letter in the code page, which these three sets can all write out.
        EXPECT_TRUE(takes_typed(characters, 0x82));
    }
    EXPECT_TRUE(takes_typed(CharacterSet::bytes, 'x'));
    // 7Fh is the last ASCII code and 80h the first byte refused.
    EXPECT_TRUE(takes_typed(CharacterSet::bytes, 0x7F));
    EXPECT_FALSE(takes_typed(CharacterSet::bytes, 0x80));
    EXPECT_FALSE(takes_typed(CharacterSet::bytes, 0xFF));
}

}  // namespace
}  // namespace wup
