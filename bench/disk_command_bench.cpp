// The command-line tool beside its peers, each command a process of its
// own as a script runs it: veskarot-disk erase of every file of the
// 68-file fixture beside one decb kill of the 68 names (decb takes no
// wildcard, but many names in one run) and beside the floor (sector_floor:
// one read and one write of each sector the erase changes); put of 68
// files beside one decb copy of them; dir and list beside decb; check beside
// the floor reading the sectors it reads; a get from an HFE image beside
// the same from a DMK image. Each row runs with the image and
// the files on tmpfs (/dev/shm, where the journal's flushes cost nothing,
// so that the work is compared; decb never flushes) and on the disk file
// system (a directory under the current one: run it from /work). Each
// iteration times the command and then its references, the image put back
// before each outside the timing; the counters give the means in ms and
// the ratios, of the time each ran and of the processor time it used (the
// steadier figure on a busy machine). VESKAROT_DISK names another build of the tool to time.
//
//   build/bench/bench/disk_command_bench
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<char>;
using Clock = std::chrono::steady_clock;
using Command = std::vector<std::string>;

const fs::path SOURCE_DIR = VESKAROT_SOURCE_DIR;
const std::string VESKAROT_DISK = std::getenv("VESKAROT_DISK") ? std::getenv("VESKAROT_DISK") : VESKAROT_DISK_BINARY;
const std::string FLOOR = SECTOR_FLOOR_BINARY;
const std::string DECB = (SOURCE_DIR / ".." / "shared" / "tools" / "decb").string();
const fs::path FIXTURES = SOURCE_DIR / ".." / "shared" / "fixtures";

constexpr int FILES = 68;
constexpr long PUT_FILE_BYTES = 2000;  // a granule each: the 68 fill the disk
// Track 17: the granule table (sector 2) and the nine directory sectors
// the 68 files fill, and the whole 35-track disk.
constexpr const char* DIRECTORY_TRACK = "78592";
constexpr const char* ERASE_SECTORS = "10";
constexpr const char* DISK_SECTORS = "630";

