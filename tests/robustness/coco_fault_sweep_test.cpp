// The COCO operations under diskette faults: every diskette call of the
// operation failed in turn, once and for good. Each failure must end the
// operation with its one line and the primary menu on "Copy", hold nothing,
// and leave the diskette as it was before the operation (its journal rolls
// it back, below the failing diskette calls); a wildcard run keeps the
// files it finished.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>

#include "errors/error_state.h"
#include "support/coco_image_check.h"
#include "support/fault_sweep.h"
#include "support/image_formats.h"

namespace vk::test {
namespace {

void mount_image(Scenario& s, const Bytes& image) {
    write_file(s.path("coco.dsk"), image);
    s.mount('B', s.path("coco.dsk"));
}

// A text of CR-ended lines, 2500 bytes in two granules.
Bytes notes_text() {
    Bytes text;
    for (int line = 0; text.size() < 2500; ++line) {
        for (char c : "Line " + std::to_string(line) + " of the notes") text.push_back(static_cast<std::uint8_t>(c));
        text.push_back('\r');
    }
    text.resize(2500);
    return text;
}

Bytes with_line_feeds(const Bytes& text) {
    Bytes out;
    for (std::uint8_t byte : text) {
        out.push_back(byte);
        if (byte == '\r') out.push_back('\n');
    }
    return out;
}

void put_granules(Bytes& image, std::initializer_list<int> chain, const Bytes& data) {
    std::size_t at = 0;
    const int* granule = chain.begin();
    for (; granule != chain.end(); ++granule) {
        const long offset = coco_offset(*granule / 2 + (*granule > 33 ? 1 : 0), (*granule % 2) * 9 + 1);
        const std::size_t take = std::min<std::size_t>(2304, data.size() - at);
        std::copy_n(data.begin() + static_cast<long>(at), take, image.begin() + offset);
        at += take;
        const int last_sectors = static_cast<int>((take + 255) / 256);
        gat_of(image)[*granule] =
            static_cast<std::uint8_t>(granule + 1 != chain.end() ? granule[1] : 0xC0 + last_sectors);
    }
}

// NOTES.TXT (ASCII, granules 0 and 1), a deleted entry, HELLO.BAS
// (granule 2) and PROG.BIN (granules 33 and 34, either side of the
// directory track), the rest of the diskette free.
Bytes sample_image() {
    Bytes image = blank_coco_image();
    put_dir_entry(image, 3, 0, "NOTES   TXT", 3, 0, 2500 - 2304);
    put_granules(image, {0, 1}, notes_text());
    put_dir_entry(image, 3, 1, "GONE    DAT", 1, 5, 10);
    image[coco_offset(17, 3) + 32] = 0x00;
    put_dir_entry(image, 3, 2, "HELLO   BAS", 0, 2, 200);
    put_granules(image, {2}, test_pattern(200, 1));
    put_dir_entry(image, 3, 3, "PROG    BIN", 2, 33, 256);
    put_granules(image, {33, 34}, test_pattern(4608, 2));
    return image;
}

std::string text_of(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// A sweep of one of the COCO operations that go through the file system.
// When the diskette works again after the failing call, the operation must
// have cleaned up after itself.
CocoSweep file_system_sweep(Operation operation, std::function<void(Scenario&)> files_on_a,
                            std::function<void(Scenario&)> keys, WriteThroughAllowance allowed) {
    CocoSweep sweep;
    sweep.prepare = [files_on_a](Scenario& s) {
        mount_image(s, sample_image());
        files_on_a(s);
    };
    sweep.keys = std::move(keys);
    sweep.operation = operation;
    sweep.image_problems = [allowed](const Bytes& before, const Bytes& after) {
        return write_through_problems(before, after, allowed);
    };
    sweep.recovered_problems = cleaned_up_problems;
    return sweep;
}

void no_files(Scenario&) {}

// A failed operation is rolled back whole.
std::vector<std::string> unchanged_problems(const Bytes& before, const Bytes& after) {
    return after == before ? std::vector<std::string>{} : std::vector<std::string>{"the diskette changed"};
}

CocoSweep format_sweep() {
    CocoSweep sweep;
    sweep.prepare = [](Scenario& s) { mount_image(s, test_pattern(COCO_IMAGE_BYTES)); };
    sweep.keys = [](Scenario& s) { s.press('f').enter(); };
    sweep.operation = OP_FORMAT;
    sweep.image_problems = unchanged_problems;
    return sweep;
}

TEST(CocoFaultSweep, Format) { EXPECT_EQ(run_coco_sweep(format_sweep()), 35); }

CocoSweep copy_replacing_sweep() {
    const Bytes data = test_pattern(3000, 5);
    const auto files = [data](Scenario& s) { s.write_msdos_file("HELLO.BAS", text_of(data)); };
    // Copy, MSDOS, the only file, "Basic Pgm".
    const auto keys = [](Scenario& s) { s.press('c').press('m').enter().enter(); };
    // The old file goes first; a failure gives it back whole.
    CocoSweep sweep = file_system_sweep(OP_COPY, files, keys, {{"HELLO.BAS"}, {"HELLO.BAS"}, {{"HELLO.BAS", data}}});
    sweep.image_problems = unchanged_problems;
    sweep.recovered_problems = nullptr;
    return sweep;
}

TEST(CocoFaultSweep, CopyOneFileReplacingTheCocoFile) { EXPECT_GT(run_coco_sweep(copy_replacing_sweep()), 30); }

TEST(CocoFaultSweep, CopyAWildcardRun) {
    const Bytes hello = test_pattern(3000, 5), first = test_pattern(10, 6), second = test_pattern(2400, 7);
    const auto files = [=](Scenario& s) {
        s.write_msdos_file("HELLO.BAS", text_of(hello));
        s.write_msdos_file("NEW1.TXT", text_of(first));
        s.write_msdos_file("NEW2.TXT", text_of(second));
    };
    // Copy, MSDOS, F5 with "*.*", "Basic Pgm".
    const auto keys = [](Scenario& s) { s.press('c').press('m').press_ext(SCAN_F5).type("*.*").enter().enter(); };
    const long calls =
        run_coco_sweep(file_system_sweep(OP_COPY, files, keys,
                                         {{"HELLO.BAS"},
                                          {"HELLO.BAS", "NEW1.TXT", "NEW2.TXT"},
                                          {{"HELLO.BAS", hello}, {"NEW1.TXT", first}, {"NEW2.TXT", second}},
                                          false}));
    EXPECT_GT(calls, 60);
}

// The copy replaces an MS-DOS file of the same name: a failed run leaves it
// as it was and nothing else on A:.
CocoSweep copy_to_msdos_sweep() {
    CocoSweep sweep;
    sweep.prepare = [](Scenario& s) {
        mount_image(s, sample_image());
        s.write_msdos_file("notes.txt", "the old notes");
    };
    // Copy, COCO, the first file (NOTES.TXT).
    sweep.keys = [](Scenario& s) { s.press('c').press('c').enter(); };
    sweep.operation = OP_COPY;
    sweep.image_problems = [](const Bytes& before, const Bytes& after) {
        return after == before ? std::vector<std::string>{} : std::vector<std::string>{"the diskette changed"};
    };
    sweep.tree_problems = [](const TreeSnapshot& before, const TreeSnapshot& after) {
        return tree_replace_problems(before, after, {});
    };
    return sweep;
}

TEST(CocoFaultSweep, CopyOneFileToMsdosOnlyReads) {
    EXPECT_GT(run_coco_sweep(copy_to_msdos_sweep()), 18);  // the granule table, the directory, the file's 18 sectors
}

// A failure inside the view's window: the window is closed before the line
// is shown.
TEST(CocoFaultSweep, ViewOneFile) {
    CocoSweep sweep;
    sweep.prepare = [](Scenario& s) { mount_image(s, sample_image()); };
    // View, Ascii, COCO, the first file (NOTES.TXT); no key while its bytes
    // are shown, ESC at the end closes it.
    sweep.keys = [](Scenario& s) { s.press('v').press('a').press('c').enter().idle(3000).esc(); };
    sweep.operation = OP_VIEW;
    sweep.image_problems = [](const Bytes& before, const Bytes& after) {
        return after == before ? std::vector<std::string>{} : std::vector<std::string>{"the diskette changed"};
    };
    EXPECT_GT(run_coco_sweep(sweep), 18);
}

CocoSweep erase_one_sweep() {
    // Erase, COCO, the first file (NOTES.TXT).
    const auto keys = [](Scenario& s) { s.press('e').press('c').enter(); };
    CocoSweep sweep = file_system_sweep(OP_ERASE, no_files, keys, {{"NOTES.TXT"}, {}, {}});
    sweep.image_problems = unchanged_problems;
    return sweep;
}

TEST(CocoFaultSweep, EraseOneFile) { EXPECT_GT(run_coco_sweep(erase_one_sweep()), 5); }

TEST(CocoFaultSweep, EraseAWildcardRun) {
    // Erase, COCO, F5 with "*.*": every file.
    const auto keys = [](Scenario& s) { s.press('e').press('c').press_ext(SCAN_F5).type("*.*").enter(); };
    const long calls = run_coco_sweep(
        file_system_sweep(OP_ERASE, no_files, keys, {{"NOTES.TXT", "HELLO.BAS", "PROG.BIN"}, {}, {}, false}));
    EXPECT_GT(calls, 15);
}

TEST(CocoFaultSweep, InsertLineFeeds) {
    const Bytes converted = with_line_feeds(notes_text());
    // Insert, COCO, the first file (NOTES.TXT).
    const auto keys = [](Scenario& s) { s.press('i').press('c').enter(); };
    CocoSweep sweep =
        file_system_sweep(OP_INSERT_LF, no_files, keys, {{"NOTES.TXT"}, {"NOTES.TXT"}, {{"NOTES.TXT", converted}}});
    sweep.image_problems = unchanged_problems;
    sweep.recovered_problems = nullptr;
    EXPECT_GT(run_coco_sweep(sweep), 40);
}

// The same sweep with the diskette as a VDK or a DMK image: prepared as
// JVC sectors and converted; what a run leaves must be a sound image of
// that format (every track as our format lays it out, every CRC right)
// whose sectors pass the sweep's own check.
CocoSweep in_format(CocoSweep sweep, const ImageKindCase& kind) {
    const std::string image = std::string("coco") + kind.extension;
    const auto prepare = sweep.prepare;
    const auto problems = sweep.image_problems;
    const auto recovered = sweep.recovered_problems;
    sweep.image = image;
    sweep.prepare = [prepare, kind, image](Scenario& s) {
        prepare(s);
        write_file(s.path(image), image_as(kind.kind, read_file(s.path("coco.dsk"))));
        s.mount('B', s.path(image));
    };
    sweep.image_problems = [problems, kind](const Bytes& before, const Bytes& after) {
        const Bytes sectors = sectors_of(kind.kind, after);
        if (image_as(kind.kind, sectors) != after) {
            return std::vector<std::string>{std::string("not a sound ") + kind.name + " image"};
        }
        return problems(sectors_of(kind.kind, before), sectors);
    };
    if (recovered) {
        sweep.recovered_problems = [recovered, kind](const Bytes& before, const Bytes& after) {
            return recovered(sectors_of(kind.kind, before), sectors_of(kind.kind, after));
        };
    }
    return sweep;
}

struct FormatSweepCase {
    const char* name;
    CocoSweep (*sweep)();
    long fewest_calls;  // the run without faults makes at least these
};

const FormatSweepCase FORMAT_SWEEPS[] = {
    {"Format", format_sweep, 35},
    {"CopyOneFileReplacingTheCocoFile", copy_replacing_sweep, 31},
    {"CopyOneFileToMsdosOnlyReads", copy_to_msdos_sweep, 19},
    {"EraseOneFile", erase_one_sweep, 6},
};

class CocoFaultSweepInFormat : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(CocoFaultSweepInFormat, LeavesASoundImage) {
    const ImageKindCase& kind = IMAGE_KINDS[std::get<0>(GetParam())];
    const FormatSweepCase& sweep = FORMAT_SWEEPS[std::get<1>(GetParam())];
    EXPECT_GE(run_coco_sweep(in_format(sweep.sweep(), kind)), sweep.fewest_calls);
}

INSTANTIATE_TEST_SUITE_P(VdkAndDmk, CocoFaultSweepInFormat,
                         ::testing::Combine(::testing::Values(1, 2), ::testing::Range(0, 4)), [](const auto& test) {
                             return std::string(IMAGE_KINDS[std::get<0>(test.param)].name) +
                                    FORMAT_SWEEPS[std::get<1>(test.param)].name;
                         });

}  // namespace
}  // namespace vk::test
