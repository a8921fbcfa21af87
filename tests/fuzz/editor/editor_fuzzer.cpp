// The whole editor on the test machine, started on a small document and driven by any
// stream of keystrokes: whatever the keys do, the document's line index must agree with its
// text whenever the editor waits for the next key. F9 (the shell) and Alt+X (the exit) are
// left out of the stream: each would end the run or leave the editor.
#include <fuzzer/FuzzedDataProvider.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "document/line_index.h"
#include "fuzz_check.h"
#include "platform/keyboard_layout.h"
#include "startup/start_up.h"
#include "support/editor_on_test_machine.h"

namespace wup::fuzz {
namespace {

using platform::Keystroke;
namespace keys = platform::keys;

constexpr std::uint8_t shell_scan = 0x43;  // F9
constexpr std::uint8_t exit_scan = 0x2D;   // Alt+X

bool left_out(Keystroke key) {
    const std::uint8_t character = platform::key_character(key);
    const std::uint8_t scan = platform::key_scan_code(key);
    // The editor takes character E0h (the grey keys) as 0.
    return (character == 0 || character == 0xE0) && (scan == shell_scan || scan == exit_scan);
}

// The keys that mean something to the editor or its dialogs.
std::vector<Keystroke> editor_keys() {
    std::vector<Keystroke> named = {
        keys::enter,          keys::escape,    keys::backspace,  keys::tab,
        keys::shift_tab,      keys::up,        keys::down,       keys::left,
        keys::right,          keys::home,      keys::end,        keys::page_up,
        keys::page_down,      keys::insert,    keys::del,        keys::ctrl_home,
        keys::ctrl_end,       keys::ctrl_left, keys::ctrl_right, keys::ctrl_page_up,
        keys::ctrl_page_down, keys::ctrl_f(1),
    };
    for (int n = 1; n <= 10; ++n) named.push_back(keys::f(n));
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        named.push_back(platform::alt_keystroke(static_cast<std::uint8_t>(letter)));
        named.push_back(platform::ctrl_keystroke(static_cast<std::uint8_t>(letter)));
    }
    std::erase_if(named, left_out);
    return named;
}

// One keystroke from the input: mostly a key the editor knows or printable ASCII, now and
// then any 16-bit value.
Keystroke next_key(FuzzedDataProvider& input, const std::vector<Keystroke>& named) {
    const std::uint8_t choice = input.ConsumeIntegral<std::uint8_t>();
    if (choice < 0x60) return named[choice % named.size()];
    if (choice < 0xF0) return platform::keystroke_for(static_cast<std::uint8_t>(0x20 + (choice - 0x60) % 0x5F));
    return input.ConsumeIntegral<Keystroke>();
}

void write_file(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace
}  // namespace wup::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace wup;
    using namespace wup::fuzz;
    static const std::vector<Keystroke> named = editor_keys();
    FuzzedDataProvider input(data, size);

    platform::TestMachineSetup setup;
    setup.command_tail = " doc.txt";
    test_support::EditorOnTestMachine t{setup};
    // The document, and files for the load dialog and its picker to find.
    write_file(t.drive.path() / "doc.txt", input.ConsumeRandomLengthString(2048));
    write_file(t.drive.path() / "other.txt", "one\r\ntwo\rthree\n");
    write_file(t.drive.path() / "sub" / "long file name.text", std::string(300, 'x'));

    while (input.remaining_bytes() > 0) {
        const Keystroke key = next_key(input, named);
        if (!left_out(key)) t.machine.press(key);
    }
    std::size_t keys_taken = 0;
    t.machine.on_wait_key([&] {
        const WindowRecord& record = t.editor.state.active;
        const auto fault = check_invariants(document_text(t.editor.machine, record), record);
        require(!fault, "after " + std::to_string(keys_taken) + " keys: " + fault.value_or(""));
        ++keys_taken;
    });
    try {
        start_up(t.editor);
        run_main_loop(t.editor, Next::start_document);
    } catch (const platform::ScriptEnded&) {
    } catch (const platform::ProcessExit&) {
    }
    return 0;
}
