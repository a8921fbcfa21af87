// The program's entry above the machine: the start-up checks, the command line, the memory
// set-up, the banner, and then the main loop.
#pragma once

#include "core/editor.h"

namespace wup {

// Runs the editor on `machine` until it ends; ends by Machine::terminate (ProcessExit).
// When the host ends the session (HostEnded) or the program fails (a std::exception), the
// documents with unsaved changes are saved as emergency copies first; the host's end then
// takes the common exit with code 1, a failure goes on to the caller.
[[noreturn]] void run_program(Machine& machine);

// The start-up order up to the banner pause (everything before the first document start
// sequence), on an editor made for this run.
void start_up(Editor& editor);

}  // namespace wup
