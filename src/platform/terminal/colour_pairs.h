// The terminal's colour pairs, handed out one per foreground and background combination
// as the screen first uses it.
#pragma once

#include <map>
#include <utility>

namespace wup::platform {

class ColourPairs {
public:
    // `available` is the terminal's number of pairs (COLOR_PAIRS). Pair 0 stays the
    // terminal's own default colours, so pairs are handed out from 1.
    explicit ColourPairs(int available) : available_(available) {}

    struct Pair {
        int number = 0;
        bool fresh = false;  // just handed out: the terminal must be told its colours
        friend bool operator==(const Pair&, const Pair&) = default;
    };
    // The pair of a combination; pair 0 (the default colours) once every pair is taken.
    Pair pair_for(int foreground, int background);

private:
    int available_;
    std::map<std::pair<int, int>, int> numbers_;
};

}  // namespace wup::platform
