// Host names are UTF-8 (or any bytes); DOS names are code page 437. These turn one into the
// other and compare them as a DOS user sees them: by glyph, regardless of case.
#pragma once

#include <string>
#include <string_view>

namespace wup::platform::dosfs {

// The host name that the DOS name `dos` stands for: bytes 80h and above become the UTF-8
// encoding of their glyphs, the others stay as they are.
std::string host_name_from_dos(std::string_view dos);

// The characters of a host name. A byte that is not part of valid UTF-8 becomes a code
// point of its own (U+DC80 to U+DCFF) that no typed character can equal.
std::u32string decode_host_name(std::string_view utf8);

// The upper-case form of a letter of the Latin and Greek alphabets (the letters that code
// page 437 can show); every other character as it is.
char32_t upper_case(char32_t c);

// The characters of a host name in upper case: two names that differ only in case give the
// same folded name.
std::u32string folded_name(std::string_view host_name);

}  // namespace wup::platform::dosfs
