#include "platform/terminal/terminal_keys.h"

#include <unistd.h>

#include "platform/terminal/terminfo_keys.h"

// Last: it defines a macro for every capability name.
#include <curses.h>
#include <term.h>

namespace wup::platform {

std::vector<KeySequence> current_terminal_key_sequences() {
    TERMINAL* const previous = cur_term;
    int error = 0;
    if (setupterm(nullptr, STDOUT_FILENO, &error) != OK) return {};
    std::vector<KeySequence> sequences = terminfo_key_sequences();
    del_curterm(set_curterm(previous));
    return sequences;
}

}  // namespace wup::platform
