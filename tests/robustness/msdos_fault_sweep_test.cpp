// The operations that write MS-DOS files under host file faults: every DOS
// file call failed in turn with an I/O error (critical error 12), and every
// write in turn cut short as on a full disk, once and for good. Each failure
// must end the operation with its one line and the primary menu on "Copy",
// hold nothing, and leave the MS-DOS files as the operation's failure
// handling says: a file being written or replaced is either as it was or
// whole, a conversion's temporary file may keep what was written, nothing
// else changes.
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
    sweep.phrases = {PH_NONE, PH_WRITING, PH_RENAMING};
    sweep.tree_problems = [](const TreeSnapshot& before, const TreeSnapshot& after) {
        return tree_replace_problems(before, after, {{"NOTES.TXT", NOTES}});
    };
    EXPECT_EQ(run_dos_sweep(sweep), 4);  // create, write, close, rename over the target
}

// The host file notes.txt is the target: it is either as it was or holds the
// COCO file, under its own host name.
TEST(MsdosFaultSweep, CopyOneCocoFileOverAnExistingOne) {
    DosSweep sweep;
    sweep.prepare = [](Scenario& s) {
        prepare_copy(s);
        s.write_msdos_file("notes.txt", "the old notes");
    };
    sweep.keys = [](Scenario& s) { s.press('c').press('c').enter(); };
    sweep.operation = OP_COPY;
    sweep.phrases = {PH_NONE, PH_WRITING, PH_RENAMING};
    sweep.tree_problems = [](const TreeSnapshot& before, const TreeSnapshot& after) {
        return tree_replace_problems(before, after, {{"notes.txt", NOTES}});
    };
    EXPECT_EQ(run_dos_sweep(sweep), 4);
}

TEST(MsdosFaultSweep, CopyAWildcardRunOfCocoFiles) {
    DosSweep sweep;
    sweep.prepare = prepare_copy;
    sweep.keys = [](Scenario& s) { s.press('c').press('c').press_ext(SCAN_F5).type("*.*").enter(); };
    sweep.operation = OP_COPY;
    sweep.phrases = {PH_NONE, PH_WRITING, PH_RENAMING};
    sweep.tree_problems = [](const TreeSnapshot& before, const TreeSnapshot& after) {
        return tree_replace_problems(before, after, {{"NOTES.TXT", NOTES}, {"HELLO.BAS", HELLO}});
    };
    EXPECT_EQ(run_dos_sweep(sweep), 8);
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
        // The source is replaced in one step: it is as it was or converted
        // whole, never gone; the temporary file may keep what was written.
        TreeSnapshot seen = after;
        const auto source = seen.find("A.TXT");
        if (source != seen.end() && source->second == converted) source->second = before.at("A.TXT");
        return tree_change_problems(before, seen, {{"IRLF1.$$$", converted}}, {});
    };
    // Open, create, the reads and writes of several blocks, two closes and
    // the rename over the source.
    EXPECT_GT(run_dos_sweep(sweep), 10);
}

TEST(MsdosFaultSweep, SaveTheConfiguration) {
    // The settings a colour terminal starts with.
    const std::string saved("\x00\x00\x01\x00\x07\x00\x0E\x00\x0F\x00\x20\x00\x03\x00\x02\x00\x00\x00\x01\x00", 20);
    // The same settings with two bytes after them, which the load ignores
    // and the save does not write: the old file and the new differ.
    const std::string old_file = saved + "xy";
    for (const bool with_old_file : {false, true}) {
        SCOPED_TRACE(with_old_file ? "over an old file" : "a new file");
        DosSweep sweep;
        sweep.prepare = [with_old_file, old_file](Scenario& s) {
            s.write_msdos_file("KEEP.DAT", KEEP);
            if (with_old_file) s.write_msdos_file("VESKAROT.CFG", old_file);
        };
        // Options, Config, Save.
        sweep.keys = [](Scenario& s) { s.press('o').press('c').press('s'); };
        sweep.operation = OP_OPTIONS;
        sweep.phrases = {PH_NONE, PH_SAVING_CONFIG};
        sweep.tree_problems = [saved](const TreeSnapshot& before, const TreeSnapshot& after) {
            return tree_replace_problems(before, after, {{"VESKAROT.CFG", saved}});
        };
        EXPECT_EQ(run_dos_sweep(sweep), 4);  // create, write, close, rename over the old file
    }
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
