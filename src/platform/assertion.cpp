/*
 * Reports a failed assertion on standard error and aborts the process.
 */
#include "platform/assertion.h"

#include <cstdio>
#include <cstdlib>

namespace wup::platform {

void assertion_failed(const char* file, unsigned line, std::string_view condition, std::string_view message) {
    // The views need not end in a null byte, so each is printed by its length.
    std::fprintf(stderr, "wup: %s:%u: assertion failed: %.*s (%.*s)\n", file, line,
                 static_cast<int>(condition.size()), condition.data(), static_cast<int>(message.size()),
                 message.data());
    std::fflush(stderr);
    std::abort();
}

}  // namespace wup::platform
