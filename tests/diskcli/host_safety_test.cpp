// The command line from a table: each row a command, its status and output,
// and the COCO and host files afterwards. The host side is written as cp
// writes it (links followed, devices written into, permissions kept,
// read-only files refused); COCO names are checked before anything is
// written and two inputs never share one.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>
#include <thread>

#include "platform/base/dos_replace.h"
#include "support/coco_disk.h"
#include "support/disk_cli.h"
#include "support/required_tool.h"
#include "support/temp_dir.h"

namespace vk::test {
namespace {

namespace fs = std::filesystem;

// A host file afterwards: its kind ('f' file, 'l' link, 'c' device, 'p'
// FIFO, '-' none), its size (-1: any) and its permission bits (0: any).
struct HostAfter {
    std::string path;  // "@" for the row's directory
    char kind;
    long size = -1;
    int mode = 0;
};

struct Row {
    const char* what;
    std::function<void(const TempDir&, const std::string& image)> setup;
    std::vector<std::string> args;  // "%" the image, "@" the row's directory
    int status;
    std::string out;  // the same substitutions
    std::string err;
    std::set<std::string> coco_added;    // files the disk holds now that SAMPLE.DSK did not
    std::set<std::string> coco_removed;  // files of SAMPLE.DSK that are gone
    std::vector<HostAfter> host;
    std::string input = "";
};

const std::set<std::string> SAMPLE_FILES = {"JEN.BAS",      "JENA.BAS",     "COMPART.BAS",
                                            "COMPARTA.BAS", "TALK COM.BAS", "TALKCOMA.BAS"};

std::string substituted(std::string text, const std::string& image, const std::string& dir) {
    for (std::size_t at = 0; (at = text.find_first_of("%@", at)) != std::string::npos;) {
        const std::string& by = text[at] == '%' ? image : dir;
        text.replace(at, 1, by);
        at += by.size();
    }
    return text;
}

std::set<std::string> coco_files(const std::string& image) {
    std::set<std::string> names;
    const auto lines = lines_of(run_disk({"dir", image}).out);
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        std::string name = lines[i].substr(0, 12);
        name.erase(name.find_last_not_of(' ') + 1);
        names.insert(name);
    }
    return names;
}

char kind_of(const fs::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return '-';
    if (S_ISLNK(info.st_mode)) return 'l';
    if (S_ISCHR(info.st_mode)) return 'c';
    if (S_ISFIFO(info.st_mode)) return 'p';
    return S_ISREG(info.st_mode) ? 'f' : '?';
}

void write_mode(const TempDir& dir, const std::string& name, const std::string& bytes, int mode) {
    dir.write(name, bytes);
    ::chmod((dir.path() / name).c_str(), static_cast<mode_t>(mode));
}

const auto NOTHING = [](const TempDir&, const std::string&) {};

// The id of a process that has ended.
pid_t dead_pid() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

void run_rows(const std::vector<Row>& rows) {
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const TempDir dir;
        const std::string d = dir.path().string() + "/";
        const std::string image = copy_fixture("SAMPLE.DSK", dir.path()).string();
        row.setup(dir, image);
        const std::set<std::string> before = coco_files(image);
        std::vector<std::string> args;
        for (const std::string& arg : row.args) args.push_back(substituted(arg, image, d));
        const DiskRun run = run_disk(args, row.input);
        EXPECT_EQ(run.status, row.status);
        EXPECT_EQ(run.out, substituted(row.out, image, d));
        EXPECT_EQ(run.err, substituted(row.err, image, d));
        std::set<std::string> expected = before;
        for (const auto& name : row.coco_removed) expected.erase(name);
        expected.insert(row.coco_added.begin(), row.coco_added.end());
        EXPECT_EQ(coco_files(image), expected);
        for (const HostAfter& after : row.host) {
            const fs::path path = substituted(after.path, image, d);
            EXPECT_EQ(kind_of(path), after.kind) << path;
            struct stat info {};
            ::stat(path.c_str(), &info);
            if (after.size >= 0) {
                EXPECT_EQ(info.st_size, after.size) << path;
            }
            if (after.mode != 0) {
                EXPECT_EQ(info.st_mode & 07777, static_cast<mode_t>(after.mode)) << path;
            }
        }
        for (const auto& entry : fs::recursive_directory_iterator(dir.path())) {
            EXPECT_FALSE(host::is_host_temporary_name(entry.path().filename().string())) << entry.path();
        }
    }
}

