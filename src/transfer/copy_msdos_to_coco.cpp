#include <cstdio>

#include "browser/dir_store.h"
#include "cocodisk/coco_disk_lock.h"
#include "cocofs/ascii_flag.h"
#include "cocofs/coco_file.h"
#include "cocofs/coco_space.h"
#include "cocofs/disk_basic_check.h"
#include "errors/error_state.h"
#include "settings/globals.h"
#include "transfer/copy.h"
#include "transfer/copy_buffer.h"
#include "ui/colors.h"
#include "ui/zones.h"

namespace vk {

int copy_msdos_to_coco(const std::string& name, int type) {
    char text[120];
    refuse_foreign_diskette(PH_OPENING);
    if (dir_store.work_record.msdos.size > coco_space_for(name)) {
        std::snprintf(text, sizeof text, "Insufficient COCO free space for file %s", name.c_str());
        show_message(text, hi_text());
        return 0;
    }
    int handle = -1;
    if (host::dos_open(msdos_path(name), host::OpenMode::Read, handle) != 0) {
        raise_program_error(PH_OPENING, PE_FILE_NOT_FOUND);
    }
    const host::DosFile input(handle);
    // The old file of this name goes first; a failure from here on rolls the
    // diskette back to it (the recovery).
    const int slot = coco_open(name, type);
    long bytes = 0;
    AsciiFlagScan content;  // a BASIC program or data file is flagged by what it holds
    for (;;) {
        const unsigned n = read_msdos_block(copy_buffer.data(), 1, COPY_BUFFER_SIZE, input);
        if (n == 0) break;
        ascii_flag_feed(content, {copy_buffer.data(), n});
        coco_write_block(slot, copy_buffer.data(), static_cast<int>(n));
        bytes += n;
    }
    coco_set_ascii_flag(slot, ascii_flag_of(content, type));
    coco_close(slot);
    coco_disk_file_finished();
    std::snprintf(text, sizeof text, "MSDOS file %s copied, %ld bytes", name.c_str(), bytes);
    show_message(text, normal_text());
    return 1;
}

}  // namespace vk
