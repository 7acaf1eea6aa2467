// Diskette calls counted by what they touch, and the counts the COCO file
// system's rules give for copying every file of a full diskette (15 files,
// 68 granules) in either direction: the transfer benchmark reports them per
// granule, and a test holds the program to them.
#pragma once

#include <iterator>

namespace vk::test {

// The granules of the 15 files; they fill the 68 granules of the diskette.
constexpr int FULL_DISK_FILE_GRANULES[] = {1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 12};
constexpr int FULL_DISK_FILE_COUNT = static_cast<int>(std::size(FULL_DISK_FILE_GRANULES));
constexpr int FULL_DISK_GRANULES = 68;

struct CallCounts {
    long data = 0;  // file data sectors
    long gat_reads = 0, gat_writes = 0;
    long dir_reads = 0, dir_writes = 0;
    long total() const { return data + gat_reads + gat_writes + dir_reads + dir_writes; }
    bool operator==(const CallCounts&) const = default;
};

// The calls counted since count_disk_calls(); stop_counting_disk_calls()
// ends the count.
extern CallCounts counted_calls;
void count_disk_calls();
void stop_counting_disk_calls();
void add_calls(CallCounts& sum, const CallCounts& one);

// The rules' counts for the "*.*" loop over the full diskette: to MS-DOS
// (reading) and onto an empty diskette (writing).
CallCounts expected_reading();
CallCounts expected_writing();

}  // namespace vk::test
