// Random keys on random documents: after every key the line index must agree with the
// text, and no byte around the store may have changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "core/keys.h"
#include "core/redraw.h"
#include "document/line_index.h"
#include "platform/keyboard_layout.h"
#include "support/edited_document.h"

namespace wup {
namespace {

using test_support::EditedDocument;
using Random = std::mt19937;

constexpr std::uint8_t guard_byte = 0xA5;
constexpr std::uint16_t guard_paragraphs = 256;
// The guard block and the store fill the whole pool, the store at its very end: a write
// in front of the store shows in the guard, and any access behind it leaves the pool's
// memory, which the sanitizer build reports.
constexpr std::uint32_t pool_kilobytes = 68;

int below(Random& random, int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); }
bool one_in(Random& random, int n) { return below(random, n) == 0; }

// Text as files bring it: mostly letters and spaces, CR LF, lone CRs, LFs and any byte.
// Long texts get longer lines, as real ones have.
std::string random_text(Random& random, std::size_t size) {
    const int line_breaks = size > 1000 ? 3 : 20;  // in every 100 pieces
    std::string text;
    while (text.size() < size) {
        const int piece = below(random, 100);
        if (piece < line_breaks / 2) {
            text += "\r\n";
        } else if (piece < line_breaks * 3 / 4) {
            text += '\r';
        } else if (piece < line_breaks) {
            text += '\n';
        } else if (piece < line_breaks + 10) {
            text += ' ';
        } else if (piece < line_breaks + 15) {
            text += static_cast<char>(below(random, 256));
        } else {
            text += static_cast<char>('a' + below(random, 26));
        }
    }
    text.resize(size);
    return text;
}

// Mostly small documents; one in ten at the edit size limit, cut from `full` (a text of
// max_file_bytes) at a random place, so that making it costs little.
std::string random_document(Random& random, const std::string& full) {
    const int kind = below(random, 10);
    if (kind < 7) return random_text(random, static_cast<std::size_t>(below(random, 200)));
    if (kind < 9) return random_text(random, static_cast<std::size_t>(200 + below(random, 3000)));
    std::string text = full;
    std::rotate(text.begin(), text.begin() + below(random, static_cast<int>(text.size())), text.end());
    text.resize(static_cast<std::size_t>(63940 + below(random, 61)));  // byte counts 63942 to 64002
    return text;
}

Keystroke random_key(Random& random) {
    static constexpr Keystroke keys[] = {
        platform::keys::enter,  platform::keys::backspace, platform::keys::del,      platform::keys::alt('l'),
        platform::keys::up,     platform::keys::down,      platform::keys::left,     platform::keys::right,
        platform::keys::home,   platform::keys::end,       platform::keys::page_up,  platform::keys::page_down,
        platform::keys::ctrl_home, platform::keys::ctrl_end, platform::keys::tab,    platform::keys::insert,
        platform::keys::f(3),   platform::keys::f(4),      platform::keys::f(5),     platform::keys::f(6),
        platform::keys::alt('t'),                  platform::keys::alt('d'),
    };
    if (below(random, 100) < 45) return static_cast<Keystroke>(0x20 + below(random, 0xE0));
    return keys[below(random, static_cast<int>(std::size(keys)))];
}

// Puts the cursor and the window anywhere, the places no key reaches included.
void jump(EditedDocument& t, Random& random) {
    const int window = below(random, 6);
    test_support::Placement p;
    p.window = window < 4 ? test_support::Window::single
               : window < 5 ? test_support::Window::left
                            : test_support::Window::right;
    // Mostly where the window shows lines of the document, sometimes past its end.
    const int lines = t.editor.state.active.line_count;
    p.top_line = static_cast<std::uint16_t>(one_in(random, 4) ? below(random, lines + 25) : below(random, lines));
    const int rows_with_lines = std::clamp(lines - p.top_line, 1, 20);
    p.row = static_cast<std::uint8_t>(one_in(random, 20)  ? below(random, 25)
                                      : one_in(random, 4) ? 2 + below(random, 20)
                                                          : 2 + below(random, rows_with_lines));
    const int first = p.window == test_support::Window::right ? 41 : 1;
    const int last = p.window == test_support::Window::left ? 38 : 78;
    p.column = static_cast<std::uint8_t>(one_in(random, 20) ? below(random, 80) : first + below(random, last - first + 1));
    p.scroll_column = static_cast<std::uint16_t>(one_in(random, 2) ? 0 : below(random, one_in(random, 10) ? 300 : 123));
    p.insert_mode = t.editor.state.insert_mode;
    p.left_margin = static_cast<std::uint16_t>(1 + below(random, 44));
    p.right_margin = static_cast<std::uint16_t>(45 + below(random, 156));
    t.place(p);
}

// A paste of random bytes: CRs act as Enter, control bytes are dropped, the rest is typed.
void start_paste(EditedDocument& t, Random& random) {
    EditorState& state = t.editor.state;
    state.block.length = static_cast<std::uint16_t>(1 + below(random, 40));
    for (std::uint16_t i = 0; i < state.block.length; ++i) {
        state.block.bytes[i] = static_cast<std::uint8_t>(one_in(random, 6) ? 0x0D : below(random, 256));
    }
    state.injected.paste = {true, 0};
    state.injected.paste_column = t.machine.video().cursor_position().column;
}

bool injecting(const EditorState& state) {
    return state.injected.paste.active || state.injected.time.active || state.injected.date.active;
}

TEST(RandomEditing, random_keys_keep_the_index_true_and_every_byte_inside_the_store) {
    EditedDocument t{test_support::MachineSize{.ems_pages = 0, .conventional_kilobytes = pool_kilobytes}};
    const auto guard_block = t.machine.conventional_memory().allocate(guard_paragraphs);
    ASSERT_TRUE(guard_block.ok());
    const std::span<std::uint8_t> guard = t.machine.conventional_memory().block(guard_block.value);
    std::fill(guard.begin(), guard.end(), guard_byte);
    const std::vector<std::uint8_t> untouched_guard(guard.begin(), guard.end());
    t.give_document("");
    const std::span<std::uint8_t> store = document_text(t.editor.machine, t.editor.state.active);
    ASSERT_EQ(guard.data() + guard.size(), store.data());
    ASSERT_EQ(t.machine.conventional_memory().largest_free(), 0);

    Random text_random(0);
    const std::string full = random_text(text_random, max_file_bytes);
    constexpr int sequences = 2000;
    constexpr int keys_per_sequence = 40;
    for (int seed = 1; seed <= sequences; ++seed) {
        Random random(static_cast<Random::result_type>(seed));
        EditorState& state = t.editor.state;
        state.injected.paste.active = state.injected.time.active = state.injected.date.active = false;
        state.insert_mode = !one_in(random, 3);
        t.give_document(random_document(random, full));
        jump(t, random);
        t.machine.set_time({static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()), 0x59});

        for (int k = 0; k < keys_per_sequence; ++k) {
            if (one_in(random, 8)) jump(t, random);
            if (!injecting(state) && one_in(random, 40)) start_paste(t, random);
            if (one_in(random, 30)) t.machine.type_ahead(platform::keys::home);
            if (!injecting(state) && t.machine.keys_left() == 0) {
                t.machine.press(random_key(random));
            }

            // In the split view Tab goes to the other window's document, which this test has
            // not: a typed or pasted Tab moves right instead.
            ObtainedKey key = obtain_keystroke(t.editor);
            if (platform::key_character(key.keystroke) == keys::tab_character && state.windows.split_view) {
                key = {platform::keys::right, false};
            }
            // The redraw reads every line the window shows; one turn in four is enough for it.
            if (dispatch_key(t.editor, key) == Next::redraw && one_in(random, 4)) redraw(t.editor);

            ASSERT_EQ(check_invariants(store, state.active), std::nullopt) << "seed " << seed << ", key " << k;
            ASSERT_EQ(std::memcmp(guard.data(), untouched_guard.data(), guard.size()), 0)
                << "seed " << seed << ", key " << k;
        }
        while (t.machine.keys_left() > 0) t.machine.wait_key();
    }
}

}  // namespace
}  // namespace wup
