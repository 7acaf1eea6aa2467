// What the DOS layer keeps of a directory: names that stay with their host
// files for the whole run, and contents read once per operation.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/dos_state.h"
#include "support/dos_drive_fixture.h"
#include "support/dos_rename.h"

namespace vk::test {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

class DirectoryRecords : public DosDriveTest {
protected:
    // The content of the host file the DOS name opens, or "(error N)".
    std::string content_of(const std::string& dos_name) {
        int handle = -1;
        if (int error = host::dos_open(dos_name, host::OpenMode::Read, handle)) {
            return "(error " + std::to_string(error) + ")";
        }
        host::DosFile file(handle);
        char buffer[64];
        unsigned got = 0;
        EXPECT_EQ(host::dos_read(file.handle(), buffer, sizeof buffer, got), 0);
        return std::string(buffer, got);
    }
    void create(const std::string& dos_name, const std::string& bytes = "") {
        int handle = -1;
        ASSERT_EQ(host::dos_create(dos_name, handle), 0) << dos_name;
        host::DosFile file(handle);
        unsigned written = 0;
        ASSERT_EQ(host::dos_write(file.handle(), bytes.data(), static_cast<unsigned>(bytes.size()), written), 0);
    }
};

// An open in a directory this run has named nothing in yet finds its file
// without naming the directory; the file it opens is the one the names a
// listing then gives say, and a listing afterwards gives every name as ever.
TEST_F(DirectoryRecords, AnOpenBeforeAnyNamingOpensTheFileTheNamesWouldGive) {
    const struct {
        std::vector<const char*> host_files;
        const char* opened;
        const char* content;  // of the file opened, or "(error N)"
    } cases[] = {
        {{"HELLO.TXT", "hello.txt"}, "hello.txt", "HELLO.TXT"},
        {{"hello.txt"}, "HELLO.TXT", "hello.txt"},
        {{"hello.txt", "Hello.txt"}, "HELLO.TXT", "Hello.txt"},
        {{"my notes.txt"}, "MYNOTE~1.TXT", "my notes.txt"},
        {{"my notes.txt"}, "MY NOTES.TXT", "(error 2)"},
        {{"other.txt"}, "HELLO.TXT", "(error 2)"},
        // e acute upper-cases to E: the UTF-8 spelling is longer than the name.
        {{"h\u00e9llo.txt"}, "HELLO.TXT", "h\u00e9llo.txt"},
        {{"h\u00e9llo.txt", "hello.txt"}, "HELLO.TXT", "hello.txt"},
        // E acute keeps its own capital (90h): another name.
        {{"H\u00c9LLO.TXT"}, "HELLO.TXT", "(error 2)"},
        {{"hello.txt.bak", "hello.tx", "ello.txt"}, "HELLO.TXT", "(error 2)"},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Each case in a directory of its own, which nothing has named yet.
        const std::string dir = "C" + std::to_string(++n);
        for (const char* name : c.host_files) root.write(dir + "/" + name, name);
        EXPECT_EQ(content_of("A:\\" + dir + "\\" + c.opened), c.content) << c.opened;
        // The names a listing gives now are those of a listing alone.
        const Names listed = list("A:\\" + dir + "\\*.*");
        host::reset_dos_services();
        EXPECT_EQ(list("A:\\" + dir + "\\*.*"), listed) << c.opened;
    }
}

// Erases, renames and files that come and go never move a name to another
// host file; a vanished file's name names nothing and is not given again.
TEST_F(DirectoryRecords, NamesStayWithTheirHostFiles) {
    for (const char* name : {"HELLO.BAS", "Hello.Bas", "hello.bas", "my notes.txt", "my notes 2.txt"}) {
        root.write(name, name);
    }
    EXPECT_EQ(list(), (Names{"HELLO.BAS", "HELLO~1.BAS", "HELLO~2.BAS", "MYNOTE~1.TXT", "MYNOTE~2.TXT"}));

    EXPECT_EQ(host::dos_delete("HELLO.BAS"), 0);
    EXPECT_EQ(content_of("HELLO~1.BAS"), "Hello.Bas");
    EXPECT_EQ(content_of("HELLO.BAS"), "(error 2)");
    EXPECT_EQ(host::dos_delete("HELLO.BAS"), 2);
    EXPECT_EQ(host::dos_delete("HELLO~1.BAS"), 0);
    EXPECT_EQ(content_of("hello~2.bas"), "hello.bas");
    EXPECT_EQ(host::dos_rename("HELLO~1.BAS", "X.BAS"), 2);  // gone: nothing touched
    EXPECT_EQ(root.read("hello.bas"), "hello.bas");

    // Behind the program's back: one alias vanishes ("my notes 2.txt" comes
    // first in host-name order), a similar name comes.
    fs::remove(root.path() / "my notes 2.txt");
    root.write("my notes 3.txt", "my notes 3.txt");
    host::dos_begin_operation();
    EXPECT_EQ(list(), (Names{"HELLO~2.BAS", "MYNOTE~2.TXT", "MYNOTE~3.TXT"}));
    EXPECT_EQ(content_of("MYNOTE~1.TXT"), "(error 2)");
    EXPECT_EQ(content_of("MYNOTE~3.TXT"), "my notes 3.txt");

    // A rename moves the file's name, and only its own.
    EXPECT_EQ(host::dos_rename("MYNOTE~2.TXT", "NOTES.TXT"), 0);
    EXPECT_EQ(list(), (Names{"HELLO~2.BAS", "MYNOTE~3.TXT", "NOTES.TXT"}));
    EXPECT_EQ(content_of("MYNOTE~2.TXT"), "(error 2)");
    EXPECT_EQ(content_of("NOTES.TXT"), "my notes.txt");
}

// A file the program makes under a name whose file is gone takes that name,
// and its host name is the name as given.
TEST_F(DirectoryRecords, ANewFileTakesTheNameOfAVanishedOne) {
    root.write("hello.bas", "old");
    root.write("Hello.Bas", "other");
    EXPECT_EQ(list(), (Names{"HELLO.BAS", "HELLO~1.BAS"}));  // Hello.Bas, hello.bas
    EXPECT_EQ(host::dos_delete("HELLO.BAS"), 0);
    create("HELLO.BAS", "new");
    EXPECT_EQ(list(), (Names{"HELLO.BAS", "HELLO~1.BAS"}));
    EXPECT_EQ(content_of("HELLO.BAS"), "new");
    EXPECT_EQ(content_of("HELLO~1.BAS"), "old");
    EXPECT_EQ(root.read("HELLO.BAS"), "new");

    // Made in lower case, where the host holds that name under an alias:
    // the upper-case host name, never the other file.
    EXPECT_EQ(host::dos_delete("HELLO.BAS"), 0);
    create("hello.bas", "third");
    EXPECT_EQ(root.read("hello.bas"), "old");
    EXPECT_EQ(root.read("HELLO.BAS"), "third");
    EXPECT_EQ(content_of("HELLO.BAS"), "third");
    EXPECT_EQ(content_of("HELLO~1.BAS"), "old");
}

// Two runs over the same directory give the same names, whatever order the
// host lists the entries in.
TEST_F(DirectoryRecords, TheSameDirectoryGivesTheSameNamesInTwoRuns) {
    for (const char* name :
         {"zeta long name.txt", "README.TXT", "readme.txt", "alpha long name.txt", "alpha long name 2.txt"}) {
        root.write(name, name);
    }
    const Names first = list();
    host::reset_dos_services();
    const Names second = list();
    EXPECT_EQ(first, second);
    EXPECT_EQ(first, (Names{"ALPHAL~1.TXT", "ALPHAL~2.TXT", "README.TXT", "README~1.TXT", "ZETALO~1.TXT"}));
}

// Within one operation the directory is read once, whatever the number of
// lookups, one-name searches, creates and deletes; the next operation reads it again and sees
// what changed behind the program's back.
TEST_F(DirectoryRecords, ContentsAreReadOncePerOperation) {
    for (int i = 0; i < 50; ++i) root.write("long name " + std::to_string(i) + ".txt", "x");
    host::dos_begin_operation();
    const long before = host::dos_state.directory_reads;
    const Names names = list();
    ASSERT_EQ(names.size(), 50u);
    for (const std::string& name : names) {
        EXPECT_EQ(content_of(name), "x") << name;
        EXPECT_EQ(list(name), (Names{name}));                  // a copy's check of its target
        create("NEW" + name.substr(name.find('~') + 1), "y");  // NEW1.TXT beside LONGNA~1.TXT
        EXPECT_EQ(host::dos_delete(name), 0) << name;
    }
    EXPECT_EQ(host::dos_state.directory_reads - before, 1);
    EXPECT_EQ(list().size(), 50u);

    root.write("late.txt", "late");
    EXPECT_EQ(content_of("LATE.TXT"), "(error 2)");  // the same operation
    host::dos_begin_operation();
    EXPECT_EQ(content_of("LATE.TXT"), "late");
}

// A host path handed out for a new file, or for a file to replace, is looked
// at again at the next lookup, within the same operation.
TEST_F(DirectoryRecords, PathsHandedOutAreLookedAtAgain) {
    root.write("my notes.txt", "old");
    host::dos_begin_operation();
    EXPECT_EQ(list(), (Names{"MYNOTE~1.TXT"}));

    const auto fresh = host::dos_host_path("A:\\NEW.TXT");
    ASSERT_TRUE(fresh);
    std::ofstream(*fresh) << "new";
    EXPECT_EQ(content_of("NEW.TXT"), "new");

    // Replaced through a temporary file: the alias keeps naming it.
    const auto target = host::dos_host_path("MYNOTE~1.TXT");
    ASSERT_TRUE(target);
    EXPECT_EQ(*target, fs::canonical(root.path()) / "my notes.txt");
    std::ofstream(root.path() / "temporary") << "replaced";
    fs::rename(root.path() / "temporary", *target);
    EXPECT_EQ(content_of("MYNOTE~1.TXT"), "replaced");

    const auto removed = host::dos_host_path("NEW.TXT");
    ASSERT_TRUE(removed);
    fs::remove(*removed);
    EXPECT_EQ(content_of("NEW.TXT"), "(error 2)");
    EXPECT_EQ(host::dos_state.directory_reads, 1);
}

}  // namespace
}  // namespace vk::test
