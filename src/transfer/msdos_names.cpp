#include <cstring>

#include "errors/error_state.h"
#include "transfer/copy.h"

namespace vk {

namespace {

// Characters MS-DOS refuses in a file name, in the order they are tested.
constexpr const char* BAD_MSDOS_CHARS = " |]\\[?>=<;:/,+*\"";

}  // namespace

char msdos_bad_char(const std::string& name) {
    int periods = 0;
    for (char c : name) {
        if (c == '.') ++periods;
        if (c != '\0' && std::strchr(BAD_MSDOS_CHARS, c) != nullptr) return c;
    }
    if (periods > 1) return '.';
    // A COCO name of blanks only leaves nothing before the period; MS-DOS
    // has no file without a name.
    if (name.empty()) return ' ';
    if (name.front() == '.') return '.';
    return 0;
}

void check_msdos_name(const std::string& name) {
    error_state.bad_name = name.substr(0, 49);
    if (const char bad = msdos_bad_char(name)) {
        error_state.bad_char = bad;
        raise_program_error(PH_OPENING, PE_BAD_MSDOS_CHAR);
    }
}

unsigned read_msdos_block(std::uint8_t* buffer, unsigned size, unsigned count, const host::DosFile& file) {
    const unsigned wanted = size * count;
    unsigned total = 0;
    while (total < wanted) {
        unsigned got = 0;
        if (host::dos_read(file.handle(), buffer + total, wanted - total, got) != 0 || got == 0) {
            break;
        }
        total += got;
    }
    return total;
}

}  // namespace vk
