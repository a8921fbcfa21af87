#include "platform/terminal/colour_pairs.h"

namespace wup::platform {

ColourPairs::Pair ColourPairs::pair_for(int foreground, int background) {
    const auto key = std::make_pair(foreground, background);
    if (const auto found = numbers_.find(key); found != numbers_.end()) return {found->second, false};
    const int next = static_cast<int>(numbers_.size()) + 1;
    // Redefining a pair in use would recolour cells already on screen, so a combination
    // beyond the last pair shows in the default colours instead.
    if (next >= available_) return {0, false};
    numbers_.emplace(key, next);
    return {next, true};
}

}  // namespace wup::platform
