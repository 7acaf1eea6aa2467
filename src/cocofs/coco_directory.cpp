#include "cocofs/coco_directory.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include "cocofs/coco_disk.h"
#include "cocofs/disk_basic_check.h"
#include "cocofs/disk_granules.h"
#include "cocofs/file_damage.h"
#include "cocofs/granule_chain.h"
#include "cocofs/granule_table.h"
#include "errors/error_state.h"

namespace vk {

static_assert(std::endian::native == std::endian::little, "the PC's byte order of last_sector_bytes is little-endian");

CocoDirEntry entry_at(const SectorBuffer& sector, int index) {
    CocoDirEntry entry;
    std::memcpy(&entry, sector.data() + index * DIR_ENTRY_BYTES, DIR_ENTRY_BYTES);
    return entry;
}

void store_entry(SectorBuffer& sector, int index, const CocoDirEntry& entry) {
    std::memcpy(sector.data() + index * DIR_ENTRY_BYTES, &entry, DIR_ENTRY_BYTES);
}

void for_each_used_entry(Phrase phrase, const std::function<void(int, int, const CocoDirEntry&)>& visit,
                         const CocoDisk& disk) {
    SectorBuffer sector{};
    for (int number = FIRST_DIRECTORY_SECTOR; number <= LAST_DIRECTORY_SECTOR; ++number) {
        read_directory_track(number, sector, phrase, disk);
        for (int index = 0; index < ENTRIES_PER_SECTOR; ++index) {
            const CocoDirEntry entry = entry_at(sector, index);
            if (static_cast<std::uint8_t>(entry.name[0]) == ENTRY_NEVER_USED) return;
            visit(number, index, entry);
        }
    }
}

void swap_word_bytes(void* field) {
    auto* bytes = static_cast<std::uint8_t*>(field);
    std::swap(bytes[0], bytes[1]);
}

bool find_coco_entry(const CocoName& name, const CocoExtension& ext, CocoDisk& disk) {
    CocoDirectoryState& coco_dir = disk.dir;
    for (int sector = FIRST_DIRECTORY_SECTOR; sector <= LAST_DIRECTORY_SECTOR; ++sector) {
        read_directory_track(sector, coco_dir.directory_sector, PH_READING_DIR, disk);
        for (int index = 0; index < ENTRIES_PER_SECTOR; ++index) {
            const CocoDirEntry entry = entry_at(coco_dir.directory_sector, index);
            if (std::memcmp(entry.name, name, COCO_NAME_LENGTH) == 0 &&
                std::memcmp(entry.ext, ext, COCO_EXT_LENGTH) == 0) {
                coco_dir.found_sector = sector;
                coco_dir.found_index = index;
                coco_dir.entry_scratch = entry;
                swap_word_bytes(&coco_dir.entry_scratch.last_sector_bytes);
                return true;
            }
            if (static_cast<std::uint8_t>(entry.name[0]) == ENTRY_NEVER_USED) return false;
        }
    }
    return false;
}

bool store_in_free_entry(CocoDisk& disk) {
    CocoDirectoryState& coco_dir = disk.dir;
    for (int sector = FIRST_DIRECTORY_SECTOR; sector <= LAST_NEW_ENTRY_SECTOR; ++sector) {
        read_directory_track(sector, coco_dir.directory_sector, PH_READING_DIR, disk);
        for (int index = 0; index < ENTRIES_PER_SECTOR; ++index) {
            const auto first = coco_dir.directory_sector[index * DIR_ENTRY_BYTES];
            if (first == ENTRY_DELETED || first == ENTRY_NEVER_USED) {
                coco_dir.found_sector = sector;
                coco_dir.found_index = index;
                store_entry(coco_dir.directory_sector, index, coco_dir.entry_scratch);
                write_directory_track(sector, coco_dir.directory_sector, PH_READING_DIR, disk);
                return true;
            }
        }
    }
    return false;
}

bool find_coco_file(std::string_view file_name, CocoDisk& disk) {
    CocoName name;
    CocoExtension ext;
    normalize_coco_name(file_name, name);
    normalize_coco_extension(file_name, ext);
    return find_coco_entry(name, ext, disk);
}

void delete_coco_file(std::string_view file_name, CocoDisk& disk) {
    refuse_foreign_diskette(PH_DELETING, disk);
    remove_coco_file(file_name, disk);
}

void erase_coco_file_named(std::string_view file_name, CocoDisk& disk) {
    if (!find_coco_file(file_name, disk)) raise_program_error(PH_DELETING, PE_FILE_NOT_FOUND);
    delete_coco_file(file_name, disk);
}

void remove_coco_file(std::string_view file_name, CocoDisk& disk) {
    CocoDirectoryState& coco_dir = disk.dir;
    GranuleTable& granule_table = disk.granule_table;
    read_granule_table(disk);
    if (!find_coco_file(file_name, disk)) return;
    // A granule that another entry's chain also uses stays taken: freeing it
    // would let a new file overwrite that file. Nor is a granule the table
    // keeps for another system ever freed.
    const GranuleUse others = granules_of_other_files(coco_dir.found_sector, coco_dir.found_index, disk);
    ChainWalk walk = walk_coco_chain(granule_table, coco_dir.entry_scratch.first_granule, disk);
    walk.granules =
        static_cast<int>(std::remove_if(walk.chain.begin(), walk.chain.begin() + walk.granules,
                                        [&](std::uint8_t g) {
                                            return others[g] != 0 || granule_kept_for_other_system(granule_table, g);
                                        }) -
                         walk.chain.begin());
    coco_dir.directory_sector[coco_dir.found_index * DIR_ENTRY_BYTES] = ENTRY_DELETED;
    write_directory_track(coco_dir.found_sector, coco_dir.directory_sector, PH_DELETING, disk);
    for (int i = 0; i < walk.granules; ++i) granule_table[walk.chain[i]] = GRANULE_FREE;
    write_granule_table(disk);
}

void rename_coco_file(std::string_view old_name, std::string_view new_name, CocoDisk& disk) {
    CocoDirectoryState& coco_dir = disk.dir;
    refuse_foreign_diskette(PH_RENAMING, disk);
    if (!find_coco_file(old_name, disk)) return;
    CocoName name;
    CocoExtension ext;
    normalize_coco_name(new_name, name);
    normalize_coco_extension(new_name, ext);
    CocoDirEntry entry = entry_at(coco_dir.directory_sector, coco_dir.found_index);
    std::memcpy(entry.name, name, COCO_NAME_LENGTH);
    std::memcpy(entry.ext, ext, COCO_EXT_LENGTH);
    store_entry(coco_dir.directory_sector, coco_dir.found_index, entry);
    write_directory_track(coco_dir.found_sector, coco_dir.directory_sector, PH_RENAMING, disk);
}

}  // namespace vk
