#include "viewprint/source_file.h"

#include "cocofs/coco_file.h"
#include "errors/error_state.h"
#include "settings/globals.h"

namespace vk {

void source_open(SourceFile& file, Side side, const std::string& name) {
    file.side = side;
    if (side == Side::COCO) {
        file.coco_slot = coco_open(name, COCO_READ_MODE);
        return;
    }
    if (!msdos_reader_open(file.msdos, msdos_path(name))) {
        raise_program_error(PH_OPENING, PE_FILE_NOT_FOUND);
    }
}

void source_close(SourceFile& file) {
    if (file.side == Side::COCO) {
        coco_close(file.coco_slot);
        file.coco_slot = -1;
    } else {
        msdos_reader_close(file.msdos);
    }
}

}  // namespace vk