Bytes read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_bytes(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// What a run of a command took: the time it ran, and the processor time
// (user and system) it used, which a busy machine disturbs less.
struct RunTime {
    double seconds = -1;
    double cpu_seconds = 0;
};

double seconds_of(const struct timeval& time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

// Runs the command with its output to /dev/null; seconds -1 when it could
// not run or failed.
RunTime run_time_of(const Command& command) {
    std::vector<char*> argv;
    for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return {};
    int status = 0;
    struct rusage usage {};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    return {std::chrono::duration<double>(Clock::now() - start).count(),
            seconds_of(usage.ru_utime) + seconds_of(usage.ru_stime)};
}

double seconds_of(const Command& command) { return run_time_of(command).seconds; }

// The directory of a row: on tmpfs or on the disk file system.
struct WorkDir {
    explicit WorkDir(bool on_disk)
        : path((on_disk ? fs::current_path() : fs::path("/dev/shm")) /
               ("veskarot-disk-command-bench-" + std::to_string(::getpid()))) {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~WorkDir() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    WorkDir(const WorkDir&) = delete;
    WorkDir& operator=(const WorkDir&) = delete;
    fs::path path;
};

// One reference timed beside the command.
struct Reference {
    const char* name;
    Command command;
};

// Times command and each reference in every iteration, restore (when set)
// run before each outside the timing.
void run_row(benchmark::State& state, const Command& command, const std::vector<Reference>& references,
             const std::function<void()>& restore) {
    if (!fs::exists(DECB)) {
        state.SkipWithError("decb is missing (../shared/tools/decb)");
        return;
    }
    RunTime ours{0, 0};
    std::vector<RunTime> theirs(references.size(), RunTime{0, 0});
    for (auto _ : state) {
        if (restore) restore();
        const RunTime run = run_time_of(command);
        if (run.seconds < 0) {
            state.SkipWithError(("failed: " + command[1]).c_str());
            return;
        }
        state.SetIterationTime(run.seconds);
        ours.seconds += run.seconds;
        ours.cpu_seconds += run.cpu_seconds;
        state.PauseTiming();
        for (std::size_t i = 0; i < references.size(); ++i) {
            if (restore) restore();
            const RunTime reference = run_time_of(references[i].command);
            if (reference.seconds < 0) {
                state.SkipWithError((std::string("failed: ") + references[i].name).c_str());
                return;
            }
            theirs[i].seconds += reference.seconds;
            theirs[i].cpu_seconds += reference.cpu_seconds;
        }
        state.ResumeTiming();
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["veskarot_ms"] = ours.seconds / runs * 1000;
    state.counters["veskarot_cpu_ms"] = ours.cpu_seconds / runs * 1000;
    for (std::size_t i = 0; i < references.size(); ++i) {
        const std::string name = references[i].name;
        state.counters[name + "_ms"] = theirs[i].seconds / runs * 1000;
        state.counters[name + "_cpu_ms"] = theirs[i].cpu_seconds / runs * 1000;
        state.counters["per_" + name] = ours.seconds / theirs[i].seconds;
        state.counters["per_" + name + "_cpu"] = ours.cpu_seconds / theirs[i].cpu_seconds;
    }
}

std::vector<std::string> fixture_names() {
    std::vector<std::string> names;
    for (int i = 0; i < FILES; ++i) names.push_back(std::to_string(i) + ".TXT");
    return names;
}

void BM_EraseAll(benchmark::State& state) {
    const WorkDir dir(state.range(0) != 0);
    const fs::path image = dir.path / "68FILES.DSK";
    const Bytes fixture = read_bytes(FIXTURES / "68FILES.DSK");
    Command kill = {DECB, "kill"};
    for (const std::string& name : fixture_names()) kill.push_back(image.string() + "," + name);
    run_row(state, {VESKAROT_DISK, "erase", image.string(), "*.*"},
            {{"decb", kill}, {"floor", {FLOOR, image.string(), "rw", DIRECTORY_TRACK, ERASE_SECTORS}}},
            [&] { write_bytes(image, fixture); });
}
BENCHMARK(BM_EraseAll)
    ->ArgName("on_disk")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

void BM_PutMany(benchmark::State& state) {
    const WorkDir dir(state.range(0) != 0);
    const fs::path image = dir.path / "PUT.DSK";
    if (seconds_of({VESKAROT_DISK, "format", image.string()}) < 0) {
        state.SkipWithError("format failed");
        return;
    }
    const Bytes blank = read_bytes(image);
    Command put = {VESKAROT_DISK, "put", image.string()};
    Command copy = {DECB, "copy", "-2", "-b"};
    for (int i = 0; i < FILES; ++i) {
        const fs::path file = dir.path / std::string("F").append(std::to_string(i)).append(".BIN");
        write_bytes(file, Bytes(static_cast<std::size_t>(PUT_FILE_BYTES), static_cast<char>(i)));
        put.push_back(file.string());
        copy.push_back(file.string());
    }
    copy.push_back(image.string() + ",");
    run_row(state, put, {{"decb", copy}}, [&] { write_bytes(image, blank); });
}
BENCHMARK(BM_PutMany)->ArgName("on_disk")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

// A get of a file of 150,000 bytes from an HFE image beside the same get
// from a DMK image: both formats keep whole tracks, HFE as the cells that
// must be decoded.
void BM_GetHfe(benchmark::State& state) {
    const WorkDir dir(state.range(0) != 0);
    const fs::path file = dir.path / "BIG.BIN";
    Bytes bytes(150000);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
    write_bytes(file, bytes);
    const fs::path out = dir.path / "out";
    fs::create_directories(out);
    std::vector<Command> gets;
    for (const char* name : {"BIG.HFE", "BIG.DMK"}) {
        const fs::path image = dir.path / name;
        if (seconds_of({VESKAROT_DISK, "format", image.string()}) < 0 ||
            seconds_of({VESKAROT_DISK, "put", image.string(), file.string()}) < 0) {
            state.SkipWithError("format or put failed");
            return;
        }
        gets.push_back({VESKAROT_DISK, "get", image.string(), "BIG.BIN", out.string()});
    }
    run_row(state, gets[0], {{"dmk", gets[1]}}, {});
}
BENCHMARK(BM_GetHfe)->ArgName("on_disk")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The reading commands leave the image as it is.
fs::path copied_fixture(const WorkDir& dir, const char* name) {
    const fs::path image = dir.path / name;
    write_bytes(image, read_bytes(FIXTURES / name));
    return image;
}

void BM_Dir(benchmark::State& state) {
    const WorkDir dir(state.range(0) != 0);
    const fs::path image = copied_fixture(dir, "68FILES.DSK");
    run_row(state, {VESKAROT_DISK, "dir", image.string()}, {{"decb", {DECB, "dir", image.string() + ","}}}, {});
}
BENCHMARK(BM_Dir)->ArgName("on_disk")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_List(benchmark::State& state) {
    const WorkDir dir(state.range(0) != 0);
    const fs::path image = copied_fixture(dir, "SAMPLE.DSK");
    run_row(state, {VESKAROT_DISK, "list", image.string(), "COMPART.BAS"},
            {{"decb", {DECB, "list", "-t", image.string() + ",COMPART.BAS"}}}, {});
}
BENCHMARK(BM_List)->ArgName("on_disk")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The check reads the directory track and then every sector of the disk;
// decb has no check, so the floor reads the same sectors.
void BM_Check(benchmark::State& state) {
    const WorkDir dir(state.range(0) != 0);
    const fs::path image = copied_fixture(dir, "68FILES.DSK");
    run_row(state, {VESKAROT_DISK, "check", image.string()},
            {{"floor", {FLOOR, image.string(), "r", DIRECTORY_TRACK, "18", "0", DISK_SECTORS}}}, {});
}
BENCHMARK(BM_Check)->ArgName("on_disk")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
