// A small buffered byte reader over an MS-DOS file, as the view and the
// print read it. The host file closes itself when the reader goes, so an
// operation that ends through a failure never leaves it open.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/dos/dos.h"

namespace vk {

struct MsdosReader {
    host::DosFile file;
    std::array<std::uint8_t, 512> buffer{};
    unsigned count = 0;  // bytes in buffer
    unsigned next = 0;   // next byte to hand out
    bool ended = false;  // end of file or a read error seen
};

// Opens the file at the DOS path for reading, its bytes as they are.
// Returns false when DOS refuses.
bool msdos_reader_open(MsdosReader& reader, const std::string& path);
// The next byte (0-255), or -1 at the end of the file; a read error ends
// the file too.
int msdos_reader_byte(MsdosReader& reader);
void msdos_reader_close(MsdosReader& reader);

}  // namespace vk
