/*
 * Saves each listed signal's disposition on construction and puts it back on destruction.
 */
#include "platform/terminal/ignored_signals.h"

namespace wup::platform {

IgnoredSignals::IgnoredSignals() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    for (std::size_t i = 0; i < signals.size(); ++i) ::sigaction(signals[i], &ignore, &previous_[i]);
}

IgnoredSignals::~IgnoredSignals() {
    // Overlapping objects must end in reverse order, or SIG_IGN stays installed.
    for (std::size_t i = 0; i < signals.size(); ++i) ::sigaction(signals[i], &previous_[i], nullptr);
}

}  // namespace wup::platform
