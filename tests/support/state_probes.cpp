#include "support/state_probes.h"

#include "cocofs/coco_directory.h"
#include "cocofs/coco_file.h"
#include "errors/error_state.h"
#include "platform/dos/dos.h"
#include "platform/dos/dos_state.h"

namespace vk {

int coco_open_slot_count() {
    int open = 0;
    for (const auto& file : coco_files) {
        if (file) ++open;
    }
    return open;
}

void create_coco_entry() {
    if (!store_in_free_entry()) raise_program_error(PH_READING_DIR, PE_DIRECTORY_FULL);
}

namespace host {

int open_handle_count() {
    int count = 0;
    for (const OpenFile& file : dos_state.handles) count += file.fd >= 0 ? 1 : 0;
    return count;
}

void dos_printer_close() {
    while (!dos_printer_finish(100)) {
    }
}

}  // namespace host
}  // namespace vk
