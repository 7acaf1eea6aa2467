#include "cocofs/unreadable_files.h"

#include "cocodisk/sector_io.h"
#include "cocofs/coco_disk.h"
#include "errors/messages.h"

namespace vk {

namespace {

// The first unreadable sector of a file's granules and how many there are.
struct UnreadableSectors {
    int count = 0;
    int track = 0;
    int sector = 0;
    int status = 0;
};

void read_granule_sectors(const CocoDisk& disk, int granule, UnreadableSectors& found) {
    SectorBuffer buffer{};
    const int track = granule_track(granule);
    for (int i = 0; i < GRANULE_SECTORS; ++i) {
        const int sector = granule_first_sector(granule) + i;
        const int status = coco_read_sector(disk.drive, 0, track, sector, buffer.data(), *disk.parameters);
        if (status == 0) continue;
        if (found.count++ == 0) found = {1, track, sector, status};
    }
}

std::string unreadable_problem(const DiskFile& file, const UnreadableSectors& found) {
    std::string line = file.name + ": track " + std::to_string(found.track) + " sector " +
                       std::to_string(found.sector) + " cannot be read (" +
                       error_message(ERROR_BIOS, found.status, 0, "") + ")";
    if (found.count > 1) line += ", nor " + std::to_string(found.count - 1) + " more of its sectors";
    return line;
}

}  // namespace

std::vector<std::string> unreadable_file_problems(const std::vector<DiskFile>& files, const CocoDisk& disk) {
    std::vector<std::string> problems;
    for (const DiskFile& file : files) {
        UnreadableSectors found;
        for (int i = 0; i < file.walk.granules; ++i)
            read_granule_sectors(disk, file.walk.chain[static_cast<std::size_t>(i)], found);
        if (found.count > 0) problems.push_back(unreadable_problem(file, found));
    }
    return problems;
}

}  // namespace vk
