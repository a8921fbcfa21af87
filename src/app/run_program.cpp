#include "app/run_program.h"

#include <exception>
#include <string>

#include "app/main_loop.h"
#include "core/editor.h"
#include "startup/common_exit.h"
#include "startup/emergency_save.h"
#include "startup/start_up.h"

namespace wup {

void run_program(Machine& machine) {
    Editor editor(machine);
    const UnsavedWorkKept kept(editor);
    try {
        start_up(editor);
        run_main_loop(editor, Next::start_document);
    } catch (const platform::HostEnded& ended) {
        save_unsaved_documents(editor, platform::host_end_cause(ended));
        common_exit(editor, 1);
    } catch (const std::exception& error) {
        // A fault of the program's own: the user's work is kept before it ends.
        save_unsaved_documents(editor, "internal error: " + std::string(error.what()));
        throw;
    }
}

}  // namespace wup
