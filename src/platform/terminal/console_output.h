// Standard output as the user's normal screen shows it: code page 437 translated to the
// terminal's character set, and held back while the edit screen covers that screen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

namespace wup::platform {

class ConsoleOutput {
public:
    // Output held for later beyond this many bytes is counted, not kept.
    static constexpr std::size_t held_limit = 65536;

    // Takes the translated text: standard output, written at once.
    using Sink = std::function<void(std::string_view text)>;

    // `utf8`: the terminal shows UTF-8, otherwise the nearest ASCII stands in for the bytes
    // from 80h on. `terminal`: the output is a terminal, where a message without a line end
    // would run into the shell's prompt.
    ConsoleOutput(Sink sink, bool utf8, bool terminal);

    // Writes the bytes now.
    void write(std::span<const std::uint8_t> bytes);
    // Keeps the bytes for release().
    void hold(std::span<const std::uint8_t> bytes);
    // Writes what was held, says how much did not fit, and ends a line left open, so that
    // the shell's prompt starts on a line of its own.
    void release();

private:
    Sink sink_;
    bool utf8_;
    bool terminal_;
    std::vector<std::uint8_t> held_;
    std::size_t left_out_ = 0;
    bool line_open_ = false;
};

}  // namespace wup::platform
