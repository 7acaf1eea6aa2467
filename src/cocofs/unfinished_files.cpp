#include "cocofs/unfinished_files.h"

#include <array>
#include <cstring>

#include "cocodisk/sector_io.h"
#include "cocofs/coco_directory.h"
#include "cocofs/coco_file.h"
#include "cocofs/disk_granules.h"
#include "cocofs/granule_chain.h"
#include "cocofs/granule_table.h"
#include "settings/globals.h"

namespace vk {

namespace {

constexpr int DIRECTORY_SECTORS = LAST_DIRECTORY_SECTOR - FIRST_DIRECTORY_SECTOR + 1;

using GranuleMarks = std::array<bool, MAX_GRANULE_COUNT>;

// The granule table and the directory as they are on the diskette.
struct DiskView {
    GranuleTable table{};
    std::array<SectorBuffer, DIRECTORY_SECTORS> directory{};
};

// Diskette calls that report their failure instead of raising it.
bool read_track_sector(int sector, SectorBuffer& buffer) {
    return coco_read_sector(settings.coco_drive, 0, DIRECTORY_TRACK, sector, buffer.data()) == 0;
}

bool write_track_sector(int sector, const SectorBuffer& buffer) {
    return coco_write_sector(settings.coco_drive, 0, DIRECTORY_TRACK, sector, buffer.data()) == 0;
}

bool read_view(DiskView& view) {
    if (!read_track_sector(GAT_SECTOR, view.table)) return false;
    for (int i = 0; i < DIRECTORY_SECTORS; ++i) {
        if (!read_track_sector(FIRST_DIRECTORY_SECTOR + i, view.directory[i])) return false;
    }
    return true;
}

// Marks the granules of a walked chain.
void mark_chain(GranuleMarks& marks, const ChainWalk& walk) {
    for (int i = 0; i < walk.granules; ++i) marks[walk.chain[i]] = true;
}

// Granules that the chains of the live entries reach.
GranuleMarks reached_granules(const DiskView& view) {
    GranuleMarks reached{};
    const int granules = coco_disk_granules(view.table);
    for (const SectorBuffer& sector : view.directory) {
        for (int index = 0; index < ENTRIES_PER_SECTOR; ++index) {
            const CocoDirEntry entry = entry_at(sector, index);
            const auto first = static_cast<std::uint8_t>(entry.name[0]);
            if (first == ENTRY_NEVER_USED) return reached;
            if (first == ENTRY_DELETED) continue;
            mark_chain(reached, walk_granule_chain(view.table, entry.first_granule, granules));
        }
    }
    return reached;
}

// Whether a live entry of the directory has the name of file_name.
bool directory_has(const DiskView& view, const std::string& file_name) {
    CocoName name;
    CocoExtension ext;
    normalize_coco_name(file_name, name);
    normalize_coco_extension(file_name, ext);
    for (const SectorBuffer& sector : view.directory) {
        for (int index = 0; index < ENTRIES_PER_SECTOR; ++index) {
            const CocoDirEntry entry = entry_at(sector, index);
            const auto first = static_cast<std::uint8_t>(entry.name[0]);
            if (first == ENTRY_NEVER_USED) return false;
            if (first != ENTRY_DELETED && std::memcmp(entry.name, name, COCO_NAME_LENGTH) == 0 &&
                std::memcmp(entry.ext, ext, COCO_EXT_LENGTH) == 0) {
                return true;
            }
        }
    }
    return false;
}

// The file's own entry, deleted (take_back) or given its final name; false
// when the sector could not be written. An entry that is not the file's any
// more is left alone.
bool change_own_entry(DiskView& view, const CocoFile& file, bool rename) {
    if (file.dir_sector < FIRST_DIRECTORY_SECTOR) return true;  // none was made
    SectorBuffer& sector = view.directory[file.dir_sector - FIRST_DIRECTORY_SECTOR];
    CocoDirEntry entry = entry_at(sector, file.entry_index);
    const auto first = static_cast<std::uint8_t>(entry.name[0]);
    if (first == ENTRY_DELETED || first == ENTRY_NEVER_USED || entry.first_granule != file.first_granule) {
        return true;
    }
    if (rename) {
        CocoName name;
        CocoExtension ext;
        normalize_coco_name(file.final_name, name);
        normalize_coco_extension(file.final_name, ext);
        std::memcpy(entry.name, name, COCO_NAME_LENGTH);
        std::memcpy(entry.ext, ext, COCO_EXT_LENGTH);
    } else {
        entry.name[0] = static_cast<char>(ENTRY_DELETED);
    }
    store_entry(sector, file.entry_index, entry);
    return write_track_sector(file.dir_sector, sector);
}

// Frees the granules of candidates that no live entry reaches; writes the
// table when one was freed.
void free_unreached(DiskView& view, const GranuleMarks& candidates) {
    const GranuleMarks reached = reached_granules(view);
    bool changed = false;
    for (int granule = 0; granule < MAX_GRANULE_COUNT; ++granule) {
        if (candidates[granule] && !reached[granule] && view.table[granule] != GRANULE_FREE &&
            !granule_kept_for_other_system(view.table, granule)) {
            view.table[granule] = GRANULE_FREE;
            changed = true;
        }
    }
    if (changed) write_track_sector(GAT_SECTOR, view.table);
}

void add_chain(GranuleMarks& candidates, const GranuleTable& table, int first_granule) {
    if (first_granule >= 0) mark_chain(candidates, walk_coco_chain(table, first_granule));
}

// Granules of the delete in progress, noted before its directory write.
GranuleMarks granules_being_freed{};
bool delete_in_progress = false;

// One file still open for writing. A complete replacement whose old file is
// gone already gets its name (the old file's granules are those
// of the delete in progress). Any other file is deleted and its granules
// become candidates to free. False when a diskette call failed.
bool take_back(DiskView& view, const CocoFile& file, GranuleMarks& candidates) {
    const bool finish = file.complete && !file.final_name.empty() && !directory_has(view, file.final_name);
    if (!finish) {
        add_chain(candidates, view.table, file.first_granule);
        if (file.taken_granule >= 0) candidates[file.taken_granule] = true;
    }
    return change_own_entry(view, file, finish);
}

bool writing_any() {
    for (const auto& file : coco_files) {
        if (file && file->mode != COCO_READ_MODE) return true;
    }
    return false;
}

void take_back_all() {
    DiskView view;
    if (!read_view(view)) return;
    GranuleMarks candidates = granules_being_freed;
    for (const auto& file : coco_files) {
        if (file && file->mode != COCO_READ_MODE && !take_back(view, *file, candidates)) return;
    }
    free_unreached(view, candidates);
}

}  // namespace

void coco_take_back_unfinished() {
    if (delete_in_progress || writing_any()) take_back_all();
    note_delete_finished();
}

void note_delete_started(const ChainWalk& walk) {
    granules_being_freed = {};
    mark_chain(granules_being_freed, walk);
    delete_in_progress = true;
}

void note_delete_finished() {
    granules_being_freed = {};
    delete_in_progress = false;
}

}  // namespace vk
