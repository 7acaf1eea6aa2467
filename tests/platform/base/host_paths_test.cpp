#include "platform/base/host_paths.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "support/temp_dir.h"

namespace vk::host {
namespace {

namespace fs = std::filesystem;

// Paths of every shape the program meets: relative and absolute, with
// doubled and trailing separators, dot parts, extensions and hidden names.
const char* const PATHS[] = {
    "",         "a",       "a/b",        "/",
    "/a",       "/a/b",    "a/b/",       "a//b",
    "//a",      "a/b//",   ".",          "..",
    "./a",      "a/./b",   "a/../b",     "/a/../..",
    "../a/b",   "a/b/..",  "a/b/.",      "/a/./b/../c/",
    "disk.dsk", "x/y.DMK", "x/.profile", "x/archive.tar.gz",
    "x/name.",  "/..",     "a/../..",    "x.y/z",
};

// The path functions give what std::filesystem::path gives for the same
// text, so the layers that moved from one to the other kept their meaning.
TEST(HostPaths, SplitAndJoinAsTheStandardPathDoes) {
    for (const char* text : PATHS) {
        SCOPED_TRACE(text);
        const fs::path path(text);
        EXPECT_EQ(parent_path(text), path.parent_path().string());
        EXPECT_EQ(file_name(text), path.filename().string());
        EXPECT_EQ(file_extension(text), path.extension().string());
        EXPECT_EQ(is_absolute_path(text), path.is_absolute());
        for (const char* name : {"n", "n.txt", "/abs", ""}) {
            EXPECT_EQ(joined_path(text, name), (path / name).string()) << name;
        }
    }
}

// The normal form is the standard one without its trailing separator.
TEST(HostPaths, NormalPathIsTheLexicallyNormalOneWithoutATrailingSlash) {
    for (const char* text : PATHS) {
        SCOPED_TRACE(text);
        std::string expected = fs::path(text).lexically_normal().string();
        if (expected.size() > 1 && expected.back() == '/') expected.pop_back();
        if (expected.empty()) expected = ".";
        EXPECT_EQ(normal_path(text), expected);
    }
}

TEST(HostPaths, AbsolutePathStandsOnTheWorkingDirectory) {
    test::TempDir dir;
    const auto before = fs::current_path();
    fs::current_path(dir.path());
    const std::string working = current_directory();
    EXPECT_EQ(fs::path(working), fs::canonical(dir.path()));
    EXPECT_EQ(absolute_path("disk.dsk"), working + "/disk.dsk");
    EXPECT_EQ(absolute_path("sub/../disk.dsk/"), working + "/disk.dsk");
    EXPECT_EQ(absolute_path("."), working);
    EXPECT_EQ(absolute_path("/a/./b"), "/a/b");
    EXPECT_EQ(absolute_path(""), "");
    fs::current_path(before);
}

TEST(HostPaths, AskTheHostAboutFilesLinksAndDirectories) {
    test::TempDir dir;
    const std::string root = dir.path().string();
    const std::string file = dir.write("file.txt", "x").string();
    dir.write("sub/inner", "y");
    ASSERT_EQ(::symlink("file.txt", (dir.path() / "link").c_str()), 0);
    ASSERT_EQ(::symlink("missing", (dir.path() / "dangling").c_str()), 0);

    EXPECT_TRUE(is_directory(root));
    EXPECT_TRUE(is_directory(root + "/sub"));
    EXPECT_FALSE(is_directory(file));
    EXPECT_TRUE(path_exists(file));
    EXPECT_FALSE(path_exists(root + "/dangling"));
    EXPECT_TRUE(same_file(file, root + "/link"));
    EXPECT_TRUE(same_file(file, root + "/sub/../file.txt"));
    EXPECT_FALSE(same_file(file, root + "/sub/inner"));
    EXPECT_FALSE(same_file(root + "/dangling", root + "/dangling"));

    std::string target;
    EXPECT_EQ(read_link(root + "/link", target), 0);
    EXPECT_EQ(target, "file.txt");
    EXPECT_EQ(read_link(root + "/dangling", target), 0);
    EXPECT_EQ(target, "missing");
    EXPECT_EQ(read_link(file, target), EINVAL);
    EXPECT_EQ(read_link(root + "/none", target), ENOENT);

    std::vector<std::string> names;
    EXPECT_EQ(read_directory_names(root, names), 0);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"dangling", "file.txt", "link", "sub"}));
    names.clear();
    EXPECT_EQ(read_directory_names(root + "/none", names), ENOENT);
    EXPECT_EQ(read_directory_names(file, names), ENOTDIR);
    EXPECT_TRUE(names.empty());
}

}  // namespace
}  // namespace vk::host
