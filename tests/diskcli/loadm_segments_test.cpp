// The LOADM records of a machine-language file, and what stops LOADM.
#include <gtest/gtest.h>

#include "diskcli/loadm_segments.h"

namespace vk::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(LoadmSegments, ReadsEachRecordAndNamesWhereAFileGoesWrong) {
    struct Case {
        const char* what;
        Bytes file;
        std::vector<std::pair<int, int>> segments;  // load, length
        int exec;                                   // -1: none
        std::string problem;
    };
    const Case cases[] = {
        {"two segments and the run address",
         {0x00, 0x00, 0x02, 0x0E, 0x00, 0xAA, 0xBB, 0x00, 0x00, 0x01, 0x40, 0x00, 0x39, 0xFF, 0x00, 0x00, 0x0E, 0x00},
         {{0x0E00, 2}, {0x4000, 1}},
         0x0E00,
         ""},
        {"an empty segment", {0x00, 0x00, 0x00, 0x12, 0x34, 0xFF, 0x00, 0x00, 0x12, 0x34}, {{0x1234, 0}}, 0x1234, ""},
        {"no closing record", {0x00, 0x00, 0x01, 0x0E, 0x00, 0x12}, {{0x0E00, 1}}, -1, "byte 6: no closing record"},
        {"a segment longer than the file",
         {0x00, 0x00, 0x09, 0x0E, 0x00, 0x12},
         {},
         -1,
         "byte 0: a segment longer than the file"},
        {"a record cut short",
         {0x00, 0x00, 0x01, 0x0E, 0x00, 0x12, 0xFF, 0x00},
         {{0x0E00, 1}},
         -1,
         "byte 6: a record cut short"},
        {"no LOADM record", {0x55, 0x00, 0x01, 0x0E, 0x00}, {}, -1, "byte 0: no LOADM record"},
        {"an empty file", {}, {}, -1, "byte 0: no closing record"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LoadmImage image = read_loadm_segments(c.file);
        std::vector<std::pair<int, int>> segments;
        for (const LoadmSegment& s : image.segments) segments.emplace_back(s.load, s.length);
        EXPECT_EQ(segments, c.segments);
        EXPECT_EQ(image.exec ? int{*image.exec} : -1, c.exec);
        EXPECT_EQ(image.problem, c.problem);
    }
}

}  // namespace
}  // namespace vk::test
