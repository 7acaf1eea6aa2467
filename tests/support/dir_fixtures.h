// Directory contents for the browser tests: COCO files laid out on a
// diskette image with their granule chains, host files with chosen dates,
// and the store filled directly.
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "browser/dir_store.h"
#include "support/coco_disk.h"

namespace vk::test {

// A COCO diskette being filled: every file takes the next free granules in
// order and the next directory slot.
class CocoImage {
public:
    CocoImage() : bytes(blank_coco_image()) {}
    // Adds a file of size bytes (name_ext: 11 blank-padded characters); the
    // chain and the byte count follow from the size as Disk BASIC writes them.
    CocoImage& file(const char* name_ext, long size, int type = 0, int ascii_flag = 0);
    // Puts a raw entry in the next slot, with no granules of its own.
    CocoImage& entry(const char* name_ext, int type, int first_granule, int last_sector_bytes);
    // Marks the most recent entry deleted (first byte 0x00).
    CocoImage& delete_last();
    void write(const std::filesystem::path& path) const { write_file(path, bytes); }

    Bytes bytes;
    int next_slot = 0;
    int next_granule = 0;

private:
    std::uint8_t* slot_bytes(int slot);
};

// Packed DOS date and time.
constexpr std::uint16_t dos_date(int year, int month, int day) {
    return static_cast<std::uint16_t>(((year - 1980) << 9) | (month << 5) | day);
}
constexpr std::uint16_t dos_time(int hour, int minute, int second) {
    return static_cast<std::uint16_t>((hour << 11) | (minute << 5) | (second / 2));
}

// Sets a host file's modification time to a local date and time.
// The moment of a local date and time, and a file's modification time.
std::time_t local_moment(int year, int month, int day, int hour, int minute, int second);
void set_mtime(const std::filesystem::path& path, std::time_t when);
void set_local_mtime(const std::filesystem::path& path, int year, int month, int day, int hour, int minute, int second);

CocoRecord coco_record(const char* name_ext, long size, int type = 0, int ascii_flag = 0);
MsdosRecord msdos_record(const char* dos_name, long size, std::uint16_t date = 0, std::uint16_t time = 0,
                         std::uint8_t attributes = 0x20);

// Opens a store of capacity records holding the given records of one side.
void fill_coco_store(const std::vector<CocoRecord>& records, unsigned capacity = 9999);
void fill_msdos_store(const std::vector<MsdosRecord>& records, unsigned capacity = 9999);

// For tests that call the browser or a picker without the primary menu:
// the start-up steps they rely on (store capacity 9999, COCO parameters,
// settings.current_dir of A:) and the main screen.
void start_without_menu();

// The 11 name and extension characters of store record i, as stored for
// COCO, as the DOS name for MS-DOS.
std::string record_name(unsigned i);

}  // namespace vk::test
