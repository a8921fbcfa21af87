// Random keys through the main loop, then as many undos as the history holds steps: the text
// and its lines come back byte for byte, and as many redos bring the edited ones back.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/editor.h"
#include "document/change_history.h"
#include "editing/undo.h"
#include "editing/undo_run.h"
#include "platform/keyboard_layout.h"

namespace wup {
namespace {

namespace keys = platform::keys;
using Random = std::mt19937;
using test_support::UndoRun;

int below(Random& random, int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); }

// Lines of letters and blanks, a few of them ended by a lone CR or holding an LF, as files
// bring them.
std::string random_document(Random& random) {
    std::string text;
    const int lines = below(random, 30);
    for (int i = 0; i < lines; ++i) {
        const int length = below(random, 90);
        for (int k = 0; k < length; ++k) text += below(random, 8) == 0 ? ' ' : static_cast<char>('a' + below(random, 26));
        if (below(random, 12) == 0) text += '\n';
        text += below(random, 10) == 0 ? "\r" : "\r\n";
    }
    return text;
}

Keystroke random_key(Random& random) {
    static constexpr Keystroke edits[] = {
        keys::enter, keys::backspace, keys::del, keys::alt('l'), keys::up, keys::down, keys::left, keys::right,
        keys::home, keys::end, keys::page_up, keys::page_down, keys::ctrl_home, keys::ctrl_end, keys::tab,
        keys::insert, keys::alt('t'), keys::alt('d'), keys::alt('p'),
    };
    if (below(random, 100) < 50) return platform::keystroke_for(static_cast<std::uint8_t>(0x20 + below(random, 0x5F)));
    return edits[below(random, static_cast<int>(std::size(edits)))];
}

TEST(UndoRandom, as_many_undos_as_steps_give_back_the_document_and_as_many_redos_the_edited_one) {
    for (int seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Random random(static_cast<Random::result_type>(seed));
        UndoRun t;
        t.give_document(random_document(random));
        t.place({.insert_mode = below(random, 3) != 0});
        // A block to paste: two rows, as Alt+M captures them.
        const std::string block = "pq\rrs\r";
        std::copy(block.begin(), block.end(), t.editor.state.block.bytes.begin());
        t.editor.state.block.length = static_cast<std::uint16_t>(block.size());
        std::vector<Keystroke> edits;
        for (int k = 0; k < 60; ++k) edits.push_back(random_key(random));
        t.run_keys(edits);
        const test_support::Seen original = t.seen.front();
        const test_support::Seen edited = t.look();

        // Undo until there is nothing left to take back, which the refusal beep tells.
        std::size_t undos = 0;
        for (const std::size_t tones = t.machine.tones().size(); t.machine.tones().size() == tones && undos <= 1000; ++undos) {
            t.run_keys({keys::alt('u')});
        }
        --undos;
        EXPECT_EQ(t.look().text, original.text);
        EXPECT_EQ(t.look().lengths, original.lengths);
        // Back at the text it was given; only keys that changed nothing (typing on the last
        // line) leave it modified, and they take no step.
        if (undos > 0) {
            EXPECT_FALSE(t.look().modified);
        }
        const std::size_t tones = t.machine.tones().size();
        t.run_keys(std::vector<Keystroke>(undos, keys::alt('e')));
        EXPECT_EQ(t.machine.tones().size(), tones);
        EXPECT_EQ(t.look().text, edited.text);
        EXPECT_EQ(t.look().lengths, edited.lengths);
        EXPECT_EQ(history_of(t.editor, t.editor.state.active).step_count(), undos);
        if (HasFailure()) return;
    }
}

}  // namespace
}  // namespace wup
