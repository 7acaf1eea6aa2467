#include "cocofs/file_damage.h"

#include <string>

#include "cocofs/coco_directory.h"
#include "cocofs/coco_disk.h"
#include "cocofs/disk_granules.h"
#include "cocofs/granule_table.h"
#include "errors/error_state.h"

namespace vk {

namespace {

constexpr std::size_t BAD_NAME_LENGTH = 49;

}  // namespace

GranuleUse granules_of_other_files(int skip_sector, int skip_index, const CocoDisk& disk) {
    GranuleUse use{};
    const GranuleTable& granule_table = disk.granule_table;
    const int granules = coco_disk_granules(granule_table, disk);
    for_each_used_entry(
        PH_READING_DIR,
        [&](int sector, int index, const CocoDirEntry& entry) {
            if (static_cast<std::uint8_t>(entry.name[0]) == ENTRY_DELETED ||
                (sector == skip_sector && index == skip_index)) {
                return;
            }
            const ChainWalk walk = walk_granule_chain(granule_table, entry.first_granule, granules);
            for (int i = 0; i < walk.granules; ++i) {
                std::uint8_t& count = use[walk.chain[i]];
                if (count < 0xFF) ++count;
            }
        },
        disk);
    return use;
}

ChainWalk whole_file_chain(std::string_view file_name, int first_granule, const CocoDisk& disk) {
    const ChainWalk walk = walk_coco_chain(disk.granule_table, first_granule, disk);
    if (!chain_is_sound(walk)) raise_damaged_coco_file(file_name);
    return walk;
}

void raise_damaged_coco_file(std::string_view file_name) {
    error_state.bad_name = std::string(file_name.substr(0, BAD_NAME_LENGTH));
    raise_program_error(PH_READING, PE_DAMAGED_COCO_FILE);
}

}  // namespace vk
