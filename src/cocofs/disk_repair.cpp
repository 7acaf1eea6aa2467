#include "cocofs/disk_repair.h"

#include <algorithm>
#include <array>

#include "cocofs/coco_sectors.h"
#include "cocofs/granule_table.h"
#include "errors/error_state.h"

namespace vk {

namespace {

// The granules that the chains of files reach.
std::array<bool, MAX_GRANULE_COUNT> reached_granules(const std::vector<DiskFile>& files) {
    std::array<bool, MAX_GRANULE_COUNT> reached{};
    for (const DiskFile& file : files) {
        for (int i = 0; i < file.walk.granules; ++i) {
            const int granule = file.walk.chain[static_cast<std::size_t>(i)];
            reached[static_cast<std::size_t>(granule)] = true;
        }
    }
    return reached;
}

// An unfinished file's entry goes, with the granules of its chain that no
// kept file reaches (one freed with an earlier removal is not freed again).
RepairChange removal(const GranuleTable& table, const DiskFile& file, const std::array<bool, MAX_GRANULE_COUNT>& kept,
                     std::array<bool, MAX_GRANULE_COUNT>& freed) {
    RepairChange change{RepairKind::REMOVE_UNFINISHED_FILE, file.slot, {}, unfinished_file_problem(file)};
    for (int i = 0; i < file.walk.granules; ++i) {
        const auto granule = static_cast<std::size_t>(file.walk.chain[static_cast<std::size_t>(i)]);
        if (kept[granule] || freed[granule] || granule_kept_for_other_system(table, static_cast<int>(granule)))
            continue;
        freed[granule] = true;
        change.granules.push_back(static_cast<int>(granule));
    }
    return change;
}

}  // namespace

RepairPlan plan_disk_repair(const DirectoryTrack& track) {
    const std::vector<DiskFile> files = disk_files(track);
    std::vector<DiskFile> kept;
    std::copy_if(files.begin(), files.end(), std::back_inserter(kept),
                 [](const DiskFile& file) { return !file_unfinished(file); });
    const std::array<bool, MAX_GRANULE_COUNT> kept_granules = reached_granules(kept);
    RepairPlan plan;
    std::array<bool, MAX_GRANULE_COUNT> freed{};
    for (const DiskFile& file : files) {
        if (file_unfinished(file)) plan.changes.push_back(removal(track.granule_table, file, kept_granules, freed));
    }
    for (const int granule : unowned_granules(track, files)) {
        plan.changes.push_back({RepairKind::FREE_GRANULE, 0, {granule}, unowned_granule_problem(track, granule)});
    }
    // What the check still finds once the changes are made.
    DirectoryTrack repaired = track;
    apply_disk_repair(plan, repaired);
    plan.unmended = disk_problems(repaired);
    return plan;
}

void apply_disk_repair(const RepairPlan& plan, DirectoryTrack& track) {
    for (const RepairChange& change : plan.changes) {
        if (change.kind == RepairKind::REMOVE_UNFINISHED_FILE) {
            SectorBuffer& sector = track.directory[static_cast<std::size_t>(change.slot / ENTRIES_PER_SECTOR)];
            sector[static_cast<std::size_t>(change.slot % ENTRIES_PER_SECTOR * DIR_ENTRY_BYTES)] = ENTRY_DELETED;
        }
        for (const int granule : change.granules) track.granule_table[static_cast<std::size_t>(granule)] = GRANULE_FREE;
    }
}

void write_repaired_track(const DirectoryTrack& before, const DirectoryTrack& repaired, const CocoDisk& disk) {
    for (int i = 0; i < DIRECTORY_SECTORS; ++i) {
        const auto index = static_cast<std::size_t>(i);
        if (repaired.directory[index] != before.directory[index]) {
            write_directory_track(FIRST_DIRECTORY_SECTOR + i, repaired.directory[index], PH_UPDATING_DIR, disk);
        }
    }
    if (repaired.granule_table != before.granule_table) {
        write_directory_track(GAT_SECTOR, repaired.granule_table, PH_WRITING_GAT, disk);
    }
}

}  // namespace vk
