#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "cocodisk/coco_format.h"
#include "cocodisk/diskette_parameters.h"
#include "platform/disk/bios_disk.h"
#include "support/coco_disk.h"

namespace vk::test {
namespace {

using host::DiskOp;

class Format : public CocoDiskTest {};

std::vector<int> progress_tracks;
void record_progress(int drive, int track) {
    EXPECT_EQ(drive, 1);
    EXPECT_EQ(host::dos_get_vector_1e(), diskette_parameters.coco_table.data());
    progress_tracks.push_back(track);
}

TEST_F(Format, AllTracksInOrderMakeABlankImage) {
    Bytes old(COCO_IMAGE_BYTES, 0x11);
    write_image(old);
    progress_tracks.clear();
    EXPECT_EQ(format_coco_tracks(1, record_progress), 0);
    EXPECT_EQ(image_bytes(), blank_coco_image());
    ASSERT_EQ(calls.size(), 35u);
    for (int t = 0; t < 35; ++t) {
        EXPECT_EQ(calls[t].op, DiskOp::Format);
        EXPECT_EQ(calls[t].track, t);
        EXPECT_EQ(calls[t].head, 0);
        EXPECT_EQ(progress_tracks[t], t);
        EXPECT_EQ(vectors_seen[t], diskette_parameters.coco_table.data());
    }
    EXPECT_EQ(host::dos_get_vector_1e(), host::system_parameter_table().data());
}

TEST_F(Format, MissingImageIsCreated) {
    EXPECT_EQ(format_coco_tracks(1, nullptr), 0);
    EXPECT_EQ(image_bytes(), blank_coco_image());
}

TEST_F(Format, AddressFieldsInterleaveTheSectors) {
    write_blank_image();
    fail_when([](const host::DiskCall& call) { return call.track == 5 ? 0x40 : 0; });
    EXPECT_EQ(format_coco_tracks(1, nullptr), 0x40);
    EXPECT_EQ(calls.size(), 6u);  // no retry
    const int order[18] = {1, 12, 5, 16, 9, 2, 13, 6, 17, 10, 3, 14, 7, 18, 11, 4, 15, 8};
    for (int i = 0; i < 18; ++i) {
        EXPECT_EQ(sector_address_fields[4 * i + 0], 5);
        EXPECT_EQ(sector_address_fields[4 * i + 1], 0);
        EXPECT_EQ(sector_address_fields[4 * i + 2], order[i]);
        EXPECT_EQ(sector_address_fields[4 * i + 3], 1);
    }
    // Sector n + 1 lies five places after sector n around the track.
    for (int n = 1; n < 18; ++n) {
        const int at = static_cast<int>(std::find(order, order + 18, n) - order);
        EXPECT_EQ(order[(at + 5) % 18], n + 1);
    }
    EXPECT_EQ(host::dos_get_vector_1e(), host::system_parameter_table().data());
}

// Two sides: head 0 and then head 1 of each track, one progress call a
// track, and address fields that name the head; then, on more than 35
// tracks, the granule table closed after granule 67.
TEST_F(Format, AGeometryFormatsEveryTrackOfEverySide) {
    progress_tracks.clear();
    std::vector<int> heads_named;
    fail_when([&heads_named](const host::DiskCall&) {
        heads_named.push_back(sector_address_fields[1]);
        return 0;
    });
    const host::DiskMedia media{40, 2};
    ASSERT_EQ(format_coco_tracks(1, record_progress, &media), 0);
    ASSERT_EQ(calls.size(), 81u);
    EXPECT_EQ(calls[80].op, DiskOp::Write);
    EXPECT_EQ(calls[80].track, 17);
    EXPECT_EQ(calls[80].sector, 2);
    for (int i = 0; i < 80; ++i) {
        EXPECT_EQ(calls[i].op, DiskOp::Format);
        EXPECT_EQ(calls[i].track, i / 2);
        EXPECT_EQ(calls[i].head, i % 2);
        EXPECT_EQ(heads_named[i], i % 2);
        EXPECT_EQ(vectors_seen[i], diskette_parameters.coco_table.data());
    }
    ASSERT_EQ(progress_tracks.size(), 40u);
    for (int t = 0; t < 40; ++t) EXPECT_EQ(progress_tracks[t], t);
    EXPECT_EQ(host::dos_get_vector_1e(), host::system_parameter_table().data());
}

TEST_F(Format, WriteProtectedDisketteFailsAtTrackZeroAfterOneCall) {
    Bytes old(COCO_IMAGE_BYTES, 0x11);
    write_image(old);
    make_read_only();
    EXPECT_EQ(format_coco_tracks(1, nullptr), host::DISK_WRITE_PROTECTED);
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(image_bytes(), old);
    EXPECT_EQ(host::dos_get_vector_1e(), host::system_parameter_table().data());
}

}  // namespace
}  // namespace vk::test
