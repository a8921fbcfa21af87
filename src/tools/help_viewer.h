// The help viewer (Ctrl+F1): the help file's menu page, and the pages of the topic chosen
// there, shown in the edit window's text area.
#pragma once

#include "core/next.h"

namespace wup {

struct Editor;

Next help_viewer(Editor& editor);

}  // namespace wup
