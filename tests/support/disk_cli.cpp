#include "support/disk_cli.h"

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "diskcli/disk_main.h"
#include "platform/base/terminal_signals.h"
#include "support/imgtool.h"
#include "support/temp_dir.h"

namespace vk::test {

namespace fs = std::filesystem;

namespace {

std::string shell_quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string text_of(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void replace_all(std::string& text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

}  // namespace

DiskRun run_disk(const std::vector<std::string>& args, const std::string& input) {
    // A run keeps a signal that came before it began: none is left over
    // from an earlier test.
    host::clear_ending_signal();
    StringTextOut out;
    StringTextOut err;
    StringTextIn in(input);
    DiskRun run;
    run.status = disk_main(args, out, err, in);
    run.out = out.str();
    run.err = err.str();
    return run;
}

DiskRun run_disk_binary(const std::vector<std::string>& args) {
    const TempDir streams;
    std::string command = shell_quote(VESKAROT_DISK_BINARY);
    for (const std::string& arg : args) command += " " + shell_quote(arg);
    command += " >" + shell_quote((streams.path() / "out").string());
    command += " 2>" + shell_quote((streams.path() / "err").string());
    DiskRun run;
    const int status = std::system(command.c_str());
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = text_of(streams.path() / "out");
    run.err = text_of(streams.path() / "err");
    return run;
}

fs::path copy_fixture(const std::string& name, const fs::path& dir) {
    const fs::path copy = dir / name;
    write_file(copy, read_file(fs::path(VESKAROT_SOURCE_DIR) / "tests/fixtures" / name));
    return copy;
}

std::string imgtool_basic_listing(const fs::path& image, const std::string& name) {
    const TempDir dir;
    const fs::path out = dir.path() / "listing.txt";
    const ImgtoolResult result =
        run_imgtool({"get", "coco_jvc_rsdos", image.string(), name, out.string(), "--filter=cocobas"});
    return result.status == 0 ? text_of(out) : "";
}

Bytes imgtool_get(const fs::path& image, const std::string& name) {
    const TempDir dir;
    const fs::path out = dir.path() / "file";
    run_imgtool({"get", "coco_jvc_rsdos", image.string(), name, out.string()});
    return read_file(out);
}

std::string as_list_shows(std::string listing) {
    replace_all(listing, ":'", "'");
    replace_all(listing, ":ELSE", "ELSE");
    return listing;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace vk::test
