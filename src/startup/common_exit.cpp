#include "startup/common_exit.h"

#include "core/editor.h"
#include "document/document_memory.h"

namespace wup {

void common_exit(Editor& editor, int exit_code) {
    const MemoryState& memory = editor.state.memory;
    // Ending the process gives back conventional memory but not expanded-memory pages, so a
    // fatal end after the memory set-up must release them here.
    if (memory.ems_in_use && (memory.ems_flags & (ems_flag::first_pages | ems_flag::second_pages))) {
        release_expanded_memory(editor.machine, editor.state.memory);
    }
    const std::uint8_t start_mode = editor.state.config.start_video_mode;
    if (start_mode != colour_text_mode) editor.machine.video().set_mode(start_mode);
    editor.machine.terminate(exit_code);
    // The compiler cannot see through the virtual call that terminate never returns; ending
    // the same way keeps a machine that did return from running on.
    throw platform::ProcessExit{exit_code};
}

}  // namespace wup
