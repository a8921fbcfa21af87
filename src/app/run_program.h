// The program's entry above the machine: the start-up, then the main loop.
#pragma once

#include "platform/machine.h"

namespace wup {

// Runs the editor on `machine` until it ends; ends by Machine::terminate (ProcessExit).
// When the host ends the session (HostEnded) or the program fails (a std::exception), the
// documents with unsaved changes are saved as emergency copies first; the host's end then
// takes the common exit with code 1, a failure goes on to the caller.
[[noreturn]] void run_program(platform::Machine& machine);

}  // namespace wup
