// The signals the editor ignores while the object lives: SIGPIPE and SIGXFSZ, whose default
// would end the program with the unsaved text lost. Ignored, a write to a pipe whose reader
// went away or past the file size limit fails with EPIPE or EFBIG instead, and the code that
// wrote reports it. Children start with every signal at its default (ChildProcess).
#pragma once

#include <array>

#include <signal.h>

namespace wup::platform {

class IgnoredSignals {
public:
    static constexpr std::array<int, 2> signals{SIGPIPE, SIGXFSZ};

    IgnoredSignals();
    ~IgnoredSignals();  // the dispositions found at the start come back
    IgnoredSignals(const IgnoredSignals&) = delete;
    IgnoredSignals& operator=(const IgnoredSignals&) = delete;

private:
    std::array<struct sigaction, signals.size()> previous_{};
};

}  // namespace wup::platform
