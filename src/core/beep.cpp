#include "core/beep.h"

#include "core/editor.h"
#include "core/redraw.h"

namespace wup {

namespace {

struct Tone {
    std::uint16_t divisor;
    std::uint16_t ticks;
};

constexpr Tone refusal{880, 2};
constexpr Tone bell{750, 1};
// Played back to back: the two outer tones frame a higher one.
constexpr Tone triple[] = {{900, 1}, {700, 1}, {900, 1}};

}  // namespace

// The tone goes with what stands on the screen.
void beep(Editor& editor, std::uint16_t divisor, std::uint16_t ticks) {
    redraw_if_due(editor);
    editor.machine.tone(divisor, ticks);
}

void refusal_beep(Editor& editor) { beep(editor, refusal.divisor, refusal.ticks); }

void margin_bell(Editor& editor) { beep(editor, bell.divisor, bell.ticks); }

void error_triple(Editor& editor) {
    for (const Tone& tone : triple) beep(editor, tone.divisor, tone.ticks);
}

}  // namespace wup
