#include "editing/date_time.h"

#include <array>
#include <cstddef>

#include "core/editor.h"

namespace wup {

namespace {

using ClockText = std::array<std::uint8_t, 8>;

constexpr std::uint8_t time_separator = ':';
constexpr std::uint8_t date_separator = '-';

// A clock byte holds two BCD digits. The clock's bytes are taken as they come: a nibble
// above 9 still gives one character, the one after '9'.
void put_bcd(ClockText& text, std::size_t at, std::uint8_t value) {
    text[at] = static_cast<std::uint8_t>('0' + (value >> 4));
    text[at + 1] = static_cast<std::uint8_t>('0' + (value & 0x0F));
}

// "aa?bb?cc": three clock bytes with the separator between them.
ClockText clock_text(std::uint8_t first, std::uint8_t second, std::uint8_t third, std::uint8_t separator) {
    ClockText text{};
    put_bcd(text, 0, first);
    text[2] = separator;
    put_bcd(text, 3, second);
    text[5] = separator;
    put_bcd(text, 6, third);
    return text;
}

// The main loop types the text one character per turn, ahead of the keyboard.
Next start_injection(Editor& editor, Injection& injection) {
    injection.active = true;
    injection.position = 0;
    editor.state.active.modified = true;
    return Next::key_entry;
}

}  // namespace

Next insert_time(Editor& editor) {
    const platform::BcdTime time = editor.machine.rtc_time();
    editor.state.injected.time_text = clock_text(time.hours, time.minutes, time.seconds, time_separator);
    return start_injection(editor, editor.state.injected.time);
}

Next insert_date(Editor& editor) {
    // The century is not shown: the year has two digits.
    const platform::BcdDate date = editor.machine.rtc_date();
    editor.state.injected.date_text = clock_text(date.month, date.day, date.year, date_separator);
    return start_injection(editor, editor.state.injected.date);
}

}  // namespace wup
