// The file a view or a print reads, on either side, one byte at a time.
#pragma once

#include <string>

#include "browser/dir_store.h"
#include "cocofs/coco_file.h"
#include "viewprint/msdos_reader.h"

namespace vk {

struct SourceFile {
    Side side = Side::COCO;
    int coco_slot = -1;  // COCO: the file's slot
    MsdosReader msdos;   // MSDOS: the stream
};

// Opens name for reading on side. COCO failures are raised by the COCO file
// handles; an MS-DOS file DOS will not open is "Selected file not found"
// while opening the file.
void source_open(SourceFile& file, Side side, const std::string& name);
// The next byte (0-255), or -1 at the end of the file (on the MS-DOS side
// also after a read error).
inline int source_read_byte(SourceFile& file) {
    if (file.side == Side::COCO) return coco_read_byte(file.coco_slot);
    return msdos_reader_byte(file.msdos);
}
void source_close(SourceFile& file);

}  // namespace vk
