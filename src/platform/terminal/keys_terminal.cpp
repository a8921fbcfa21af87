/*
 * Makes `input` read from a terminal by duplicating an opened one over it, so its readers keep the
 * same descriptor number. An empty result means success; a string is the message to show.
 */
#include "platform/terminal/keys_terminal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace wup::platform {

std::optional<std::string> take_keys_from_terminal(int input, const char* terminal) {
    if (::isatty(input) == 1) return std::nullopt;
    int opened;
    do {
        opened = ::open(terminal, O_RDWR | O_NOCTTY | O_CLOEXEC);
    } while (opened < 0 && errno == EINTR);
    if (opened >= 0 && ::isatty(opened) != 1) {
        ::close(opened);
        opened = -1;
    }
    if (opened < 0) {
        return "wup: standard input is not a terminal, and there is no terminal (" + std::string(terminal) +
               ") to read the keys from";
    }
    // With standard input closed, the terminal may already have come in its place.
    if (opened == input) return std::nullopt;
    int moved;
    do {
        // The duplicate does not take over O_CLOEXEC, so programs started later still get it as
        // `input`.
        moved = ::dup2(opened, input);
    } while (moved < 0 && errno == EINTR);
    ::close(opened);
    if (moved < 0) return "wup: the keys cannot be read from " + std::string(terminal);
    return std::nullopt;
}

}  // namespace wup::platform
