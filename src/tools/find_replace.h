// Alt+F: find the next match of a text after the cursor, or replace every match from the
// cursor to the end of the document, asking before each one when the user wants that.
#pragma once

#include "core/next.h"

namespace wup {

struct Editor;

Next find_and_replace(Editor& editor);

}  // namespace wup
