// The parts of the screen that do not change from key to key: the frame, the file name in
// the bottom frame, and the status line with byte count and memory label.
#pragma once

#include "core/next.h"

namespace wup {

struct Editor;

void draw_screen_frame(Editor& editor);  // clears the whole screen first
void clear_file_name_area(Editor& editor);
void draw_file_name(Editor& editor);
void draw_byte_count(Editor& editor);
// The bottom frame names the active document anew, with its byte count.
void redraw_file_name_and_byte_count(Editor& editor);
void draw_status_texts(Editor& editor);
void draw_memory_label(Editor& editor);

}  // namespace wup
