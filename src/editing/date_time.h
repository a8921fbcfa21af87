// Alt+T and Alt+D: the time and the date from the real-time clock, typed as injected text.
#pragma once

#include "core/next.h"

namespace wup {

struct Editor;

Next insert_time(Editor& editor);
Next insert_date(Editor& editor);

}  // namespace wup
