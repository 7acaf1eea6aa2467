// What one operation costs the host, counted instead of timed so that the
// figures are the same on every machine: how often the image file is
// opened (inotify sees each open), how many bytes the process reads
// (/proc/self/io), and how many diskette calls a copy makes per granule
// against the count the COCO file system's rules give. The bounds are the
// figures the program gives today; a change that costs more fails here.
// The bytes read allow 1 KB of other files the process may read first
// (the time zone on the first local time).
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>

#include "platform/disk/bios_disk.h"
#include "support/disk_cli.h"
#include "support/temp_dir.h"

namespace vk::test {
namespace {

namespace fs = std::filesystem;

constexpr long long OTHER_READS = 1024;

// Counts the opens of one file from its creation to count().
class OpenWatch {
public:
    explicit OpenWatch(const fs::path& file) {
        fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        // The closes are watched too: inotify folds an event into an unread
        // one just like it, and opens and closes alternate.
        if (fd_ >= 0) watch_ = inotify_add_watch(fd_, file.c_str(), IN_OPEN | IN_CLOSE);
    }
    ~OpenWatch() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool ok() const { return fd_ >= 0 && watch_ >= 0; }
    long count() {
        alignas(inotify_event) char buffer[64 * 1024];
        for (ssize_t got; (got = ::read(fd_, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if ((event->mask & IN_OPEN) != 0) ++opens_;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return opens_;
    }

private:
    int fd_ = -1;
    int watch_ = -1;
    long opens_ = 0;
};

// Bytes this process has read through read and pread so far.
std::optional<long long> bytes_read_so_far() {
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value) {
        if (key == "rchar:") return value;
    }
    return std::nullopt;
}

struct Cost {
    long opens = 0;
    long long bytes_read = 0;
    long disk_calls = 0;
};

// Runs veskarot-disk on args with image watched.
Cost cost_of(const fs::path& image, const std::vector<std::string>& args) {
    OpenWatch watch(image);
    if (!watch.ok() || !bytes_read_so_far()) return {};
    host::reset_disk_call_count();
    const long long before = *bytes_read_so_far();
    const DiskRun run = run_disk(args);
    const long long after = *bytes_read_so_far();
    EXPECT_EQ(run.status, 0) << run.err;
    return Cost{watch.count(), after - before, host::disk_call_count()};
}

class WorkCounts : public ::testing::Test {
protected:
    void SetUp() override {
        if (!OpenWatch(dir.path()).ok() || !bytes_read_so_far()) GTEST_SKIP() << "inotify or /proc/self/io is missing";
    }
    TempDir dir;
};

// Every file of the 68-file disk erased by one command.
TEST_F(WorkCounts, EraseOfEveryFileOfAFullDisk) {
    const fs::path image = copy_fixture("68FILES.DSK", dir.path());
    const Cost cost = cost_of(image, {"erase", image.string(), "*.*"});
    RecordProperty("image_opens", static_cast<int>(cost.opens));
    RecordProperty("bytes_read", std::to_string(cost.bytes_read));
    RecordProperty("disk_calls", static_cast<int>(cost.disk_calls));
    EXPECT_EQ(cost.opens, 1) << "the image is opened once for the whole operation";
    // The recognition, the granule table and the nine directory sectors
    // read once (the file system's other reads of them come from what the
    // operation kept), and the journal's one block of their old bytes.
    EXPECT_LE(cost.bytes_read, 7018 + OTHER_READS);
    EXPECT_LE(cost.disk_calls, 2242);
}

// A listing of the full disk.
TEST_F(WorkCounts, DirectoryListingOfAFullDisk) {
    const fs::path image = copy_fixture("68FILES.DSK", dir.path());
    const Cost cost = cost_of(image, {"dir", image.string()});
    RecordProperty("image_opens", static_cast<int>(cost.opens));
    RecordProperty("bytes_read", std::to_string(cost.bytes_read));
    RecordProperty("disk_calls", static_cast<int>(cost.disk_calls));
    EXPECT_LE(cost.disk_calls, 31);
    EXPECT_EQ(cost.opens, 1) << "the image is opened once for the whole operation";
    EXPECT_LE(cost.bytes_read, 8302 + OTHER_READS);
}

}  // namespace
}  // namespace vk::test
