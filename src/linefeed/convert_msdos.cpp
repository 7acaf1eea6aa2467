#include <array>
#include <vector>

#include "browser/picker.h"
#include "errors/error_state.h"
#include "linefeed/linefeed.h"
#include "linefeed/linefeed_rule.h"
#include "platform/dos/dos.h"
#include "settings/globals.h"
#include "ui/zones.h"

namespace vk {

namespace {

constexpr unsigned BLOCK_BYTES = 512;

// Writes bytes in full to the temporary file; a short write is a full disk.
// The files close (temporary first) as the raise leaves their scope.
void write_converted(const host::DosFile& temp, const std::vector<std::uint8_t>& bytes) {
    if (bytes.empty()) return;
    const auto count = static_cast<unsigned>(bytes.size());
    unsigned written = 0;
    const int status = host::dos_write(temp.handle(), bytes.data(), count, written);
    if (status != 0 || written != count) raise_program_error(PH_WRITING, PE_DISK_FULL);
}

// Streams source into temp by the mode's rule, a block at a time; returns
// the line feeds added or removed, modulo 65536.
std::uint16_t convert_stream(int mode, const host::DosFile& source, const host::DosFile& temp) {
    std::array<std::uint8_t, BLOCK_BYTES> block{};
    std::vector<std::uint8_t> out;
    out.reserve(2 * BLOCK_BYTES);
    std::uint16_t count = 0;
    for (;;) {
        unsigned got = 0;
        const int status = host::dos_read(source.handle(), block.data(), BLOCK_BYTES, got);
        // A source that cannot be read to its end must not replace itself.
        if (status != 0) raise_error(ERROR_MSDOS, PH_READING, status);
        if (got == 0) return count;
        out.clear();
        for (unsigned i = 0; i < got; ++i) {
            count = static_cast<std::uint16_t>(
                count + convert_byte(mode, block[i], [&out](std::uint8_t b) { out.push_back(b); }));
        }
        write_converted(temp, out);
    }
}

}  // namespace

void convert_msdos_file(int mode) {
    work_title = mode == LF_INSERT ? "[ Insert MSDOS Linefeeds ]" : "[ Remove MSDOS Linefeeds ]";
    const auto name = pick_msdos_file();
    if (!name) return;
    refuse_linefeed_temp(*name);
    const std::string source_path = msdos_path(*name);
    const std::string temp_path = msdos_path(LINEFEED_TEMP_NAME);

    int handle = -1;
    if (host::dos_open(source_path, host::OpenMode::Read, handle) != 0) {
        raise_program_error(PH_OPENING, PE_FILE_NOT_FOUND);
    }
    host::DosFile source(handle);
    if (host::dos_create(temp_path, handle) != 0) {
        raise_program_error(PH_OPENING, PE_DISK_FULL);
    }
    host::DosFile temp(handle);

    const std::uint16_t count = convert_stream(mode, source, temp);
    source.close();
    // Closing writes what is still buffered; the source stays untouched
    // when that fails.
    if (temp.close() != 0) raise_program_error(PH_WRITING, PE_DISK_FULL);

    // Only now, with the converted copy complete, does it take the source's
    // place, in one step and under the source's own host name. A source DOS
    // may not delete (read-only) is refused as its delete would be, and the
    // converted text stays as the temporary file.
    const int refused = host::dos_replace(temp_path, source_path);
    if (refused != 0) raise_error(ERROR_MSDOS, PH_DELETING, refused);
    report_linefeeds(mode, count, "MSDOS", *name);
}

}  // namespace vk
