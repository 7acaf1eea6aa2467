#include <cstdio>

#include "cocofs/coco_directory.h"
#include "cocofs/coco_disk.h"
#include "cocofs/disk_basic_check.h"
#include "cocofs/disk_granules.h"
#include "cocofs/granule_table.h"
#include "diskcli/coco_files.h"
#include "diskcli/disk_command.h"
#include "diskcli/disk_messages.h"

namespace vk {

namespace {

// The type's name as the copy's file-type menu words it.
const char* type_name(int type) { return type >= 0 && type < 4 ? COCO_TYPE_MENU_NAMES[type] : "Unknown"; }

}  // namespace

int dir_command(const CommandArgs&) {
    char line[120];
    for (const CocoRecord& record : coco_listing()) {
        const int granules = walk_coco_chain(coco_disk().granule_table, record.first_granule).granules;
        std::snprintf(line, sizeof line, "%-12s %d %-12s %c %3d %8ld", printable(coco_file_name(record)).c_str(),
                      record.file_type, type_name(record.file_type), record.ascii_flag == 0 ? 'B' : 'A', granules,
                      static_cast<long>(record.size));
        *disk_out << line << '\n';
    }
    const int free = count_free_granules();
    std::snprintf(line, sizeof line, "%d grans free, %ld bytes", free, static_cast<long>(free) * GRANULE_SIZE);
    *disk_out << line << '\n';
    return DISK_OK_STATUS;
}

}  // namespace vk
