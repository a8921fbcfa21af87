/*
 * Bytes go to the sink at once through write(), or wait untranslated after hold() until release()
 * passes them through write(), whose record of an open line decides which line breaks release()
 * adds.
 */
#include "platform/terminal/console_output.h"

#include <string>

#include "platform/codepage437.h"

namespace wup::platform {

ConsoleOutput::ConsoleOutput(Sink sink, bool utf8, bool terminal)
    : sink_(std::move(sink)), utf8_(utf8), terminal_(terminal) {}

void ConsoleOutput::write(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return;
    std::string text;
    if (utf8_) {
        text = cp437_to_utf8(bytes);
    } else {
        for (const std::uint8_t byte : bytes) text += byte < 0x80 ? static_cast<char>(byte) : cp437_to_ascii(byte);
    }
    sink_(text);
    line_open_ = bytes.back() != '\n';
}

void ConsoleOutput::hold(std::span<const std::uint8_t> bytes) {
    // Cannot wrap below zero, since held_ never grows past held_limit: with 65530 bytes held, 10
    // more keep 6 and add 4 to left_out_.
    const std::size_t room = held_limit - held_.size();
    const std::size_t kept = bytes.size() < room ? bytes.size() : room;
    held_.insert(held_.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(kept));
    left_out_ += bytes.size() - kept;
}

void ConsoleOutput::release() {
    const std::vector<std::uint8_t> held = std::move(held_);
    held_.clear();
    // Must precede the note, because it sets line_open_ from the last held byte; with nothing
    // held, the earlier state stands.
    write(held);
    if (left_out_ > 0) {
        const std::string note = std::string(line_open_ ? "\n" : "") + "[wup: " + std::to_string(left_out_) +
                                 " more bytes of output were left out]\n";
        sink_(note);
        left_out_ = 0;
        line_open_ = false;
    }
    if (line_open_ && terminal_) sink_("\n");
    line_open_ = false;
}

}  // namespace wup::platform
