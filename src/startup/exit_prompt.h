// Alt+X: asks first when the document is modified, cleans up and leaves.
#pragma once

#include "core/next.h"

namespace wup {

struct Editor;

// Returns only when the user cancels at the prompt.
Next exit_editor(Editor& editor);

}  // namespace wup
