// Loading the current MS-DOS directory into the store, and the MS-DOS
// drive's current directory and free space.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "browser/browser.h"
#include "browser/dir_load.h"
#include "browser/dir_store.h"
#include "browser/info_line.h"
#include "errors/error_state.h"
#include "platform/dos/dos.h"
#include "settings/globals.h"
#include "ui/dos_helpers.h"
#include "ui/zones.h"

namespace vk {

namespace {

constexpr int SEARCH_ALL_ENTRIES = 0x3F;

// The MS-DOS variant of dir_store.work_record from one find record.
void fill_msdos_record(const host::FindData& found) {
    dir_store.work_record = DirRecord{};
    MsdosRecord& record = dir_store.work_record.msdos;
    const std::size_t length = std::min(found.name.size(), sizeof record.dos_name - 1);
    std::memcpy(record.dos_name, found.name.data(), length);
    record.attributes = found.attributes;
    record.dos_time = found.time;
    record.dos_date = found.date;
    record.size = static_cast<std::int32_t>(std::min<std::uint32_t>(found.size, 0x7FFFFFFF));
}

}  // namespace

void read_current_dir() {
    host::dos_select_drive(settings.msdos_drive);
    settings.current_dir = get_current_directory();
}

long msdos_free_bytes() {
    unsigned sectors_per_cluster = 0;
    unsigned free_clusters = 0;
    unsigned bytes_per_sector = 0;
    error_state.phrase = PH_NONE;
    if (host::dos_get_free_space(settings.msdos_drive + 1, sectors_per_cluster, free_clusters, bytes_per_sector) != 0) {
        return 0;
    }
    const long long bytes = static_cast<long long>(sectors_per_cluster) * free_clusters * bytes_per_sector;
    return static_cast<long>(std::min(bytes, 0x7FFFFFFFLL));
}

void load_msdos_directory() {
    error_state.phrase = PH_LOADING_DIR;
    const std::string spec = msdos_path("*.*");
    host::DosSearch search;
    host::FindData found;
    StoreLoad load;
    // A directory with more files than the store holds fills it and stops;
    // the files after those are never looked at.
    for (int status = host::dos_find_first(spec, SEARCH_ALL_ENTRIES, search, found); status == 0;
         status = host::dos_find_next(search, found)) {
        if ((found.attributes & (host::ATTR_VOLUME_LABEL | host::ATTR_DIRECTORY)) != 0) continue;
        fill_msdos_record(found);
        if (!store_append()) break;
    }
    load.finish(Side::MSDOS);
}

void show_msdos_directory() {
    clear_work_area();
    read_current_dir();
    load_msdos_directory();
    show_info_heading("MSDOS Directory of " + settings.current_dir);
    show_msdos_free();
    browser_state.current_index = 1;
}

void show_msdos_free() {
    char text[40];
    std::snprintf(text, sizeof text, "%ld bytes free", msdos_free_bytes());
    show_info_right(text);
}

}  // namespace vk
