/*
 * Blocks for one keystroke and turns grey-key codes into extended keys.
 */
#include "core/keys.h"

#include "platform/machine.h"

namespace wup {

Key read_key(platform::Machine& machine) { return as_key(machine.wait_key()); }

}  // namespace wup
