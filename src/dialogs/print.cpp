// F2: prints the active window's document on the DOS printer device, unpaginated, or shows
// the printer error box.
#include <span>

#include "core/beep.h"
#include "core/editor.h"

#include "core/screen_output.h"
#include "dialogs/file_dialogs.h"
#include "document/output_text.h"
#include "platform/printer_device.h"

namespace wup {

namespace {

constexpr std::uint8_t text_attribute = 0x70;
constexpr std::uint16_t message_ticks = 60;

// Bit 3 set: no error; bit 4 set: selected (on line); bit 5 clear: paper present.
bool printer_ready(std::uint8_t status) {
    namespace bits = platform::printer_status;
    return (status & bits::no_error) != 0 && (status & bits::selected) != 0 && (status & bits::paper_out) == 0;
}

bool write_all(platform::DosFileSystem& dos, std::uint16_t handle, std::span<const std::uint8_t> bytes) {
    const platform::DosReply<std::size_t> written = dos.write(handle, bytes);
    return written.ok() && written.value == bytes.size();
}

// One byte per write, as a DOS program feeding the printer device does; a failing write
// ends the job there.
bool send(platform::DosFileSystem& dos, std::span<const std::uint8_t> text) {
    const platform::DosReply<std::uint16_t> opened = dos.open("prn", platform::access::write_only);
    if (!opened.ok()) return false;
    bool sent = true;
    for (std::size_t at = 0; sent && at < text.size(); ++at) sent = write_all(dos, opened.value, text.subspan(at, 1));
    sent = sent && write_all(dos, opened.value, std::span(printer_end).first(1)) &&
           write_all(dos, opened.value, std::span(printer_end).subspan(1));
    // The printer may report a job that went wrong only when it ends.
    const bool closed = dos.close(opened.value) == platform::DosError::none;
    return sent && closed;
}

void printer_error(Editor& editor) {
    const bool saved = editor.state.memory.second_present;
    if (saved) save_screen(editor);
    open_box(editor, boxes::printer_error);
    write_text(editor, "Printer Error...", text_attribute, 12, 33);
    error_triple(editor);
    Machine& machine = editor.machine;
    machine.wait_ticks(static_cast<std::uint16_t>(machine.ticks()), message_ticks);
    close_box(editor, boxes::printer_error, editor.state.box_background);
    if (saved) restore_screen(editor);
}

}  // namespace

Next print_file(Editor& editor) {
    if (!printer_ready(editor.machine.printer_status())) {
        printer_error(editor);
        return Next::redraw;
    }
    // A document of nothing but blanks and line ends has nothing to print.
    const std::span<const std::uint8_t> text = text_to_print(document_bytes(editor.machine, editor.state.active));
    if (text.empty() || !send(editor.machine.dos(), text)) printer_error(editor);
    return Next::redraw;
}

}  // namespace wup
