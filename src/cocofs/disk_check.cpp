#include "cocofs/disk_check.h"

#include <algorithm>
#include <cstdio>

#include "cocofs/disk_granules.h"
#include "cocofs/os9_identification.h"
#include "errors/error_state.h"

namespace vk {

namespace {

std::string trimmed(const char* text, int length) {
    std::string out(text, static_cast<std::size_t>(length));
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

std::string hex_byte(int value) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", static_cast<unsigned>(value & 0xFF));
    return text;
}

DiskFile read_file_entry(const DirectoryTrack& track, int slot) {
    DiskFile file;
    file.slot = slot;
    file.entry =
        entry_at(track.directory[static_cast<std::size_t>(slot / ENTRIES_PER_SECTOR)], slot % ENTRIES_PER_SECTOR);
    file.name = trimmed(file.entry.name, COCO_NAME_LENGTH) + "." + trimmed(file.entry.ext, COCO_EXT_LENGTH);
    file.walk = walk_granule_chain(track.granule_table, file.entry.first_granule, track.granules);
    if (file.walk.damaged) {
        const auto* begin = file.walk.chain.begin();
        const bool revisited =
            std::find(begin, begin + file.walk.granules, file.walk.last_value) != begin + file.walk.granules;
        (revisited ? file.loops : file.leaves_disk) = true;
    }
    return file;
}

bool ends_finished(const DiskFile& file) {
    return !file.walk.damaged && file.walk.last_value >= GRANULE_LAST &&
           file.walk.last_value <= GRANULE_LAST + GRANULE_SECTORS;
}

using Problems = std::vector<std::string>;
using DiskFiles = std::vector<DiskFile>;

void check_chains(const DirectoryTrack&, const DiskFiles& files, Problems& problems) {
    for (const DiskFile& file : files) {
        if (file.loops) {
            problems.push_back(file.name + ": granule chain loops back to granule " +
                               std::to_string(file.walk.last_value));
        }
        if (file.leaves_disk) {
            problems.push_back(file.name + ": granule chain leaves the disk at granule " +
                               std::to_string(file.walk.last_value));
        }
        if (!file.walk.damaged && !ends_finished(file) && !file_unfinished(file)) {
            problems.push_back(file.name + ": granule chain ends on table value " + hex_byte(file.walk.last_value));
        }
    }
}

void note_shared_granules(const DirectoryTrack&, const DiskFiles& files, Problems& notes) {
    std::array<std::string, MAX_GRANULE_COUNT> owner;
    for (const DiskFile& file : files) {
        for (int i = 0; i < file.walk.granules; ++i) {
            const int granule = file.walk.chain[static_cast<std::size_t>(i)];
            std::string& first = owner[static_cast<std::size_t>(granule)];
            if (!first.empty()) {
                notes.push_back("granule " + std::to_string(granule) + " is in the chains of " + first + " and " +
                                file.name);
            } else {
                first = file.name;
            }
        }
    }
}

// The granules marked used or reserved that no file's chain reaches.
std::vector<int> unreached_granules(const DirectoryTrack& track, const std::vector<DiskFile>& files) {
    std::array<bool, MAX_GRANULE_COUNT> owned{};
    for (const DiskFile& file : files) {
        for (int i = 0; i < file.walk.granules; ++i) owned[file.walk.chain[static_cast<std::size_t>(i)]] = true;
    }
    // Granules the table keeps for another system are nobody's on purpose.
    std::vector<int> unowned;
    for (int granule = 0; granule < track.granules; ++granule) {
        const int value = track.granule_table[static_cast<std::size_t>(granule)];
        if (!owned[static_cast<std::size_t>(granule)] && value != GRANULE_FREE &&
            !granule_kept_for_other_system(track.granule_table, granule)) {
            unowned.push_back(granule);
        }
    }
    return unowned;
}

void note_other_system_half(const DirectoryTrack& track, const DiskFiles& files, Problems& notes) {
    if (table_keeps_other_system_half(track.granule_table)) {
        notes.push_back("granules 0 to " + std::to_string(OTHER_SYSTEM_HALF - 1) + " are kept for another system");
    }
    if (track.holds_os9) {
        const std::size_t kept = unreached_granules(track, files).size();
        if (kept != 0) {
            notes.push_back(std::to_string(kept) + " granules no file reaches are kept for the OS-9 file system");
        }
    }
}

void check_entries(const DirectoryTrack&, const DiskFiles& files, Problems& problems) {
    for (const DiskFile& file : files) {
        if (file.entry.file_type > COCO_ASCII_TEXT) {
            problems.push_back(file.name + ": file type " + std::to_string(file.entry.file_type) +
                               " is not one of 0 to 3");
        }
        if (file.entry.ascii_flag != ASCII_FLAG_BINARY && file.entry.ascii_flag != ASCII_FLAG_TEXT) {
            problems.push_back(file.name + ": ASCII flag " + hex_byte(file.entry.ascii_flag) +
                               " is neither 0x00 nor 0xFF");
        }
        if (file.stored_bytes() > COCO_SECTOR_SIZE) {
            problems.push_back(file.name + ": last sector holds " + std::to_string(file.stored_bytes()) +
                               " bytes, more than a sector");
        }
        if (file_unfinished(file)) problems.push_back(unfinished_file_problem(file));
    }
}

void check_unowned_granules(const DirectoryTrack& track, const DiskFiles& files, Problems& problems) {
    for (const int granule : unowned_granules(track, files)) {
        problems.push_back(unowned_granule_problem(track, granule));
    }
}

// The rules of a disk check, in the order their lines are given; each is
// given the live entries, read from the track once for all of them.
using DiskRule = void (*)(const DirectoryTrack&, const DiskFiles&, Problems&);
constexpr DiskRule DISK_RULES[] = {check_chains, check_entries, check_unowned_granules};
// And those of its notes.
constexpr DiskRule DISK_NOTES[] = {note_shared_granules, note_other_system_half};

}  // namespace

void read_whole_directory_track(DirectoryTrack& track, const CocoDisk& disk) {
    read_directory_track(GAT_SECTOR, track.granule_table, PH_LOADING_DIR, disk);
    for (int i = 0; i < DIRECTORY_SECTORS; ++i) {
        read_directory_track(FIRST_DIRECTORY_SECTOR + i, track.directory[static_cast<std::size_t>(i)], PH_LOADING_DIR,
                             disk);
    }
    track.granules = coco_disk_granules(track.granule_table, disk);
    // A track 0 that cannot be read is the check's to report, not this look's.
    track.holds_os9 = coco_disk_shows_os9(disk);
}

std::vector<DiskFile> disk_files(const DirectoryTrack& track) {
    std::vector<DiskFile> files;
    files.reserve(DIRECTORY_SLOTS);
    for (int slot = 0; slot < DIRECTORY_SLOTS; ++slot) {
        const std::uint8_t first = track.directory[static_cast<std::size_t>(slot / ENTRIES_PER_SECTOR)]
                                                  [(slot % ENTRIES_PER_SECTOR) * DIR_ENTRY_BYTES];
        if (first == ENTRY_NEVER_USED) break;
        if (first != ENTRY_DELETED) files.push_back(read_file_entry(track, slot));
    }
    return files;
}

bool file_unfinished(const DiskFile& file) { return !file.walk.damaged && file.walk.last_value == GRANULE_RESERVED; }

std::string unfinished_file_problem(const DiskFile& file) {
    return file.name + ": last granule still reserved, the file was never finished";
}

std::vector<int> unowned_granules(const DirectoryTrack& track, const std::vector<DiskFile>& files) {
    // On a disk that also holds OS-9, what no file reaches is OS-9's.
    if (track.holds_os9) return {};
    return unreached_granules(track, files);
}

std::string unowned_granule_problem(const DirectoryTrack& track, int granule) {
    const int value = track.granule_table[static_cast<std::size_t>(granule)];
    return "granule " + std::to_string(granule) +
           (value == GRANULE_RESERVED ? " is reserved" : " is marked used (" + hex_byte(value) + ")") +
           " but in no file's chain";
}

std::vector<std::string> chain_problems(const DirectoryTrack& track) {
    Problems problems;
    check_chains(track, disk_files(track), problems);
    return problems;
}

std::vector<std::string> shared_granules(const DirectoryTrack& track) {
    Problems notes;
    note_shared_granules(track, disk_files(track), notes);
    return notes;
}

std::vector<std::string> disk_notes(const DirectoryTrack& track) { return disk_notes(track, disk_files(track)); }

std::vector<std::string> disk_notes(const DirectoryTrack& track, const std::vector<DiskFile>& files) {
    Problems notes;
    for (const DiskRule rule : DISK_NOTES) rule(track, files, notes);
    return notes;
}

std::vector<std::string> disk_problems(const DirectoryTrack& track) { return disk_problems(track, disk_files(track)); }

std::vector<std::string> disk_problems(const DirectoryTrack& track, const std::vector<DiskFile>& files) {
    Problems problems;
    for (const DiskRule rule : DISK_RULES) rule(track, files, problems);
    return problems;
}

}  // namespace vk
