// Alt+T and Alt+D: the time and the date from the real-time clock, typed as injected text.
#pragma once

#include "core/editor.h"

namespace wup {

Next insert_time(Editor& editor);
Next insert_date(Editor& editor);

}  // namespace wup
