// The file picker: every file that matches a wildcard pattern, sorted, in a small box, one
// of them chosen with the cursor keys. The load dialog runs it; the pattern comes in and the
// chosen file's full name goes out through the dialog's name buffer.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "core/next.h"
#include "document/window_record.h"

namespace wup {

struct Editor;

// The load dialog's name: the text, then zero bytes.
using DialogName = std::array<std::uint8_t, file_name_bytes>;

// The name's text: its bytes before the first zero byte.
std::string_view text_of(const DialogName& name);

enum class PickerResult {
    chosen,   // the name holds the chosen file's full name, the active record its name length
    escaped,  // left with Esc
    empty,    // no file to list ("No files....")
};

// Lists the ordinary and hidden files below 64000 bytes that match the pattern in `name`.
PickerResult run_file_picker(Editor& editor, DialogName& name);

// Puts `chosen` in place of the pattern's last component in `name`: what follows its last
// backslash, else its drive's colon, else the whole pattern. A full name that would not fit
// is refused (false) and the name left as it was.
bool replace_last_component(DialogName& name, std::span<const std::uint8_t> chosen);

// Sorts the table of pointers to keys of `key_length` bytes in place; the keys do not move.
// Keys are grouped by their character at the first position where not all of them agree,
// the groups in the picker's collating sequence (keys whose character is not in it last),
// and each group in ascending byte order.
void sort_names(std::span<const std::uint8_t*> table, std::size_t key_length);

}  // namespace wup
