// When the session ends in a way the user did not choose (the terminal went away, the
// program was told to stop or crashed), every document with unsaved changes is kept in a
// copy beside its file, in the form F1 writes; the next start says when one is there.
#pragma once

#include <string_view>
#include <vector>

#include "core/editor.h"

namespace wup {

// Each document with unsaved changes: its file's DOS name (empty for a new document, which
// has none of its own) and the bytes F1 would write for it.
std::vector<platform::EmergencyCopy> unsaved_documents(Editor& editor);
// Shows `seen` each document with unsaved changes, its text as the store holds it.
void look_at_unsaved_documents(Editor& editor, const platform::Machine::HeldDocumentSeen& seen);

// Writes the copy of each document with unsaved changes and tells the user on standard
// error, one line each, where it went; `cause` says why the session ended.
void save_unsaved_documents(Editor& editor, std::string_view cause);

// At start: tells the user on standard error when the file named on the command line has a
// copy left from a session that ended that way, or a save of it that was cut off before it
// took the file's place: the newest of the copies, the newest of the saves, only the user's own.
void mention_emergency_copy(Editor& editor);

// While it lives, the machine can ask the editor for the copies a crash would write.
class UnsavedWorkKept {
public:
    explicit UnsavedWorkKept(Editor& editor);
    ~UnsavedWorkKept();
    UnsavedWorkKept(const UnsavedWorkKept&) = delete;
    UnsavedWorkKept& operator=(const UnsavedWorkKept&) = delete;

private:
    Machine& machine_;
};

}  // namespace wup
