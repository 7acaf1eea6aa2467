// What a wildcard erase "*.*" of a whole MS-DOS directory costs, through the
// operations the Erase menu runs: the picker's load of the directory, then
// the loop that erases each match, removes its record and redraws the page.
// Beside it, `rm` of the same files in the same run. Each run starts the
// program afresh (no names given yet) on N new host files, with 8.3 names or
// long ones that need aliases.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "browser/browser.h"
#include "browser/dir_load.h"
#include "browser/dir_store.h"
#include "platform/disk/drives.h"
#include "platform/dos/dos.h"
#include "settings/globals.h"
#include "transfer/erase.h"
#include "transfer/wildcard.h"

namespace vk {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// A temporary directory, mounted as drive A:.
class Drive {
public:
    Drive() {
        std::string pattern = (fs::temp_directory_path() / "veskarot-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        path = pattern;
    }
    ~Drive() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    // count files of 100 bytes: F00000.DAT ... or "report 00000 of the year.txt" ...
    void fill(int count, bool long_names) const {
        const std::string bytes(100, 'x');
        for (int i = 0; i < count; ++i) {
            char name[48];
            std::snprintf(name, sizeof name, long_names ? "report %05d of the year.txt" : "F%05d.DAT", i);
            const int fd = ::open((path / name).c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
            if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
                std::abort();
            }
            ::close(fd);
        }
    }
    bool empty() const { return fs::is_empty(path); }
    fs::path path;
};

// A fresh start of the program on drive A: with a store of 9,999 records.
void start_program(const Drive& drive) {
    host::reset_drives(drive.path);
    host::reset_dos_services();
    settings.current_dir = "A:\\";
    settings.files_max = 9999;
    settings.store_bytes = 9999L * DIR_RECORD_BYTES;
    browser_state.page_first = browser_state.page_last = browser_state.current_index = 0;
}

double seconds_of_rm(const Drive& drive) {
    const std::string command = "rm -f -- '" + drive.path.string() + "'/*";
    const Clock::time_point start = Clock::now();
    if (std::system(command.c_str()) != 0) std::abort();
    return seconds_since(start);
}

// Arguments: the number of files, and 1 for long names.
void BM_WildcardEraseAll(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const bool long_names = state.range(1) != 0;
    Drive drive;
    double erase_seconds = 0, load_seconds = 0, rm_seconds = 0;
    for (auto _ : state) {
        drive.fill(count, long_names);
        start_program(drive);
        const Clock::time_point start = Clock::now();
        host::dos_begin_operation();  // the key that chose the operation
        load_msdos_directory();       // the picker, and its first page
        draw_page(1);
        load_seconds += seconds_since(start);
        for_each_msdos_match("????????.???", 0, erase_msdos, "erased", 1);
        const double elapsed = seconds_since(start);
        state.SetIterationTime(elapsed);
        erase_seconds += elapsed;
        if (dir_store.files_loaded != 0 || !drive.empty()) state.SkipWithError("files are left");
        drive.fill(count, long_names);
        rm_seconds += seconds_of_rm(drive);
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["erase_ms"] = erase_seconds / runs * 1000;
    state.counters["of_it_load_ms"] = load_seconds / runs * 1000;
    state.counters["rm_ms"] = rm_seconds / runs * 1000;
    state.counters["erase_per_rm"] = erase_seconds / rm_seconds;
}
BENCHMARK(BM_WildcardEraseAll)
    ->ArgNames({"files", "long"})
    ->ArgsProduct({{1000, 9999}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

}  // namespace
}  // namespace vk

BENCHMARK_MAIN();
