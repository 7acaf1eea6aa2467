// What loading and sorting a large MS-DOS directory costs: 9,999 host files
// (the store's largest capacity) loaded into the store, `ls -l` on the same
// directory in the same run for comparison, and a sort of the loaded store
// by each of the four fields, page 1 redrawn as the browser does.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "browser/dir_load.h"
#include "browser/dir_store.h"
#include "browser/sort.h"
#include "platform/disk/drives.h"
#include "platform/dos/dos.h"
#include "settings/globals.h"

namespace vk {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int FILE_COUNT = 9999;

// A temporary host directory of FILE_COUNT files with sizes and modification
// times spread at random (the same every run), mounted as drive A:.
class LargeDirectory {
public:
    LargeDirectory() {
        std::string pattern = (fs::temp_directory_path() / "veskarot-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        path = pattern;
        std::mt19937 random(1986);
        std::uniform_int_distribution<long> sizes(0, 200000);
        std::uniform_int_distribution<long> ages(0, 40L * 365 * 24 * 3600);
        const char* const extensions[] = {"BAS", "TXT", "DAT", "BIN", "ASM", "DOC"};
        const time_t now = time(nullptr);
        for (int i = 0; i < FILE_COUNT; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "F%05d.%s", (i * 7919) % 100000, extensions[i % 6]);
            const fs::path file = path / name;
            const int fd = ::open(file.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
            if (fd < 0 || ::ftruncate(fd, sizes(random)) != 0) std::abort();
            ::close(fd);
            const timeval when = {static_cast<time_t>(now - ages(random)), 0};
            const timeval times[2] = {when, when};
            ::utimes(file.c_str(), times);
        }
    }
    ~LargeDirectory() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    fs::path path;
};

LargeDirectory& large_directory() {
    static LargeDirectory directory;
    return directory;
}

// Drive A: on the large directory, a store of 9,999 records.
void prepare_drive() {
    host::reset_drives(large_directory().path);
    host::reset_dos_services();
    settings.current_dir = "A:\\";
    settings.files_max = FILE_COUNT;
    settings.store_bytes = static_cast<long>(FILE_COUNT) * DIR_RECORD_BYTES;
}

double seconds_of_ls_l() {
    const std::string command = "ls -l '" + large_directory().path.string() + "' > /dev/null";
    const Clock::time_point start = Clock::now();
    if (std::system(command.c_str()) != 0) std::abort();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_LsLong(benchmark::State& state) {
    large_directory();
    for (auto _ : state) {
        state.SetIterationTime(seconds_of_ls_l());
    }
}
BENCHMARK(BM_LsLong)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The load, with `ls -l` timed in between each load so that both see the
// same state of the host's caches; the counters give the two means and
// their ratio.
void BM_LoadMsdosDirectory(benchmark::State& state) {
    prepare_drive();
    double load_seconds = 0;
    double ls_seconds = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        load_msdos_directory();
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(elapsed);
        load_seconds += elapsed;
        state.PauseTiming();
        ls_seconds += seconds_of_ls_l();
        state.ResumeTiming();
    }
    if (dir_store.files_loaded != FILE_COUNT) state.SkipWithError("the store does not hold every file");
    const double runs = static_cast<double>(state.iterations());
    state.counters["load_ms"] = load_seconds / runs * 1000;
    state.counters["ls_l_ms"] = ls_seconds / runs * 1000;
    state.counters["load_per_ls_l"] = load_seconds / ls_seconds;
}
BENCHMARK(BM_LoadMsdosDirectory)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

// One sort of the loaded directory by field (0 name, 1 extension, 2 size,
// 3 date), ascending, from the order DOS returned, page 1 redrawn.
void BM_SortByField(benchmark::State& state) {
    prepare_drive();
    load_msdos_directory();
    std::vector<DirRecord> loaded(dir_store.files_loaded);
    for (unsigned i = 1; i <= dir_store.files_loaded; ++i) {
        store_read(i);
        loaded[i - 1] = dir_store.work_record;
    }
    const int field = static_cast<int>(state.range(0));
    sort_state.direction = 1;
    for (auto _ : state) {
        state.PauseTiming();
        for (unsigned i = 1; i <= dir_store.files_loaded; ++i) {
            dir_store.work_record = loaded[i - 1];
            store_write(i);
        }
        state.ResumeTiming();
        sort_by(field);
    }
    state.SetLabel(std::to_string(dir_store.files_loaded) + " records");
}
BENCHMARK(BM_SortByField)->ArgName("field")->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vk

BENCHMARK_MAIN();
