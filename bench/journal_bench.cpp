// What the rollback journal and its flushes cost a writing operation on a
// COCO image: each operation run as a writing operation (lock, journal,
// commit with its flushes) and, beside it, the same diskette calls straight
// to the image with no journal, on the disk file system (a directory under
// the current one; run it from /work, which is on a real disk) and on tmpfs
// (/dev/shm), where a flush costs nothing. The image is put back between
// iterations, outside the timing.
//
//   build/bench/bench/journal_bench
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cocodisk/coco_disk_lock.h"
#include "cocodisk/coco_format.h"
#include "cocodisk/diskette_parameters.h"
#include "cocofs/coco_directory.h"
#include "cocofs/coco_file.h"
#include "errors/error_state.h"
#include "platform/disk/bios_disk.h"
#include "platform/disk/disk_operation.h"
#include "platform/disk/drives.h"
#include "settings/globals.h"

namespace vk {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

constexpr int FILES = 20;
constexpr long FILE_BYTES = 5000;  // three granules

void write_bytes(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

Bytes data_of(int seed) {
    Bytes data(FILE_BYTES);
    for (long i = 0; i < FILE_BYTES; ++i) data[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i * 7 + seed);
    return data;
}

std::string name_of(int k) { return "FILE" + std::to_string(k) + ".BIN"; }

void write_coco(const std::string& name, const Bytes& data) {
    const int slot = coco_open(name, COCO_MACHINE_LANGUAGE);
    coco_write_block(slot, data.data(), static_cast<int>(data.size()));
    coco_close(slot);
}

// An image of FILES files in a directory of its own on the file system
// asked for, mounted as the COCO drive.
class BenchDisk {
public:
    explicit BenchDisk(const fs::path& where) : dir_(where / "veskarot_journal_bench") {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        image_ = dir_ / "coco.dsk";
        host::reset_drives(dir_);
        host::reset_diskette_services();
        host::mount_drive(1, image_);
        settings.coco_drive = 1;
        reset_diskette_parameters();
        prepare_coco_parameters();
        reset_error_state();
        reset_cocofs_state();
        format_coco_tracks(1, nullptr);
        for (int k = 0; k < FILES; ++k) write_coco(name_of(k), data_of(k));
        host::end_disk_operation();
        start_ = read_bytes(image_);
    }
    ~BenchDisk() {
        host::reset_diskette_services();
        fs::remove_all(dir_);
    }
    BenchDisk(const BenchDisk&) = delete;
    BenchDisk& operator=(const BenchDisk&) = delete;
    void put_back() {
        write_bytes(image_, start_);
        host::end_disk_operation();
        reset_cocofs_state();
    }

private:
    fs::path dir_;
    fs::path image_;
    Bytes start_;
};

using Operation = void (*)();

const Operation OPERATIONS[] = {
    [] { write_coco("NEW.BIN", data_of(99)); },   // a new file
    [] { write_coco(name_of(7), data_of(77)); },  // a file replaced
    [] { delete_coco_file(name_of(7)); },         // a file erased
    [] { format_coco_tracks(1, nullptr); },       // the disk formatted
};
const char* const OPERATION_NAMES[] = {"put new", "put replacing", "erase", "format"};

// state.range(0): the operation; (1): 0 disk, 1 tmpfs; (2): 1 with the journal.
void BM_WritingOperation(benchmark::State& state) {
    const Operation operation = OPERATIONS[state.range(0)];
    const bool tmpfs = state.range(1) != 0;
    const bool journal = state.range(2) != 0;
    BenchDisk disk(tmpfs ? fs::path("/dev/shm") : fs::current_path());
    state.SetLabel(std::string(OPERATION_NAMES[state.range(0)]) + (tmpfs ? ", tmpfs" : ", disk") +
                   (journal ? ", journal" : ", no journal"));
    for (auto _ : state) {
        if (journal) {
            CocoDiskLock lock(CocoCommit::WholeRun);
            operation();
            commit_coco_disk();
        } else {
            operation();
            host::end_disk_operation();
        }
        state.PauseTiming();
        disk.put_back();
        state.ResumeTiming();
    }
}

void operation_cases(benchmark::internal::Benchmark* bench) {
    for (int operation = 0; operation < 4; ++operation) {
        for (int tmpfs : {0, 1}) {
            for (int journal : {0, 1}) bench->Args({operation, tmpfs, journal});
        }
    }
}
BENCHMARK(BM_WritingOperation)->Apply(operation_cases)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vk

BENCHMARK_MAIN();
