// The COCO operations under diskette faults: every diskette call of the
// operation failed in turn, once and for good. Each failure must end the
// operation with its one line and the primary menu on "Copy", hold nothing,
// and leave the diskette as write-through leaves it.
#include <gtest/gtest.h>

#include "errors/error_state.h"
#include "support/coco_image_check.h"
#include "support/fault_sweep.h"

namespace vk::test {
namespace {

constexpr long TRACK_BYTES = 18L * 256;

void mount_image(Scenario& s, const Bytes& image) {
    write_file(s.path("coco.dsk"), image);
    s.mount('B', s.path("coco.dsk"));
}

// Format writes the tracks in order: those before the failed one are blank,
// the failed one and those after it are as they were.
std::vector<std::string> format_problems(const Bytes& before, const Bytes& after) {
    if (after.size() != before.size()) return {"the image changed size"};
    const Bytes blank = blank_coco_image();
    int track = 0;
    while (track < 35 && std::equal(after.begin() + track * TRACK_BYTES, after.begin() + (track + 1) * TRACK_BYTES,
                                    blank.begin())) {
        ++track;
    }
    if (!std::equal(after.begin() + track * TRACK_BYTES, after.end(), before.begin() + track * TRACK_BYTES)) {
        return {"tracks from " + std::to_string(track) + " on are neither formatted nor as they were"};
    }
    return {};
}

TEST(CocoFaultSweep, Format) {
    CocoSweep sweep;
    sweep.prepare = [](Scenario& s) { mount_image(s, test_pattern(COCO_IMAGE_BYTES)); };
    sweep.keys = [](Scenario& s) { s.press('f').enter(); };
    sweep.operation = OP_FORMAT;
    sweep.image_problems = format_problems;
    EXPECT_EQ(run_coco_sweep(sweep), 35);
}

}  // namespace
}  // namespace vk::test
