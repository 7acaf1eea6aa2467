#include "support/dir_fixtures.h"

#include <sys/time.h>

#include <cstring>

#include "browser/dir_load.h"
#include "browser/main_screen.h"
#include "cocodisk/diskette_parameters.h"
#include "settings/globals.h"
#include "ui/zones.h"

namespace vk::test {

namespace {

constexpr long GRANULE = 2304;
constexpr long SECTOR = 256;

}  // namespace

std::uint8_t* CocoImage::slot_bytes(int slot) { return bytes.data() + coco_offset(17, 3 + slot / 8) + 32 * (slot % 8); }

CocoImage& CocoImage::file(const char* name_ext, long size, int type, int ascii_flag) {
    const long granules = size == 0 ? 1 : (size + GRANULE - 1) / GRANULE;
    const long in_last = size - (granules - 1) * GRANULE;  // 0 only for an empty file
    const long sectors = (in_last + SECTOR - 1) / SECTOR;
    const long last_bytes = in_last == 0 ? SECTOR : in_last - (sectors - 1) * SECTOR;
    std::uint8_t* gat = gat_of(bytes);
    const int first = next_granule;
    for (long g = 0; g < granules; ++g) {
        const int here = next_granule++;
        gat[here] =
            g + 1 < granules ? static_cast<std::uint8_t>(next_granule) : static_cast<std::uint8_t>(0xC0 + sectors);
    }
    entry(name_ext, type, first, static_cast<int>(last_bytes));
    slot_bytes(next_slot - 1)[12] = static_cast<std::uint8_t>(ascii_flag);
    return *this;
}

CocoImage& CocoImage::entry(const char* name_ext, int type, int first_granule, int last_sector_bytes) {
    put_dir_entry(bytes, 3 + next_slot / 8, next_slot % 8, name_ext, type, first_granule, last_sector_bytes);
    ++next_slot;
    return *this;
}

CocoImage& CocoImage::delete_last() {
    slot_bytes(next_slot - 1)[0] = 0x00;
    return *this;
}

std::time_t local_moment(int year, int month, int day, int hour, int minute, int second) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;
    return std::mktime(&local);
}

void set_mtime(const std::filesystem::path& path, std::time_t when) {
    const timeval times[2] = {{when, 0}, {when, 0}};
    ::utimes(path.c_str(), times);
}

void set_local_mtime(const std::filesystem::path& path, int year, int month, int day, int hour, int minute,
                     int second) {
    set_mtime(path, local_moment(year, month, day, hour, minute, second));
}

CocoRecord coco_record(const char* name_ext, long size, int type, int ascii_flag) {
    CocoRecord record{};
    std::memcpy(record.name, name_ext, 8);
    std::memcpy(record.ext, name_ext + 8, 3);
    record.file_type = static_cast<std::uint8_t>(type);
    record.ascii_flag = static_cast<std::uint8_t>(ascii_flag);
    record.size = static_cast<std::int32_t>(size);
    return record;
}

MsdosRecord msdos_record(const char* dos_name, long size, std::uint16_t date, std::uint16_t time,
                         std::uint8_t attributes) {
    MsdosRecord record{};
    std::strncpy(record.dos_name, dos_name, sizeof record.dos_name - 1);
    record.size = static_cast<std::int32_t>(size);
    record.dos_date = date;
    record.dos_time = time;
    record.attributes = attributes;
    return record;
}

namespace {

void open_store(unsigned capacity) {
    settings.files_max = capacity;
    settings.store_bytes = static_cast<long>(capacity) * DIR_RECORD_BYTES;
    store_open();
}

}  // namespace

void fill_coco_store(const std::vector<CocoRecord>& records, unsigned capacity) {
    open_store(capacity);
    for (const CocoRecord& record : records) {
        dir_store.work_record.coco = record;
        store_append();
    }
    dir_store.loaded_side = Side::COCO;
}

void fill_msdos_store(const std::vector<MsdosRecord>& records, unsigned capacity) {
    open_store(capacity);
    for (const MsdosRecord& record : records) {
        dir_store.work_record.msdos = record;
        store_append();
    }
    dir_store.loaded_side = Side::MSDOS;
}

void start_without_menu() {
    settings.files_max = 9999;
    settings.store_bytes = 9999L * DIR_RECORD_BYTES;
    prepare_coco_parameters();
    read_current_dir();
    draw_main_screen();
}

std::string record_name(unsigned i) {
    store_read(i);
    if (dir_store.loaded_side == Side::COCO) return std::string(dir_store.work_record.coco.name, 11);
    return dir_store.work_record.msdos.dos_name;
}

}  // namespace vk::test
