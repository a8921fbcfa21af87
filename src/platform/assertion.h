// Assertions for what cannot happen in a correct program: a torn line index, a request that
// does not fit the document it is made on. They are checked in the debug, sanitizer and fuzz
// builds, where a failure writes what failed to standard error and aborts (the crash rescue
// then saves the unsaved text, as after any crash); the normal builds leave the checks out,
// and the code after them still copes with what they would have caught.
#pragma once

#include <string_view>

namespace wup::platform {

#if defined(WUP_ASSERTIONS)
inline constexpr bool assertions_active = true;
#else
inline constexpr bool assertions_active = false;
#endif

// Writes "wup: FILE:LINE: assertion failed: CONDITION (MESSAGE)" to standard error and aborts.
[[noreturn]] void assertion_failed(const char* file, unsigned line, std::string_view condition,
                                   std::string_view message);

// `condition`, which a correct program always meets; where assertions are checked, a false
// one fails the assertion `what` at the caller's place. For the places that refuse what they
// cannot do without it.
inline bool holds(bool condition, std::string_view what, const char* file = __builtin_FILE(),
                  unsigned line = __builtin_LINE()) {
    if (assertions_active && !condition) assertion_failed(file, line, what, "the request is refused");
    return condition;
}

// Named only where nothing is evaluated: what a left-out assertion still compiles.
template <typename... Parts>
int unevaluated(const Parts&...);

}  // namespace wup::platform

// `message` (anything a std::string_view takes) is evaluated only when the condition fails.
// Without assertions neither is evaluated, though both are still compiled.
#if defined(WUP_ASSERTIONS)
#define WUP_ASSERT(condition, message)                                                                     \
    ((condition) ? static_cast<void>(0)                                                                    \
                 : ::wup::platform::assertion_failed(__FILE__, __LINE__, #condition, (message)))
#else
#define WUP_ASSERT(condition, message) \
    static_cast<void>(sizeof(::wup::platform::unevaluated(!(condition), (message))))
#endif
