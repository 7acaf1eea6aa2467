// What the tests ask of the layers that the programs never do: how many
// files are open on either side, a printer job waited out, a directory
// entry made or refused as the COCO file system's own writers make it.
#pragma once

namespace vk {

// COCO file slots open now.
int coco_open_slot_count();
// store_in_free_entry, a full directory raising "Directory full" while
// reading the directory.
void create_coco_entry();

namespace host {

// Host files open now through the DOS handles.
int open_handle_count();
// dos_printer_finish for as long as the job takes.
void dos_printer_close();

}  // namespace host
}  // namespace vk