TEST(DiskCommandTable, GetWritesTheHostAsCpDoes) {
    const auto link_to_real = [](const TempDir& dir, const std::string&) {
        dir.write("real.txt", "old");
        fs::create_symlink("real.txt", dir.path() / "link.txt");
    };
    const auto link_to_null = [](const TempDir& dir, const std::string&) {
        fs::create_symlink("/dev/null", dir.path() / "null");
    };
    const auto readme_on_disk = [](const TempDir& dir, const std::string& image) {
        dir.write("in/readme.txt", "hello\r");
        ASSERT_EQ(run_disk({"put", image, (dir.path() / "in/readme.txt").string(), "-n", "README"}).status, 0);
    };
    const std::string jen = "COCO file JEN.BAS copied, 354 bytes\n";
    // clang-format off
    run_rows({
        {"a link is followed to its file, and stays a link", link_to_real, {"get", "%", "JEN.BAS", "@link.txt"}, 0,
         jen, "", {}, {}, {{"@link.txt", 'l'}, {"@real.txt", 'f', 354}}},
        {"a device is written into, never replaced", link_to_null, {"get", "%", "JEN.BAS", "@null"}, 0, jen, "", {},
         {}, {{"@null", 'l'}, {"/dev/null", 'c'}}},
        {"a file keeps its permissions",
         [](const TempDir& dir, const std::string&) { write_mode(dir, "keep.bas", "x", 0600); },
         {"get", "%", "JEN.BAS", "@keep.bas"}, 0, jen, "", {}, {}, {{"@keep.bas", 'f', 354, 0600}}},
        {"a read-only file is refused",
         [](const TempDir& dir, const std::string&) { write_mode(dir, "ro.bas", "x", 0444); },
         {"get", "%", "JEN.BAS", "@ro.bas"}, 1, "", "veskarot-disk: %: @ro.bas: is read-only\n", {}, {},
         {{"@ro.bas", 'f', 1, 0444}}},
        {"--no-clobber keeps a file",
         [](const TempDir& dir, const std::string&) { dir.write("there.bas", "x"); },
         {"get", "%", "JEN.BAS", "@there.bas", "--no-clobber"}, 1, "",
         "veskarot-disk: %: @there.bas: exists (--no-clobber)\n", {}, {}, {{"@there.bas", 'f', 1}}},
        {"--no-clobber refuses a wildcard run before it writes any file",
         [](const TempDir& dir, const std::string&) { dir.write("out/JENA.BAS", "x"); },
         {"get", "%", "JEN*.BAS", "@out", "--no-clobber"}, 1, "",
         "veskarot-disk: %: @out/JENA.BAS: exists (--no-clobber)\n", {}, {},
         {{"@out/JEN.BAS", '-'}, {"@out/JENA.BAS", 'f', 1}}},
        {"--no-clobber writes a new file", NOTHING, {"get", "%", "JEN.BAS", "@new.bas", "--no-clobber"}, 0, jen, "",
         {}, {}, {{"@new.bas", 'f', 354}}},
        {"a blank extension is no dot on the host", readme_on_disk, {"get", "%", "README", "@"}, 0,
         "COCO file README copied, 6 bytes\n", "", {"README"}, {}, {{"@README", 'f', 6}, {"@README.", '-'}}},
        {"standard output takes one file", readme_on_disk, {"get", "%", "readme", "-"}, 0, "hello\r", "",
         {"README"}, {}, {}},
        {"-l makes CR line ends LF", readme_on_disk, {"get", "%", "README", "-", "-l"}, 0, "hello\n", "",
         {"README"}, {}, {}},
        {"what a stopped get left beside its target goes",
         [](const TempDir& dir, const std::string&) {
             dir.write(".veskarot-" + std::to_string(dead_pid()) + "-1.tmp", "half a file");
         },
         {"get", "%", "JEN.BAS", "@jen.bas"}, 0, jen, "", {}, {}, {{"@jen.bas", 'f', 354}}},
        {"a wildcard to standard output must match one file", NOTHING, {"get", "%", "JEN*.BAS", "-"}, 1, "",
         "veskarot-disk: %: JEN*.BAS: matches 2 files; standard output takes one\n", {}, {}, {}},
    });
    // clang-format on
}

