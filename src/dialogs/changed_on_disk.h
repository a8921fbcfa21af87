// Before F1 overwrites the document's own file, it asks when another program changed that
// file since the document was loaded from it or last saved to it.
#pragma once

#include <string_view>

#include "platform/dosfs/dos_file_system.h"

namespace wup {

struct Editor;

// Whether `own`, the file the document was loaded from or last saved to, now has another
// size or modification time, or is another file under its name. A file that has gone has
// not changed: a save simply writes it again.
bool changed_on_disk(const platform::DosFileSystem& dos, const platform::HostFile& own);

// Whether the DOS name `name` names `own`: its path, or the very file that is there now
// (another link to it).
bool names_own_file(const platform::DosFileSystem& dos, const platform::HostFile& own, std::string_view name);

// Shows the question over whatever is on the screen and waits for Enter (true: write it)
// or Esc (false); every other key is ignored. The screen is given back as it was.
bool overwrite_changed_file(Editor& editor);

}  // namespace wup
