// What a durable replace of a host file costs: the platform's host file
// writer (temporary file, fsync, rename, fsync of the directory) against a
// plain rewrite of the file in place with no flush, for a file the size of
// a whole COCO diskette's worth of data (156,672 bytes) and for a small one,
// in a directory on the disk (the working directory's file system) and on
// tmpfs (/dev/shm), where a flush costs almost nothing.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dos_replace.h"

namespace vk {
namespace {

namespace fs = std::filesystem;

// A fresh directory under base, removed at the end.
class ScratchDir {
public:
    explicit ScratchDir(const fs::path& base) {
        std::string pattern = (base / "veskarot-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~ScratchDir() {
        std::error_code error;
        if (!path_.empty()) fs::remove_all(path_, error);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

fs::path base_of(int where) { return where == 0 ? fs::current_path() : fs::path("/dev/shm"); }

void BM_DurableReplace(benchmark::State& state) {
    const ScratchDir dir(base_of(static_cast<int>(state.range(1))));
    if (dir.path().empty()) {
        state.SkipWithError("no scratch directory");
        return;
    }
    const std::vector<std::uint8_t> bytes(static_cast<std::size_t>(state.range(0)), 0x5A);
    const fs::path target = dir.path() / "TARGET.BIN";
    for (auto _ : state) {
        host::HostFileWriter writer;
        if (writer.open(target) != 0 || writer.write(bytes.data(), bytes.size()) != 0 || writer.commit() != 0) {
            state.SkipWithError("the write failed");
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_PlainRewrite(benchmark::State& state) {
    const ScratchDir dir(base_of(static_cast<int>(state.range(1))));
    if (dir.path().empty()) {
        state.SkipWithError("no scratch directory");
        return;
    }
    const std::vector<std::uint8_t> bytes(static_cast<std::size_t>(state.range(0)), 0x5A);
    const fs::path target = dir.path() / "TARGET.BIN";
    for (auto _ : state) {
        const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
            state.SkipWithError("the write failed");
            return;
        }
        ::close(fd);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

// Arguments: the file's size, and where (0 the disk, 1 tmpfs).
BENCHMARK(BM_DurableReplace)->ArgsProduct({{2304, 156672}, {0, 1}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainRewrite)->ArgsProduct({{2304, 156672}, {0, 1}})->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vk

BENCHMARK_MAIN();
