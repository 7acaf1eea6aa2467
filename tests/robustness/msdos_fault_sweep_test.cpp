// The operations that write MS-DOS files under host file faults: every DOS
// file call failed in turn with an I/O error (critical error 12), and every
// write in turn cut short as on a full disk, once and for good. Each failure
// must end the operation with its one line and the primary menu on "Copy",
// hold nothing, and leave the MS-DOS files as the operation's failure
// handling says: the file being written keeps what was written, a source is
// only removed once its replacement is whole, nothing else changes.
#include <gtest/gtest.h>

#include "errors/error_state.h"
#include "support/fault_sweep.h"

namespace vk::test {
namespace {

constexpr char CR = '\r';

std::string text_of(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// NOTES.TXT (2500 bytes) and HELLO.BAS (200 bytes) on the COCO diskette,
// KEEP.DAT on A: beside what the operation writes.
Bytes sample_coco_image(const std::string& notes, const std::string& hello) {
    Bytes image = blank_coco_image();
    put_dir_entry(image, 3, 0, "NOTES   TXT", 3, 0, 2500 - 2304);
    put_dir_entry(image, 3, 1, "HELLO   BAS", 0, 2, 200);
    std::uint8_t* gat = gat_of(image);
    gat[0] = 1;
    gat[1] = 0xC1;
    gat[2] = 0xC1;
    std::copy(notes.begin(), notes.end(), image.begin() + coco_offset(0, 1));
    std::copy(hello.begin(), hello.end(), image.begin() + coco_offset(1, 1));
    return image;
}

std::string lines_of_text(int count) {
    std::string text;
    for (int line = 0; line < count; ++line) text += "Line " + std::to_string(line) + " of the letter" + CR;
    return text;
}

const std::string NOTES = text_of(test_pattern(2500, 3));
const std::string HELLO = text_of(test_pattern(200, 4));
const std::string KEEP = "kept as it is";

void prepare_copy(Scenario& s) {
    write_file(s.path("coco.dsk"), sample_coco_image(NOTES, HELLO));
    s.mount('B', s.path("coco.dsk"));
    s.write_msdos_file("KEEP.DAT", KEEP);
}

TEST(MsdosFaultSweep, CopyOneCocoFile) {
    DosSweep sweep;
    sweep.prepare = prepare_copy;
    // Copy, COCO, the first file (NOTES.TXT).
    sweep.keys = [](Scenario& s) { s.press('c').press('c').enter(); };
    sweep.operation = OP_COPY;
    sweep.phrases = {PH_NONE, PH_WRITING};
    sweep.tree_problems = [](const TreeSnapshot& before, const TreeSnapshot& after) {
        return tree_change_problems(before, after, {{"NOTES.TXT", NOTES}}, {});
    };
    EXPECT_EQ(run_dos_sweep(sweep), 3);  // create, write, close
}

TEST(MsdosFaultSweep, CopyAWildcardRunOfCocoFiles) {
    DosSweep sweep;
    sweep.prepare = prepare_copy;
    sweep.keys = [](Scenario& s) { s.press('c').press('c').press_ext(SCAN_F5).type("*.*").enter(); };
    sweep.operation = OP_COPY;
    sweep.phrases = {PH_NONE, PH_WRITING};
    sweep.tree_problems = [](const TreeSnapshot& before, const TreeSnapshot& after) {
        return tree_change_problems(before, after, {{"NOTES.TXT", NOTES}, {"HELLO.BAS", HELLO}}, {});
    };
    EXPECT_EQ(run_dos_sweep(sweep), 6);
}

TEST(MsdosFaultSweep, CopyToCocoOnlyReads) {
    DosSweep sweep;
    sweep.prepare = [](Scenario& s) {
        prepare_copy(s);
        s.write_msdos_file("A.BIN", text_of(test_pattern(30000, 8)));  // two blocks of the copy
    };
    // Copy, MSDOS, the first file (A.BIN), "Basic Pgm".
    sweep.keys = [](Scenario& s) { s.press('c').press('m').enter().enter(); };
    sweep.operation = OP_COPY;
    sweep.phrases = {PH_NONE};
    sweep.tree_problems = [](const TreeSnapshot& before, const TreeSnapshot& after) {
        return tree_change_problems(before, after, {}, {});
    };
    EXPECT_EQ(run_dos_sweep(sweep), 5);  // open, and the reads of two blocks and of the end
}

TEST(MsdosFaultSweep, InsertLineFeeds) {
    // 120 lines: more than one block of the conversion.
    const std::string letter = lines_of_text(120);
    std::string converted;
    for (char c : letter) {
        converted += c;
        if (c == CR) converted += '\n';
    }
    DosSweep sweep;
    sweep.prepare = [letter](Scenario& s) {
        s.write_msdos_file("A.TXT", letter);
        s.write_msdos_file("Z.TXT", KEEP);
    };
    // Insert, MSDOS, the first file (A.TXT).
    sweep.keys = [](Scenario& s) { s.press('i').press('m').enter(); };
    sweep.operation = OP_INSERT_LF;
    sweep.phrases = {PH_NONE, PH_WRITING};
    sweep.tree_problems = [converted](const TreeSnapshot& before, const TreeSnapshot& after) {
        auto problems = tree_change_problems(before, after, {{"IRLF1.$$$", converted}}, {"A.TXT"});
        // The source goes only once the converted copy is whole.
        const auto temp = after.find("IRLF1.$$$");
        if (!after.count("A.TXT") && (temp == after.end() || temp->second != converted)) {
            problems.push_back("A.TXT is gone, and IRLF1.$$$ does not hold it converted");
        }
        return problems;
    };
    // Open, create, the reads and writes of several blocks, two closes,
    // delete and rename.
    EXPECT_GT(run_dos_sweep(sweep), 10);
}

TEST(MsdosFaultSweep, SaveTheConfiguration) {
    // The settings a colour terminal starts with.
    const std::string saved("\x00\x00\x01\x00\x07\x00\x0E\x00\x0F\x00\x20\x00\x03\x00\x02\x00\x00\x00\x01\x00", 20);
    DosSweep sweep;
    sweep.prepare = [](Scenario& s) { s.write_msdos_file("KEEP.DAT", KEEP); };
    // Options, Config, Save.
    sweep.keys = [](Scenario& s) { s.press('o').press('c').press('s'); };
    sweep.operation = OP_OPTIONS;
    sweep.phrases = {PH_NONE, PH_SAVING_CONFIG};
    sweep.tree_problems = [saved](const TreeSnapshot& before, const TreeSnapshot& after) {
        return tree_change_problems(before, after, {{"VESKAROT.CFG", saved}}, {});
    };
    EXPECT_EQ(run_dos_sweep(sweep), 3);  // create, write, close
}

TEST(MsdosFaultSweep, EraseOneFile) {
    DosSweep sweep;
    sweep.prepare = [](Scenario& s) {
        s.write_msdos_file("A.TXT", "erase me");
        s.write_msdos_file("Z.TXT", KEEP);
    };
    // Erase, MSDOS, the first file (A.TXT).
    sweep.keys = [](Scenario& s) { s.press('e').press('m').enter(); };
    sweep.operation = OP_ERASE;
    sweep.phrases = {PH_NONE};
    sweep.tree_problems = [](const TreeSnapshot& before, const TreeSnapshot& after) {
        return tree_change_problems(before, after, {}, {"A.TXT"});
    };
    EXPECT_EQ(run_dos_sweep(sweep), 1);  // delete
}

}  // namespace
}  // namespace vk::test
