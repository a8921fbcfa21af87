// The start-up checks, the command line, the memory set-up and the banner: everything before
// the main loop.
#pragma once

#include "core/editor.h"

namespace wup {

// The start-up order up to the banner pause (everything before the first document start
// sequence), on an editor made for this run.
void start_up(Editor& editor);

}  // namespace wup