TEST(DiskCommandTable, PutChecksEveryNameBeforeItWritesAnything) {
    const auto two_files = [](const TempDir& dir, const std::string&) {
        dir.write("a/x.txt", "first");
        dir.write("b/X.TXT", "second");
        dir.write("a/chapter01.txt", "one");
        dir.write("prog.bas", "10 PRINT 1\n");
    };
    const auto refused_name = [&](const char* what, const std::string& name, const std::string& why) {
        return Row{what, two_files, {"put", "%", "@prog.bas", "-n", name},
                   1,    "",        "veskarot-disk: %: @prog.bas: \"" + name + "\" is no COCO name: " + why + "\n",
                   {},   {},        {}};
    };
    // clang-format off
    run_rows({
        {"two files of one COCO name", two_files, {"put", "%", "@a/x.txt", "@b/X.TXT"}, 1, "",
         "veskarot-disk: %: @b/X.TXT: same COCO name X.TXT as @a/x.txt\n", {}, {}, {}},
        {"a host name longer than a COCO name", two_files, {"put", "%", "@a/x.txt", "@a/chapter01.txt"}, 1, "",
         "veskarot-disk: %: @a/chapter01.txt: \"chapter01.txt\" is no COCO name: name longer than 8 characters; "
         "give one with -n\n",
         {}, {}, {}},
        {"-n names it", two_files, {"put", "%", "@a/chapter01.txt", "-n", "chap01.txt"}, 0,
         "MSDOS file @a/chapter01.txt copied to COCO file CHAP01.TXT, 3 bytes\n", "", {"CHAP01.TXT"}, {}, {}},
        refused_name("an empty name", "", "empty"),
        refused_name("a blank first", " A.BAS", "starts with a blank"),
        refused_name("a star", "A*.BAS", "holds a character a COCO name may not"),
        refused_name("a question mark", "A?", "holds a character a COCO name may not"),
        refused_name("a slash", "sub/X.BIN", "holds a character a COCO name may not"),
        refused_name("a colon", "A:B", "holds a character a COCO name may not"),
        {"a control character", two_files, {"put", "%", "@prog.bas", "-n", "A\x01"}, 1, "",
         "veskarot-disk: %: @prog.bas: \"A\\x01\" is no COCO name: holds a character a COCO name may not\n", {}, {},
         {}},
        {"0xFF", two_files, {"put", "%", "@prog.bas", "-n", "A\xFF"}, 1, "",
         "veskarot-disk: %: @prog.bas: \"A\\xFF\" is no COCO name: holds a character a COCO name may not\n", {}, {},
         {}},
        refused_name("a long extension", "NAME.BINX", "extension longer than 3 characters"),
        refused_name("a long name", "LONGNAME9", "name longer than 8 characters"),
        refused_name("two dots", "A.B.C", "has more than one dot"),
        refused_name("nothing before the dot", ".BAS", "has no name before the dot"),
        {"--no-clobber keeps a COCO file", two_files, {"put", "%", "@prog.bas", "-n", "JEN.BAS", "--no-clobber"}, 1,
         "", "veskarot-disk: %: JEN.BAS: exists (--no-clobber)\n", {}, {}, {}},
        {"standard input needs -n", NOTHING, {"put", "%", "-"}, 2, "",
         "veskarot-disk: put: - (standard input) needs -n NAME\nusage: veskarot-disk put IMAGE FILE... "
         "[-t basic|data|ml|text] [-a|-b] [-n NAME] [--tokenize] [-l] [--no-clobber]\n",
         {}, {}, {}},
        {"standard input with -n, and -l", NOTHING, {"put", "%", "-", "-n", "in.txt", "-l"}, 0,
         "MSDOS file (standard input) copied to COCO file IN.TXT, 4 bytes\n", "", {"IN.TXT"}, {}, {}, "a\r\nb\n"},
    });
    // clang-format on
}

