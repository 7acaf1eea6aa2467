// The Format menu's operation: the progress line of each track, the failure
// of a track, and the menu around it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/disk/bios_disk.h"
#include "platform/disk/diskette_types.h"
#include "platform/terminal/text_screen.h"
#include "support/coco_disk.h"
#include "support/scenario.h"
#include "transfer/format_diskette.h"
#include "ui/colors.h"

namespace vk::test {
namespace {

using host::DiskOp;

class FormatDiskette : public CocoDiskTest {};

TEST_F(FormatDiskette, ProgressLineAndFailureOfTheDisketteOperation) {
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
    EXPECT_EQ(progress.front(),
              std::string(18, ' ') + "Formating COCO disk in drive B:, track 0" + std::string(20, ' '));
    EXPECT_EQ(progress.back(),
              std::string(18, ' ') + "Formating COCO disk in drive B:, track 34" + std::string(19, ' '));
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
