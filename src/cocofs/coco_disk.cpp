#include "cocofs/coco_disk.h"

#include "cocodisk/diskette_parameters.h"
#include "settings/globals.h"

namespace vk {

namespace {

std::shared_ptr<CocoDisk> program_disk;

}  // namespace

std::shared_ptr<CocoDisk> mount_coco_disk(int drive) {
    auto disk = std::make_shared<CocoDisk>();
    disk->drive = drive;
    disk->parameters = &diskette_parameters.coco_table;
    return disk;
}

CocoDisk& coco_disk() {
    if (!program_disk || program_disk->drive != settings.coco_drive)
        program_disk = mount_coco_disk(settings.coco_drive);
    return *program_disk;
}

void reset_coco_disk() { program_disk.reset(); }

}  // namespace vk
