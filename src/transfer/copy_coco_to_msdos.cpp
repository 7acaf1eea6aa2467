#include <cstdio>

#include "browser/dir_load.h"
#include "browser/dir_store.h"
#include "cocofs/coco_file.h"
#include "errors/error_state.h"
#include "errors/messages.h"
#include "platform/dos/dos_errors.h"
#include "settings/globals.h"
#include "transfer/copy.h"
#include "transfer/copy_buffer.h"
#include "ui/colors.h"
#include "ui/zones.h"

namespace vk {

std::array<std::uint8_t, COPY_BUFFER_SIZE> copy_buffer{};

namespace {

// Whether the existing file at path may not be rewritten (a read-only file
// or a directory): such a target is refused before anything is read, as
// its create would be.
bool target_refused(const std::string& path) {
    constexpr int ALL_ENTRIES = host::ATTR_READ_ONLY | host::ATTR_HIDDEN | host::ATTR_SYSTEM | host::ATTR_DIRECTORY;
    host::DosSearch search;
    host::FindData found;
    if (host::dos_find_first(path, ALL_ENTRIES, search, found) != 0) return false;
    return (found.attributes & (host::ATTR_READ_ONLY | host::ATTR_DIRECTORY)) != 0;
}

// In a wildcard run a name MS-DOS cannot hold is passed over like a file
// without room: its refusal is shown and the run goes on. Returns whether
// name was refused so.
bool skip_refused_name(const std::string& name) {
    if (!recovery_state.wildcard_selected) return false;
    const char bad = msdos_bad_char(name);
    if (bad == 0) return false;
    show_message(error_message(ERROR_PROGRAM, PE_BAD_MSDOS_CHAR, bad, name.substr(0, 49)), hi_text());
    return true;
}

}  // namespace

// The copy goes to a temporary file beside the target, which takes the
// target's place only once the last byte is written and the file closed: a
// copy that fails on the way leaves an existing MS-DOS file as it was and no
// part of the new one. The space test does not count the old file's space
// as free, so a copy that passes it has room for both files at once.
int copy_coco_to_msdos(const std::string& name) {
    char text[120];
    if (dir_store.work_record.coco.size > msdos_free_bytes()) {
        std::snprintf(text, sizeof text, "Insufficient MSDOS free space for file %s", name.c_str());
        show_message(text, hi_text());
        return 0;
    }
    if (skip_refused_name(name)) return 0;
    check_msdos_name(name);
    // Opening the COCO file first refuses a missing or damaged one before
    // anything is made on the MS-DOS side (its check walks every chain once).
    const int slot = coco_open(name, COCO_READ_MODE);
    const std::string target = msdos_path(name);
    if (target_refused(target)) raise_program_error(PH_OPENING, PE_DISK_FULL);
    host::DosTemporaryFile output;
    if (output.create(settings.current_dir) != 0) raise_program_error(PH_OPENING, PE_DISK_FULL);
    long bytes = 0;
    for (;;) {
        const int n = coco_read_block(slot, copy_buffer.data(), COPY_BUFFER_SIZE);
        if (n == 0) break;
        unsigned written = 0;
        const int status = host::dos_write(output.handle(), copy_buffer.data(), static_cast<unsigned>(n), written);
        if (status != 0 || written < static_cast<unsigned>(n)) {
            coco_close(slot);
            raise_program_error(PH_WRITING, PE_DISK_FULL);
        }
        bytes += n;
    }
    coco_close(slot);
    if (output.close() != 0) raise_program_error(PH_WRITING, PE_DISK_FULL);
    error_state.phrase = PH_RENAMING;
    const int status = output.replace(target);
    // The same refusal for a target that became read-only meanwhile.
    if (status == host::DOS_ACCESS_DENIED) raise_program_error(PH_OPENING, PE_DISK_FULL);
    if (status != 0) raise_error(ERROR_MSDOS, PH_RENAMING, status);
    error_state.phrase = PH_NONE;
    std::snprintf(text, sizeof text, "COCO file %s copied, %ld bytes", name.c_str(), bytes);
    show_message(text, normal_text());
    return 1;
}

}  // namespace vk
