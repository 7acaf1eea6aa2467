// An ending signal in the middle of a put: veskarot-disk, its handlers
// installed as the program installs them, ends the put as a failure (the
// file taken back), says so and exits with 128 + the signal. Each run is a
// child process that sends itself the signal at its K-th image write.
#include <gtest/gtest.h>

#include <csignal>
#include <map>
#include <sstream>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "diskcli/disk_main.h"
#include "platform/base/terminal_signals.h"
#include "platform/disk/disk_faults.h"
#include "support/coco_image_check.h"
#include "support/disk_cli.h"
#include "support/temp_dir.h"

namespace vk::test {
namespace {

namespace fs = std::filesystem;

struct ChildRun {
    int status = -1;
    std::string err;
};

// veskarot-disk on args in a child that sends itself signal_number as its
// image write at_write (from 0) begins; at_write -1 sends none.
ChildRun run_signalled(const std::vector<std::string>& args, int signal_number, int at_write,
                       const fs::path& err_file) {
    const pid_t child = ::fork();
    if (child == 0) {
        host::install_ending_signal_handlers();
        int writes = 0;
        host::set_disk_fault_hook([&](const host::DiskCall& call) {
            if (call.op == host::DiskOp::Write && writes++ == at_write) ::kill(::getpid(), signal_number);
            return 0;
        });
        StringTextOut out;
        StringTextOut err;
        const int status = disk_main(args, out, err);
        const std::string err_text = err.str();
        write_file(err_file, Bytes(err_text.begin(), err_text.end()));
        ::_exit(status);
    }
    ChildRun run;
    int wait_status = 0;
    if (::waitpid(child, &wait_status, 0) == child && WIFEXITED(wait_status)) run.status = WEXITSTATUS(wait_status);
    const Bytes err = read_file(err_file);
    run.err.assign(err.begin(), err.end());
    return run;
}

// The image writes a put makes.
int put_writes(const std::vector<std::string>& args) {
    int writes = 0;
    host::set_disk_fault_hook([&](const host::DiskCall& call) {
        writes += call.op == host::DiskOp::Write;
        return 0;
    });
    EXPECT_EQ(run_disk(args).status, 0);
    host::set_disk_fault_hook(nullptr);
    return writes;
}

// Each file of an image: its name, its size and a sum of its bytes.
std::vector<std::string> files_of(const Bytes& image) {
    std::vector<std::string> files;
    for (const ImageFile& file : image_files(image)) {
        const Bytes data = image_file_data(image, file);
        unsigned long sum = 0;
        for (const std::uint8_t byte : data) sum = sum * 31 + byte;
        files.push_back(file.name + " " + std::to_string(data.size()) + " " + std::to_string(sum));
    }
    std::sort(files.begin(), files.end());
    return files;
}

class DiskSignal : public ::testing::Test {
protected:
    void SetUp() override {
        image = copy_fixture("SAMPLE.DSK", dir.path());
        before = read_file(image);
        write_file(dir.path() / "game.bin", test_pattern(3 * 2304 + 500));
        write_file(dir.path() / "jen.bas", test_pattern(2 * 2304 + 10, 3));
    }
    // Puts the fixture back and runs args signalled at write k.
    ChildRun signalled(const std::vector<std::string>& args, int signal_number, int k) {
        write_file(image, before);
        return run_signalled(args, signal_number, k, dir.path() / "err.txt");
    }
    TempDir dir;
    fs::path image;
    Bytes before;
};

// At every write of a put of a new file and of one that replaces a file:
// status 143 and one line saying the put was told to end. The disk's files
// are as they were before the put, or, once the put has made its last
// change to them (its last writes, which no take-back undoes), as after
// it: never anything in between, and a disk the check calls sound.
TEST_F(DiskSignal, TermAtEveryWriteOfAPutLeavesTheDiskAsBeforeOrAfter) {
    const std::vector<std::vector<std::string>> puts = {
        {"put", image.string(), (dir.path() / "game.bin").string()},
        {"put", image.string(), (dir.path() / "jen.bas").string()},
    };
    const std::vector<std::string> files_before = files_of(before);
    for (const auto& put : puts) {
        write_file(image, before);
        const int writes = put_writes(put);
        const std::vector<std::string> files_after = files_of(read_file(image));
        ASSERT_GT(writes, 5) << put[2];
        bool done = false;
        for (int k = 0; k < writes; ++k) {
            SCOPED_TRACE(put[2] + ", SIGTERM at write " + std::to_string(k));
            const ChildRun run = signalled(put, SIGTERM, k);
            EXPECT_EQ(run.status, 143);
            EXPECT_EQ(run.err, "veskarot-disk: " + image.string() + ": told to end by a signal\n");
            const std::vector<std::string> files = files_of(read_file(image));
            done = done || (k > 0 && files == files_after);
            EXPECT_EQ(files, done ? files_after : files_before);
            EXPECT_EQ(run_disk({"check", image.string()}).out, "");
        }
    }
}

// Every ending signal the full-screen program handles, mid-put, gives its
// own status; without a signal the same run puts the file.
TEST_F(DiskSignal, EachEndingSignalGivesItsStatus) {
    const std::vector<std::string> put = {"put", image.string(), (dir.path() / "game.bin").string()};
    const struct {
        int signal_number;
        int status;
    } cases[] = {{SIGTERM, 143}, {SIGHUP, 129},  {SIGINT, 130},  {SIGQUIT, 131},
                 {SIGPIPE, 141}, {SIGUSR1, 138}, {SIGUSR2, 140}, {SIGALRM, 142}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.signal_number);
        const ChildRun run = signalled(put, c.signal_number, 3);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(files_of(read_file(image)), files_of(before));
    }
    const ChildRun unsignalled = signalled(put, SIGTERM, -1);
    EXPECT_EQ(unsignalled.status, 0);
    EXPECT_EQ(files_of(read_file(image)).size(), files_of(before).size() + 1);
}

// The program itself installs the handlers: told to end while its output
// waits in a full pipe, it is not killed by the signal but ends with 143.
TEST_F(DiskSignal, TheProgramEndsWithTheStatusWhileItsOutputWaits) {
    write_file(dir.path() / "big.dat", test_pattern(20 * 2304));
    ASSERT_EQ(run_disk({"put", image.string(), (dir.path() / "big.dat").string()}).status, 0);
    int output[2];
    ASSERT_EQ(::pipe(output), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(output[1], 1);
        ::close(output[0]);
        ::close(output[1]);
        ::execl(VESKAROT_DISK_BINARY, "veskarot-disk", "dump", image.c_str(), "BIG.DAT", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(output[1]);
    // The dump fills the pipe and waits for it to be read.
    const int capacity = ::fcntl(output[0], F_GETPIPE_SZ);
    int waiting = 0;
    for (int tries = 0; tries < 1000 && waiting < capacity; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ::ioctl(output[0], FIONREAD, &waiting);
    }
    EXPECT_EQ(waiting, capacity) << "the dump never filled its pipe";
    ::kill(child, SIGTERM);
    char chunk[4096];
    while (::read(output[0], chunk, sizeof chunk) > 0) {
    }
    ::close(output[0]);
    int wait_status = 0;
    ASSERT_EQ(::waitpid(child, &wait_status, 0), child);
    ASSERT_TRUE(WIFEXITED(wait_status)) << "killed by signal " << WTERMSIG(wait_status);
    EXPECT_EQ(WEXITSTATUS(wait_status), 143);
}

}  // namespace
}  // namespace vk::test
