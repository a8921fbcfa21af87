#include "startup/start_up.h"

#include <exception>
#include <string>
#include <string_view>

#include "core/editor.h"
#include "core/modes.h"
#include "document/document_memory.h"
#include "startup/common_exit.h"
#include "startup/emergency_save.h"
#include "startup/options.h"
#include "startup/usage.h"

namespace wup {

namespace {

constexpr std::string_view banner = "WUP.EXE  Version 1.0\r\n";
// A little over one second on the BIOS clock.
constexpr std::uint16_t banner_pause_ticks = 20;

constexpr std::uint16_t shortest_page = 25;
constexpr std::uint16_t longest_page = 99;
constexpr std::uint16_t default_page_length = 60;

constexpr std::string_view drive_letters = "abcdefghijklmnopqrstuvwxyz";

// Bits 12 to 15 of the flags register stay set on an 8086 and cannot be set on a 286 in
// real mode; only a 386 or later lets bits 12 to 14 be cleared and set.
bool processor_is_386(const Machine& machine) {
    constexpr std::uint16_t high_four = 0xF000;
    constexpr std::uint16_t bits_12_to_14 = 0x7000;
    if ((machine.flags_after_writing(0) & high_four) == high_four) return false;
    return (machine.flags_after_writing(bits_12_to_14) & bits_12_to_14) != 0;
}

[[noreturn]] void fail(Editor& editor, std::string_view message) {
    editor.machine.console_write(message);
    common_exit(editor, 1);
}

void put_default_drive(Editor& editor) {
    const std::uint8_t drive = editor.machine.dos().default_drive();
    if (drive >= drive_letters.size()) return;  // no letter: the names keep their c:
    const auto letter = static_cast<std::uint8_t>(drive_letters[drive]);
    EditorState& state = editor.state;
    state.start.new_name[0] = letter;
    state.start.new_name_2[0] = letter;
    state.windows.right_record.file_name[0] = letter;
}

}  // namespace

void start_up(Editor& editor) {
    Machine& machine = editor.machine;
    EditorState& state = editor.state;
    platform::Video& video = machine.video();

    state.memory.ems_flags = 0;
    state.active.index = state.first_index.data();
    state.insert_mode = true;
    video.set_cursor_shape(insert_cursor_shape);
    state.config.start_video_mode = video.mode();

    if (!processor_is_386(machine)) fail(editor, "Sorry, need 386+");
    if (video.ega_information().colour_mono != 0) fail(editor, "Sorry, need ega+ monitor...");
    if (state.config.start_video_mode != colour_text_mode) video.set_mode(colour_text_mode);

    split_command_tail(state, machine.psp().command_tail);
    put_default_drive(editor);
    if (scan_options(state)) show_usage_and_end(editor);
    if (state.config.page_length < shortest_page || state.config.page_length > longest_page) {
        state.config.page_length = default_page_length;
    }

    // The set-up has written its own message when it fails.
    if (!set_up_first_document(editor.machine, editor.state.memory, editor.state.active)) common_exit(editor, 1);

    // Said while the normal screen still shows, so that the user sees it with the banner.
    mention_emergency_copy(editor);
    machine.console_write(banner);
    const auto banner_tick = static_cast<std::uint16_t>(machine.ticks());
    machine.wait_ticks(banner_tick, banner_pause_ticks);
}

}  // namespace wup
