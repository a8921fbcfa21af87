// The program's entry above the machine: the start-up checks, the command line, the memory
// set-up, the banner, and then the main loop.
#pragma once

#include "core/editor.h"

namespace wup {

// Runs the editor on `machine` until it ends; ends by Machine::terminate (ProcessExit).
[[noreturn]] void run_program(Machine& machine);

// The start-up order up to the banner pause (everything before the first document start
// sequence), on an editor made for this run.
void start_up(Editor& editor);

}  // namespace wup