TEST(DiskCommandTable, TokenisingReadsAsDiskBasicsLineInput) {
    const auto listing = [](const std::string& text) {
        return [text](const TempDir& dir, const std::string&) { dir.write("p.txt", text); };
    };
    const auto refused = [&](const char* what, const std::string& text, const std::string& why) {
        return Row{what,
                   listing(text),
                   {"put", "%", "@p.txt", "--tokenize"},
                   1,
                   "",
                   "veskarot-disk: %: @p.txt: " + why + "\n",
                   {},
                   {},
                   {}};
    };
    // clang-format off
    run_rows({
        refused("a NUL", std::string("10 PRINT 1\n20 A\0B\n", 18), "line 20: holds a NUL byte, which ends a line in memory"),
        refused("a byte above 0x7F", "10 PRINT \"\xE9\"\n", "line 10: holds byte 0xE9, which Disk BASIC would read as a keyword"),
        refused("a line too long", "10 REM " + std::string(243, 'A') + "\n",
                "line 10: longer than the 249 characters Disk BASIC takes"),
        refused("no line number", "10 A\nPRINT\n", "text line 2: no line number"),
        refused("a line number too big", "64000 A\n", "text line 1: line number above 63999"),
        {"the longest line", listing("10 REM " + std::string(242, 'A') + "\n"), {"put", "%", "@p.txt", "--tokenize"},
         0, "MSDOS file @p.txt copied to COCO file P.TXT, 254 bytes\n", "", {"P.TXT"}, {}, {}},
    });
    // clang-format on
    // Control characters are dropped, as the line input drops them.
    const TempDir dir;
    const std::string image = copy_fixture("SAMPLE.DSK", dir.path()).string();
    dir.write("bell.bas", "10 PRINT\x07 1\t\r\n");
    ASSERT_EQ(run_disk({"put", image, (dir.path() / "bell.bas").string(), "--tokenize"}).status, 0);
    EXPECT_EQ(run_disk({"list", image, "BELL.BAS"}).out, "10 PRINT 1\n");
}

TEST(DiskCommandTable, RenameAttrAndFree) {
    // clang-format off
    run_rows({
        {"rename", NOTHING, {"rename", "%", "jen.bas", "new.bas"}, 0, "COCO file jen.bas renamed NEW.BAS\n", "",
         {"NEW.BAS"}, {"JEN.BAS"}, {}},
        {"rename to a name of another case", NOTHING, {"rename", "%", "JEN.BAS", "jen.bas"}, 0,
         "COCO file JEN.BAS renamed JEN.BAS\n", "", {}, {}, {}},
        {"attr", NOTHING, {"attr", "%", "JEN*.BAS", "-t", "data", "-a"}, 0,
         "COCO file JEN.BAS: type 1 data, ASCII\nCOCO file JENA.BAS: type 1 data, ASCII\n"
         "2 file(s) selected by wildcard, 2 file(s) changed (JEN?????.BAS)\n",
         "", {}, {}, {}},
        {"attr needs a change", NOTHING, {"attr", "%", "JEN.BAS"}, 2, "",
         "veskarot-disk: attr: attr needs -t TYPE, -a or -b\n"
         "usage: veskarot-disk attr IMAGE PATTERN [-t basic|data|ml|text] [-a|-b]\n",
         {}, {}, {}},
        {"free", NOTHING, {"free", "%"}, 0, "62 of 68 granules free, 142848 bytes\n", "", {}, {}, {}},
    });
    // clang-format on
}

// A FIFO is written into as a pipe, not replaced by a file.
TEST(DiskCommandTable, GetWritesIntoAFifo) {
    const TempDir dir;
    const std::string image = copy_fixture("SAMPLE.DSK", dir.path()).string();
    const fs::path fifo = dir.path() / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string got;
    std::thread reader([&] {
        std::ifstream in(fifo, std::ios::binary);
        got.assign(std::istreambuf_iterator<char>(in), {});
    });
    const DiskRun run = run_disk({"get", image, "JEN.BAS", fifo.string()});
    reader.join();
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(got.size(), 354u);
    EXPECT_EQ(kind_of(fifo), 'p');
}

