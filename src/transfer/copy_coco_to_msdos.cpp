#include <cstdio>

#include "app/globals.h"
#include "app/zones.h"
#include "browser/dir_load.h"
#include "browser/dir_store.h"
#include "cocofs/coco_file.h"
#include "cocofs/file_damage.h"
#include "errors/error_state.h"
#include "transfer/copy.h"
#include "transfer/copy_buffer.h"
#include "ui/colors.h"

namespace vk {

std::array<std::uint8_t, COPY_BUFFER_SIZE> copy_buffer{};

int copy_coco_to_msdos(const std::string& name) {
    char text[120];
    if (work_record.coco.size > msdos_free_bytes()) {
        std::snprintf(text, sizeof text, "Insufficient MSDOS free space for file %s", name.c_str());
        show_message(text, hi_text());
        return 0;
    }
    const std::string path = msdos_path(name);
    check_msdos_name(name);
    refuse_damaged_coco_file(name);
    int handle = -1;
    if (host::dos_create(path, handle) != 0) raise_error(ERROR_PROGRAM, PH_OPENING, PE_DISK_FULL);
    host::DosFile output(handle);
    const int slot = coco_open(name, COCO_READ_MODE);
    long bytes = 0;
    for (;;) {
        const int n = coco_read_block(slot, copy_buffer.data(), COPY_BUFFER_SIZE);
        if (n == 0) break;
        unsigned written = 0;
        const int status = host::dos_write(output.handle(), copy_buffer.data(),
                                           static_cast<unsigned>(n), written);
        if (status != 0 || written < static_cast<unsigned>(n)) {
            coco_close(slot);
            output.close();
            raise_error(ERROR_PROGRAM, PH_WRITING, PE_DISK_FULL);
        }
        bytes += n;
    }
    coco_close(slot);
    if (output.close() != 0) raise_error(ERROR_PROGRAM, PH_WRITING, PE_DISK_FULL);
    std::snprintf(text, sizeof text, "COCO file %s copied, %ld bytes", name.c_str(), bytes);
    show_message(text, normal_text());
    return 1;
}

}  // namespace vk
