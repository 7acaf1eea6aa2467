#include "support/disk_call_counts.h"

#include "platform/bios_disk.h"

namespace vk::test {

CallCounts counted_calls;

namespace {

// Directory sectors read by a search: the sectors up to the one holding
// slot k (found), or holding the first never-used slot k (not found).
long dir_sectors_to(int k) { return k / 8 + 1; }

}  // namespace

void count_disk_calls() {
    counted_calls = {};
    host::set_disk_fault_hook([](const host::DiskCall& call) {
        const bool write = call.op == host::DiskOp::Write;
        if (call.track != 17) {
            ++counted_calls.data;
        } else if (call.sector == 2) {
            ++(write ? counted_calls.gat_writes : counted_calls.gat_reads);
        } else {
            ++(write ? counted_calls.dir_writes : counted_calls.dir_reads);
        }
        return 0;
    });
}

void stop_counting_disk_calls() { host::set_disk_fault_hook(nullptr); }

void add_calls(CallCounts& sum, const CallCounts& one) {
    sum.data += one.data;
    sum.gat_reads += one.gat_reads;
    sum.gat_writes += one.gat_writes;
    sum.dir_reads += one.dir_reads;
    sum.dir_writes += one.dir_writes;
}

CallCounts expected_reading() {
    CallCounts expected;
    for (int k = 0; k < FULL_DISK_FILE_COUNT; ++k) {
        expected.data += 9L * FULL_DISK_FILE_GRANULES[k];
        expected.gat_reads += 1;                  // open
        expected.dir_reads += dir_sectors_to(k);  // open's search
    }
    return expected;
}

CallCounts expected_writing() {
    CallCounts expected;
    for (int k = 0; k < FULL_DISK_FILE_COUNT; ++k) {
        const long g = FULL_DISK_FILE_GRANULES[k];
        expected.data += 9 * g;
        // space check, open, the delete of a file of that name (none)
        expected.gat_reads += 3;
        // the space check's and the delete's searches, the new entry's slot,
        // the entry read back at close
        expected.dir_reads += 3 * dir_sectors_to(k) + 1;
        // the first granule taken at open, each further one taken and linked,
        // the last granule's value at close
        expected.gat_writes += 1 + 2 * (g - 1) + 1;
        expected.dir_writes += 2;  // the new entry, its byte count at close
    }
    return expected;
}

}  // namespace vk::test
