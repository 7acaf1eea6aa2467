// The Format menu's operation on the COCO drive.
#pragma once

namespace vk {

// The Format menu's "Yes": formats the diskette in settings.coco_drive with a progress
// line on row 2; a failed track ends the operation. The argument (the menu
// item index) is not used.
void format_coco_diskette(int menu_index);

}  // namespace vk
