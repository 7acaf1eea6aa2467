#include "cocofs/coco_file.h"

#include <cassert>
#include <cstring>
#include <new>

#include "cocofs/coco_directory.h"
#include "cocofs/coco_disk.h"
#include "cocofs/disk_basic_check.h"
#include "cocofs/file_damage.h"
#include "cocofs/granule_chain.h"
#include "cocofs/granule_table.h"
#include "errors/error_state.h"

namespace vk {

std::array<std::unique_ptr<CocoFile>, MAX_COCO_FILES> coco_files;

namespace {

CocoFile& open_file(int slot) {
    assert(slot >= 0 && slot < MAX_COCO_FILES && coco_files[slot]);
    return *coco_files[slot];
}

// The first empty slot with a new zero-filled record, or -1.
int allocate_file_slot() {
    for (int slot = 0; slot < MAX_COCO_FILES; ++slot) {
        if (!coco_files[slot]) {
            coco_files[slot].reset(new (std::nothrow) CocoFile{});
            return coco_files[slot] ? slot : -1;
        }
    }
    return -1;
}

int take_slot() {
    const int slot = allocate_file_slot();
    if (slot < 0) raise_program_error(PH_OPENING, PE_TOO_MANY_COCO_FILES);
    return slot;
}

int open_for_reading(std::string_view file_name, const CocoName& name, const CocoExtension& ext, CocoDisk& disk) {
    if (!find_coco_entry(name, ext, disk)) raise_program_error(PH_OPENING, PE_FILE_NOT_FOUND);
    const int entry_sector = disk.dir.found_sector;
    const int entry_index = disk.dir.found_index;
    const CocoDirEntry entry = disk.dir.entry_scratch;
    // Only a whole file is read: a damaged chain would give a short or a
    // mixed-up copy.
    const ChainWalk walk = whole_file_chain(file_name, entry.first_granule, disk);
    const int slot = take_slot();
    CocoFile& file = *coco_files[slot];
    file.disk = disk.shared_from_this();
    file.mode = COCO_READ_MODE;
    file.dir_sector = entry_sector;
    file.entry_index = entry_index;
    file.buffer_limit = GRANULE_SIZE;
    file.buffer_index = GRANULE_SIZE + 1;  // past the limit: the first read loads
    file.granule = entry.first_granule;
    file.position = 0;
    file.last_sector_bytes = entry.last_sector_bytes;
    file.last_granule_sectors = walk.last_value - GRANULE_LAST;
    file.size = coco_file_size(walk, file.last_sector_bytes);
    return slot;
}

// A new file named file_name; the granule table has been read.
int open_for_writing(std::string_view file_name, int type, CocoDisk& disk) {
    CocoDirectoryState& coco_dir = disk.dir;
    CocoName name;
    CocoExtension ext;
    normalize_coco_name(file_name, name);
    normalize_coco_extension(file_name, ext);
    const int slot = take_slot();
    CocoFile& file = *coco_files[slot];
    file.disk = disk.shared_from_this();
    file.mode = type;
    file.written_name = std::string(file_name);
    file.buffer_limit = GRANULE_SIZE;
    file.granule = allocate_granule(disk);
    std::memcpy(coco_dir.entry_scratch.name, name, COCO_NAME_LENGTH);
    std::memcpy(coco_dir.entry_scratch.ext, ext, COCO_EXT_LENGTH);
    coco_dir.entry_scratch.file_type = static_cast<std::uint8_t>(type);
    coco_dir.entry_scratch.ascii_flag = type == COCO_ASCII_TEXT ? ASCII_FLAG_TEXT : ASCII_FLAG_BINARY;
    file.ascii_flag = coco_dir.entry_scratch.ascii_flag;
    coco_dir.entry_scratch.first_granule = static_cast<std::uint8_t>(file.granule);
    coco_dir.entry_scratch.last_sector_bytes = 0;
    if (!store_in_free_entry(disk)) raise_program_error(PH_READING_DIR, PE_DIRECTORY_FULL);
    file.dir_sector = coco_dir.found_sector;
    file.entry_index = coco_dir.found_index;
    return slot;
}

void load_next_granule(CocoFile& file) {
    read_granule(file.granule, file.buffer.data(), PH_READING, *file.disk);
    file.granule = file.disk->granule_table[file.granule];  // past the last granule: never loaded
    file.buffer_index = 0;
}

void flush_granule(CocoFile& file) {
    if (file.position > GRANULE_SIZE) {
        const int next = allocate_granule(*file.disk);
        file.disk->granule_table[file.granule] = static_cast<std::uint8_t>(next);
        write_granule_table(*file.disk);
        file.granule = next;
    }
    write_granule(file.granule, file.buffer.data(), PH_WRITING, *file.disk);
    file.buffer_index = 0;
}

// Last granule's table value and the entry's byte count of a file written.
void finish_written_file(CocoFile& file) {
    CocoDisk& disk = *file.disk;
    CocoDirectoryState& coco_dir = disk.dir;
    const int waiting = file.buffer_index;
    const int sectors = (waiting + COCO_SECTOR_SIZE - 1) / COCO_SECTOR_SIZE;
    if (waiting > 0) flush_granule(file);
    disk.granule_table[file.granule] = static_cast<std::uint8_t>(GRANULE_LAST + sectors);
    write_granule_table(disk);
    read_directory_track(file.dir_sector, coco_dir.directory_sector, PH_UPDATING_DIR, disk);
    CocoDirEntry entry = entry_at(coco_dir.directory_sector, file.entry_index);
    entry.last_sector_bytes = static_cast<std::uint16_t>(waiting - (sectors - 1) * COCO_SECTOR_SIZE);
    swap_word_bytes(&entry.last_sector_bytes);
    entry.ascii_flag = file.ascii_flag;
    store_entry(coco_dir.directory_sector, file.entry_index, entry);
    write_directory_track(file.dir_sector, coco_dir.directory_sector, PH_UPDATING_DIR, disk);
}

// A replacement, complete under its own name, takes the place of the old
// file: the old one is deleted, then the new one renamed.
void finish_replacement(const CocoFile& file) {
    if (file.final_name.empty()) return;
    delete_coco_file(file.final_name, *file.disk);
    rename_coco_file(file.written_name, file.final_name, *file.disk);
}

}  // namespace

void coco_replace_at_close(int slot, std::string_view final_name) {
    open_file(slot).final_name = std::string(final_name);
}

int coco_open(std::string_view file_name, int type, CocoDisk& disk) {
    CocoName name;
    CocoExtension ext;
    normalize_coco_name(file_name, name);
    normalize_coco_extension(file_name, ext);
    if (type != COCO_READ_MODE) refuse_foreign_diskette(PH_OPENING, disk);
    read_granule_table(disk);
    if (type == COCO_READ_MODE) return open_for_reading(file_name, name, ext, disk);
    remove_coco_file(file_name, disk);
    return open_for_writing(file_name, type, disk);
}

int coco_read_byte(int slot) {
    CocoFile& file = open_file(slot);
    if (file.position >= file.size) return -1;
    if (file.buffer_index >= file.buffer_limit) load_next_granule(file);
    ++file.position;
    return file.buffer[file.buffer_index++];
}

int coco_read_block(int slot, std::uint8_t* destination, int count) {
    int stored = 0;
    while (stored < count) {
        const int byte = coco_read_byte(slot);
        if (byte < 0) break;
        destination[stored++] = static_cast<std::uint8_t>(byte);
    }
    return stored;
}

int coco_write_byte(int slot, int byte) {
    CocoFile& file = open_file(slot);
    if (file.buffer_index >= file.buffer_limit) flush_granule(file);
    ++file.position;
    file.buffer[file.buffer_index++] = static_cast<std::uint8_t>(byte);
    return byte;
}

int coco_write_block(int slot, const std::uint8_t* source, int count) {
    for (int i = 0; i < count; ++i) coco_write_byte(slot, source[i]);
    return count;
}

void coco_set_ascii_flag(int slot, std::uint8_t flag) { open_file(slot).ascii_flag = flag; }

void coco_close(int slot) {
    if (slot < 0 || slot >= MAX_COCO_FILES || !coco_files[slot]) return;
    if (coco_files[slot]->mode != COCO_READ_MODE) {
        finish_written_file(*coco_files[slot]);
        finish_replacement(*coco_files[slot]);
    }
    coco_files[slot].reset();
}

void coco_release_all() {
    for (auto& file : coco_files) file.reset();
}

int coco_open_slot_count() {
    int open = 0;
    for (const auto& file : coco_files) {
        if (file) ++open;
    }
    return open;
}

void reset_cocofs_state() {
    coco_release_all();
    reset_coco_disk();
}

}  // namespace vk
