// What a copy costs: every file of a full COCO diskette (15 files, 68
// granules) copied to MS-DOS by the "*.*" loop, into an empty directory and
// into one that already holds 9,999 other files, and every one of them copied
// back onto an empty diskette, in-process. Besides the bytes per second, each
// direction counts its diskette calls per granule, split into file data,
// granule table and directory sectors, next to the count the COCO file
// system's rules give (the expected_ counters): nine sector calls per granule
// of data, and the granule table and directory reads and writes of its open,
// allocate, link and close.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "browser/dir_load.h"
#include "browser/dir_store.h"
#include "cocodisk/diskette_parameters.h"
#include "cocofs/coco_file.h"
#include "errors/error_state.h"
#include "platform/disk/bios_disk.h"
#include "platform/disk/disk_faults.h"
#include "platform/disk/drives.h"
#include "platform/dos/dos.h"
#include "settings/globals.h"
#include "support/disk_call_counts.h"
#include "transfer/copy.h"
#include "transfer/wildcard.h"

namespace vk {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

constexpr int GRANULE = 2304;
constexpr int SECTOR = 256;
using test::CallCounts;
using test::expected_reading;
using test::expected_writing;
constexpr const int (&FILE_GRANULES)[test::FULL_DISK_FILE_COUNT] = test::FULL_DISK_FILE_GRANULES;
constexpr int FILE_COUNT = test::FULL_DISK_FILE_COUNT;
constexpr int TOTAL_GRANULES = test::FULL_DISK_GRANULES;

// File k: its granules, less 100 bytes so that the last sector is partly used.
long file_size(int k) { return static_cast<long>(FILE_GRANULES[k]) * GRANULE - 100; }

std::string file_name(int k) {
    char name[16];
    std::snprintf(name, sizeof name, "FILE%02d.BIN", k);
    return name;
}

Bytes read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void write_bytes(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A temporary A: drive and a COCO diskette image on B: holding the files.
class Drives {
public:
    Drives() {
        std::string pattern = (fs::temp_directory_path() / "veskarot-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        root = pattern;
        msdos = root / "msdos";
        image = root / "coco.dsk";
        fs::create_directory(msdos);
        host::reset_drives(msdos);
        host::reset_dos_services();
        host::reset_diskette_services();
        host::mount_drive(1, image);
        settings.coco_drive = 1;
        settings.current_dir = "A:\\";
        settings.files_max = 9999;
        settings.store_bytes = 9999L * DIR_RECORD_BYTES;
        reset_diskette_parameters();
        prepare_coco_parameters();
        write_bytes(image, blank_image());
        for (int k = 0; k < FILE_COUNT; ++k) {
            const Bytes data = content(k);
            const int slot = coco_open(file_name(k), COCO_MACHINE_LANGUAGE_TYPE);
            coco_write_block(slot, data.data(), static_cast<int>(data.size()));
            coco_close(slot);
        }
        full_image = read_bytes(image);
    }
    ~Drives() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    static Bytes blank_image() { return Bytes(35L * 18 * SECTOR, 0xFF); }
    static Bytes content(int k) {
        Bytes data(static_cast<std::size_t>(file_size(k)));
        for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 31 + k);
        return data;
    }
    void remove_copies() const {
        for (int k = 0; k < FILE_COUNT; ++k) fs::remove(msdos / file_name(k));
    }
    // count other files of 100 bytes beside the copies: O0000000.DAT ...
    void add_others(int count) const {
        for (int i = 0; i < count; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "O%07d.DAT", i);
            write_bytes(msdos / name, Bytes(100, 0x55));
        }
    }
    static constexpr int COCO_MACHINE_LANGUAGE_TYPE = 2;

    fs::path root, msdos, image;
    Bytes full_image;
};

long total_bytes() {
    long bytes = 0;
    for (int k = 0; k < FILE_COUNT; ++k) bytes += file_size(k);
    return bytes;
}

void report(benchmark::State& state, const CallCounts& measured_sum, const CallCounts& expected) {
    const double runs = static_cast<double>(state.iterations());
    const double per_granule = runs * TOTAL_GRANULES;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * total_bytes());
    state.counters["calls_per_gran"] = static_cast<double>(measured_sum.total()) / per_granule;
    state.counters["expected_per_gran"] = static_cast<double>(expected.total()) / TOTAL_GRANULES;
    state.counters["data_per_gran"] = static_cast<double>(measured_sum.data) / per_granule;
    state.counters["gat_dir_writes_per_gran"] =
        static_cast<double>(measured_sum.gat_writes + measured_sum.dir_writes) / per_granule;
    state.counters["expected_gat_dir_writes_per_gran"] =
        static_cast<double>(expected.gat_writes + expected.dir_writes) / TOTAL_GRANULES;
    state.counters["gat_dir_reads_per_gran"] =
        static_cast<double>(measured_sum.gat_reads + measured_sum.dir_reads) / per_granule;
    state.counters["expected_gat_dir_reads_per_gran"] =
        static_cast<double>(expected.gat_reads + expected.dir_reads) / TOTAL_GRANULES;
}

