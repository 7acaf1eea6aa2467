#include "browser/dir_store.h"
#include "browser/picker.h"
#include "cocodisk/coco_disk_lock.h"
#include "cocofs/coco_directory.h"
#include "cocofs/coco_file.h"
#include "linefeed/linefeed.h"
#include "linefeed/linefeed_rule.h"
#include "ui/zones.h"

namespace vk {

void convert_coco_file(int mode) {
    CocoDiskLock coco_disk_lock;
    work_title = mode == LF_INSERT ? "[ Insert COCO Linefeeds ]" : "[ Remove COCO Linefeeds ]";
    const auto name = pick_coco_file();
    if (!name) return;
    refuse_linefeed_temp(*name);
    const int source = coco_open(*name, COCO_READ_MODE);
    // A new file of the source's type, with the ASCII flag every new file of
    // that type gets.
    const int temp = coco_open(LINEFEED_TEMP_NAME, dir_store.work_record.coco.file_type);
    // Once the converted copy is complete, closing it deletes the source and
    // gives the copy its name; a failure before the end rolls the diskette
    // back to the source alone.
    coco_replace_at_close(temp, *name);
    std::uint16_t count = 0;
    for (int byte = coco_read_byte(source); byte >= 0; byte = coco_read_byte(source)) {
        count = static_cast<std::uint16_t>(count + convert_byte(mode, static_cast<std::uint8_t>(byte),
                                                                [temp](std::uint8_t b) { coco_write_byte(temp, b); }));
    }
    coco_close(source);
    coco_close(temp);
    coco_disk_file_finished();
    report_linefeeds(mode, count, "COCO", *name);
}

}  // namespace vk
