// Runs veskarot-disk, in-process or as the real program, and reads what
// imgtool (mame-tools) makes of the same images.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/coco_disk.h"

namespace vk::test {

struct DiskRun {
    int status = -1;
    std::string out;
    std::string err;
};

// disk_main on args, in this process, with input as its standard input.
DiskRun run_disk(const std::vector<std::string>& args, const std::string& input = "");
// The built veskarot-disk on args (its standard output and standard error
// apart), through the shell.
DiskRun run_disk_binary(const std::vector<std::string>& args);

// A writable copy of tests/fixtures/name in dir.
std::filesystem::path copy_fixture(const std::string& name, const std::filesystem::path& dir);

// imgtool's cocobas listing of a file of a JVC image ("" when it fails).
std::string imgtool_basic_listing(const std::filesystem::path& image, const std::string& name);
// imgtool's copy of a file of a JVC image.
Bytes imgtool_get(const std::filesystem::path& image, const std::string& name);
// imgtool's listing as LIST shows it: ' and ELSE without the colon stored
// before them.
std::string as_list_shows(std::string listing);

// The lines of text.
std::vector<std::string> lines_of(const std::string& text);

}  // namespace vk::test