// Every file of the full diskette to A: by the "*.*" loop, A: holding the
// first argument's number of other files: the copy's existence checks read
// A: once. The second argument 1: in a program started afresh, so the copy
// also gives every host name of A: its DOS name; 0: in a later operation of
// the same run, the names given already. Beside it, the host
// copying the same bytes into the same directory (copy_file of 15 files, and
// the cp program), so that what the host's file system itself spends on a
// large directory shows.
void BM_CopyCocoDiskToMsdos(benchmark::State& state) {
    Drives drives;
    drives.add_others(static_cast<int>(state.range(0)));
    const bool fresh_start = state.range(1) != 0;
    const fs::path sources = drives.root / "sources";
    fs::create_directory(sources);
    for (int k = 0; k < FILE_COUNT; ++k) write_bytes(sources / file_name(k), Drives::content(k));
    CallCounts sum;
    double copy_seconds = 0, host_seconds = 0, cp_seconds = 0;
    const std::string cp_command = "cp " + (sources / "*").string() + " " + drives.msdos.string();
    for (auto _ : state) {
        drives.remove_copies();
        const Clock::time_point host_start = Clock::now();
        for (int k = 0; k < FILE_COUNT; ++k) fs::copy_file(sources / file_name(k), drives.msdos / file_name(k));
        host_seconds += seconds_since(host_start);
        drives.remove_copies();
        const Clock::time_point cp_start = Clock::now();
        if (std::system(cp_command.c_str()) != 0) state.SkipWithError("cp failed");
        cp_seconds += seconds_since(cp_start);
        drives.remove_copies();
        if (fresh_start) host::reset_dos_services();
        load_coco_directory();
        test::count_disk_calls();
        const Clock::time_point start = Clock::now();
        host::dos_begin_operation();  // the key that chose the operation
        for_each_coco_match("????????.???", copy_coco_to_msdos, "copied", 0);
        const double elapsed = seconds_since(start);
        state.SetIterationTime(elapsed);
        copy_seconds += elapsed;
        test::add_calls(sum, test::counted_calls);
        test::stop_counting_disk_calls();
    }
    for (int k = 0; k < FILE_COUNT; ++k) {
        if (read_bytes(drives.msdos / file_name(k)) != Drives::content(k)) state.SkipWithError("a copy differs");
    }
    report(state, sum, expected_reading());
    const double runs = static_cast<double>(state.iterations());
    state.counters["copy_ms"] = copy_seconds / runs * 1000;
    state.counters["host_copy_ms"] = host_seconds / runs * 1000;
    state.counters["cp_ms"] = cp_seconds / runs * 1000;  // the cp program, started as a user would
}
BENCHMARK(BM_CopyCocoDiskToMsdos)
    ->ArgNames({"others", "fresh"})
    ->ArgsProduct({{0, 9999}, {1, 0}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The same files from A: back onto an empty diskette, which they fill.
void BM_CopyMsdosToEmptyCocoDisk(benchmark::State& state) {
    Drives drives;
    for (int k = 0; k < FILE_COUNT; ++k) write_bytes(drives.msdos / file_name(k), Drives::content(k));
    CallCounts sum;
    for (auto _ : state) {
        state.PauseTiming();
        write_bytes(drives.image, Drives::blank_image());
        host::dos_begin_operation();
        load_msdos_directory();
        test::count_disk_calls();
        state.ResumeTiming();
        for_each_msdos_match("????????.???", Drives::COCO_MACHINE_LANGUAGE_TYPE, copy_msdos_to_coco, "copied", 0);
        state.PauseTiming();
        test::add_calls(sum, test::counted_calls);
        test::stop_counting_disk_calls();
        state.ResumeTiming();
    }
    if (read_bytes(drives.image) != drives.full_image) state.SkipWithError("the diskette differs from the original");
    report(state, sum, expected_writing());
}
BENCHMARK(BM_CopyMsdosToEmptyCocoDisk)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vk

BENCHMARK_MAIN();
