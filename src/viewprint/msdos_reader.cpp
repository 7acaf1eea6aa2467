#include "viewprint/msdos_reader.h"

namespace vk {

bool msdos_reader_open(MsdosReader& reader, const std::string& path) {
    int handle = -1;
    if (host::dos_open(path, host::OpenMode::Read, handle) != 0) return false;
    reader.file = host::DosFile(handle);
    reader.buffer.resize(MSDOS_READ_BLOCK);
    reader.count = 0;
    reader.next = 0;
    reader.ended = false;
    return true;
}

bool msdos_reader_fill(MsdosReader& reader) {
    if (reader.ended) return false;
    unsigned got = 0;
    const int status =
        host::dos_read(reader.file.handle(), reader.buffer.data(), static_cast<unsigned>(reader.buffer.size()), got);
    if (status != 0 || got == 0) {
        reader.ended = true;
        return false;
    }
    reader.count = got;
    reader.next = 0;
    return true;
}

void msdos_reader_close(MsdosReader& reader) { reader.file.close(); }

}  // namespace vk
