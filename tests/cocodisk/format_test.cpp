#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "cocodisk/coco_format.h"
#include "cocodisk/diskette_parameters.h"
#include "platform/text_screen.h"
#include "support/coco_disk.h"
#include "support/scenario.h"
#include "ui/colors.h"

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

TEST_F(Format, ProgressLineAndFailureOfTheDisketteOperation) {
    host::text_screen_reset();
    colors.normal_text = 0x1E;
    for (int row = 2; row <= 3; ++row) {
        for (int col = 0; col < 80; ++col) host::text_screen().char_at(row, col) = 'X';
    }
    error_state.phrase = PH_READING;
    format_coco_diskette(7);
    const std::string line = "Formating COCO disk in drive B:, track 34";
    const int start = (79 - static_cast<int>(line.size())) / 2;
    const host::TextScreen& screen = host::text_screen();
    for (int col = 0; col < 80; ++col) {
        const bool in_line = col >= start && col < start + static_cast<int>(line.size());
        const char expected = in_line ? line[col - start] : (col == 0 || col == 79 ? 'X' : ' ');
        EXPECT_EQ(screen.char_at(2, col), expected) << col;
        if (in_line) {
            EXPECT_EQ(screen.attr_at(2, col), 0x1E) << col;
        }
        EXPECT_EQ(screen.char_at(3, col), col == 0 || col == 79 ? 'X' : ' ') << col;
    }
    EXPECT_EQ(screen.attr_at(3, 5), 0x07);
    EXPECT_EQ(error_state.operation, OP_FORMAT);
    EXPECT_EQ(error_state.phrase, PH_NONE);
    EXPECT_EQ(image_bytes(), blank_coco_image());

    fail_when([](const host::DiskCall& call) { return call.track == 9 ? host::DISK_TIMEOUT : 0; });
    const ErrorState failed = expect_abort([] { format_coco_diskette(0); });
    EXPECT_EQ(failed.error_type, ERROR_BIOS);
    EXPECT_EQ(failed.error_code, host::DISK_TIMEOUT);
    EXPECT_EQ(failed.phrase, PH_NONE);
    EXPECT_EQ(failed.operation, OP_FORMAT);
    std::string shown;
    for (int col = 0; col < 80; ++col) shown += static_cast<char>(host::text_screen().char_at(2, col));
    EXPECT_EQ(shown.substr(19, 41), "Formating COCO disk in drive B:, track 9 ");
    EXPECT_EQ(host::dos_get_vector_1e(), host::system_parameter_table().data());
    reset_colors();
}

TEST(FormatScenario, YesFormatsDriveBAndTheFormatMenuComesBack) {
    Scenario s;
    const auto disk = s.path("new.dsk");
    s.mount('B', disk);
    // What row 2 shows as each track is formatted.
    std::vector<std::string> progress;
    host::set_disk_fault_hook([&](const host::DiskCall& call) {
        if (call.op == DiskOp::Format) progress.push_back(s.text(2, 1, 78));
        return 0;
    });
    s.press('f').enter();
    s.run_until_idle();
    EXPECT_EQ(read_file(disk), blank_coco_image());
    ASSERT_EQ(progress.size(), 35u);
    // Columns 1 to 78: the line centred at column (79 - length) / 2 = 19.
    EXPECT_EQ(progress.front(), std::string(18, ' ') + "Formating COCO disk in drive B:, track 0" + std::string(20, ' '));
    EXPECT_EQ(progress.back(), std::string(18, ' ') + "Formating COCO disk in drive B:, track 34" + std::string(19, ' '));
    EXPECT_EQ(s.text(1, 27, 24), "[ Format Diskette Menu ]");
    EXPECT_EQ(s.attr(2, 33), menu_selected());  // again on "Yes"
    EXPECT_EQ(s.message(), "");
}

TEST(FormatScenario, ReadOnlyImageReportsWriteProtectedAndStaysUnchanged) {
    Scenario s;
    const auto disk = s.path("old.dsk");
    Bytes old(COCO_IMAGE_BYTES, 0x22);
    write_file(disk, old);
    ::chmod(disk.c_str(), 0444);
    s.mount('B', disk);
    s.press('f').enter();
    s.run_until_idle();
    // The phrase of a failed track is the single blank of PH_NONE.
    EXPECT_EQ(s.message(), " Format Disk - COCO disk is write protected");
    EXPECT_EQ(s.attr(24, 1), hi_text());
    EXPECT_EQ(read_file(disk), old);
    EXPECT_EQ(s.text(1, 31, 16), "[ Primary Menu ]");
}

}  // namespace
}  // namespace vk::test
