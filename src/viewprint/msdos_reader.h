// A small buffered byte reader over an MS-DOS file, as the view and the
// print read it. The host file closes itself when the reader goes, so an
// operation that ends through a failure never leaves it open.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dos/dos.h"

namespace vk {

// The file is read in blocks of this many bytes.
constexpr unsigned MSDOS_READ_BLOCK = 64 * 1024;

struct MsdosReader {
    host::DosFile file;
    std::vector<std::uint8_t> buffer;  // MSDOS_READ_BLOCK bytes once open
    unsigned count = 0;                // bytes in buffer
    unsigned next = 0;                 // next byte to hand out
    bool ended = false;                // end of file or a read error seen
};

// Opens the file at the DOS path for reading, its bytes as they are.
// Returns false when DOS refuses.
bool msdos_reader_open(MsdosReader& reader, const std::string& path);
// The next byte (0-255), or -1 at the end of the file; a read error ends
// the file too.
inline int msdos_reader_byte(MsdosReader& reader);
// Reads the next block; false at the end of the file or after a read error.
bool msdos_reader_fill(MsdosReader& reader);

inline int msdos_reader_byte(MsdosReader& reader) {
    if (reader.next >= reader.count && !msdos_reader_fill(reader)) return -1;
    return reader.buffer[reader.next++];
}
void msdos_reader_close(MsdosReader& reader);

}  // namespace vk