// Where no temporary file can be made beside the target, the target itself
// is rewritten, as cp does. Run by a user who may not write the directory:
// root runs it as nobody in a child process.
TEST(DiskCommandTable, GetRewritesInPlaceInADirectoryItMayNotWrite) {
    const TempDir dir;
    const std::string image = copy_fixture("SAMPLE.DSK", dir.path()).string();
    const fs::path locked = dir.path() / "locked";
    dir.write("locked/jen.bas", "old");
    ::chmod(dir.path().c_str(), 0755);
    ::chmod(image.c_str(), 0644);
    ::chmod((locked / "jen.bas").c_str(), 0666);
    ::chmod(locked.c_str(), 0555);
    const auto check = [&] {
        const DiskRun run = run_disk({"get", image, "JEN.BAS", (locked / "jen.bas").string()});
        const DiskRun refused = run_disk({"get", image, "JENA.BAS", (locked / "new.bas").string()});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(fs::file_size(locked / "jen.bas"), 354u);
        EXPECT_EQ(refused.status, 1);
        EXPECT_EQ(refused.err, "veskarot-disk: " + image + ": " + (locked / "new.bas").string() + ": is read-only\n");
        EXPECT_EQ(std::distance(fs::directory_iterator(locked), fs::directory_iterator()), 1);
    };
    if (::geteuid() != 0) {
        check();
    } else {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            constexpr uid_t NOBODY = 65534;
            if (::setgid(NOBODY) != 0 || ::setuid(NOBODY) != 0) ::_exit(2);
            check();
            ::_exit(::testing::Test::HasFailure() ? 1 : 0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "as nobody: status " << status;
    }
    ::chmod(locked.c_str(), 0755);
}

// Names are printed with their non-printing bytes escaped.
TEST(DiskCommandTable, NamesThatDoNotPrintAreEscaped) {
    const TempDir dir;
    const fs::path image = copy_fixture("SAMPLE.DSK", dir.path());
    Bytes bytes = read_file(image);
    auto* entry = const_cast<std::uint8_t*>(dir_entry_of(bytes, 3, 0));
    entry[1] = 0x01;  // JEN.BAS becomes J\x01N.BAS
    entry[2] = 0xE9;
    write_file(image, bytes);
    const DiskRun run = run_disk({"dir", image.string()});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(lines_of(run.out)[0].rfind("J\\x01\\xE9.BAS ", 0), 0u) << run.out;
}

// Eight writers started at once, as make -j8 starts them, take turns.
TEST(DiskCommandTable, EightParallelPutsFromMakeAllSucceed) {
    REQUIRE_TOOL(std::system("command -v make >/dev/null 2>&1") == 0, "make");
    const TempDir dir;
    const std::string image = copy_fixture("SAMPLE.DSK", dir.path()).string();
    std::string makefile = "all:";
    for (int i = 0; i < 8; ++i) makefile += " f" + std::to_string(i) + ".stamp";
    makefile += "\n%.stamp: %.bin\n\t'" + std::string(VESKAROT_DISK_BINARY) + "' put '" + image + "' $<\n\ttouch $@\n";
    dir.write("Makefile", makefile);
    for (int i = 0; i < 8; ++i) write_file(dir.path() / ("f" + std::to_string(i) + ".bin"), test_pattern(9000, i));
    const std::string command = "make -s -j8 -C '" + dir.path().string() + "' >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    const std::set<std::string> files = coco_files(image);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(files.count("F" + std::to_string(i) + ".BIN"), 1u) << i;
    EXPECT_EQ(run_disk({"check", image}).status, 0);
}

// The LOADM segments of a published machine-language program.
TEST(DiskCommandTable, InfoShowsTheLoadmSegmentsOfAProgram) {
    const fs::path fixture = fs::path(VESKAROT_SOURCE_DIR) / "../shared/fixtures/DINORUN.DSK";
    REQUIRE_TOOL(fs::exists(fixture), "the shared fixtures (shared/fixtures beside the clone)");
    const TempDir dir;
    write_file(dir.path() / "d.dsk", read_file(fixture));
    const DiskRun run = run_disk({"info", (dir.path() / "d.dsk").string(), "DINORUN.BIN"});
    EXPECT_EQ(run.status, 0) << run.err;
    // The records (5 bytes each, and their bytes) add up to the file's 22,468.
    EXPECT_EQ(
        run.out,
        "entry    44 49 4E 4F 52 55 4E 20 42 49 4E 02 00 23 00 C4 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00\n"
        "type     2 ml, binary\n"
        "granules 35 36 37 38 39 40 41 42 43 44, then $C7\n"
        "size     22468 bytes (196 in the last sector)\n"
        "segment  load $0176 to $0178, 3 bytes\n"
        "segment  load $0400 to $05FF, 512 bytes\n"
        "segment  load $2900 to $29E4, 229 bytes\n"
        "segment  load $2A00 to $7EC2, 21699 bytes\n"
        "exec     $2A00\n");
}

}  // namespace
}  // namespace vk::test
