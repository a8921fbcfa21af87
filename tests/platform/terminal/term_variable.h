// TERM as a test sets it, for the time of the test.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace wup::platform {

// nullptr unsets it.
class TermVariable {
public:
    explicit TermVariable(const char* value) {
        if (const char* old = std::getenv("TERM")) saved_ = old;
        if (value == nullptr) unsetenv("TERM");
        else setenv("TERM", value, 1);
    }
    ~TermVariable() {
        if (saved_) setenv("TERM", saved_->c_str(), 1);
        else unsetenv("TERM");
    }
    TermVariable(const TermVariable&) = delete;
    TermVariable& operator=(const TermVariable&) = delete;

private:
    std::optional<std::string> saved_;
};

}  // namespace wup::platform
