// The main screen as a whole: its frame, the status texts and the counts
// of the file store.
#pragma once

namespace vk {

void draw_main_screen();
// The count of loaded files, beside the panels.
void show_loaded();
// The selected MS-DOS and COCO drives, beside the panels.
void show_drives();

// The ownership notice on row 0.
extern const char* const OWNERSHIP_NOTICE;

}  // namespace vk
