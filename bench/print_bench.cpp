// What a print costs: a 1 MB MS-DOS text file printed in ASCII to a file
// printer (VESKAROT_PRN names a file) through the print's own loop, with
// the keyboard polled once for each byte and the end of the job waited for;
// beside it `cat` of the same file into a file, the least the host needs to
// move those bytes. The print's console stands in for the terminal: each
// poll asks an empty pipe whether input waits, as often as the terminal
// asks its standard input, and each presented screen is drawn into a captured
// terminal.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "settings/globals.h"
#include "app/program_state.h"
#include "app/startup.h"
#include "browser/dir_store.h"
#include "platform/terminal/console.h"
#include "platform/dos/dos.h"
#include "platform/base/drives.h"
#include "platform/terminal/input_check_gate.h"
#include "platform/terminal/terminal_view.h"
#include "platform/terminal/text_screen.h"
#include "support/captured_terminal.h"
#include "viewprint/output_mode.h"
#include "viewprint/print.h"
#include "viewprint/printer.h"

namespace vk {
namespace {

namespace fs = std::filesystem;

constexpr long FILE_BYTES = 1024L * 1024L;

// A console with no keys that costs what the terminal costs per poll: it
// asks its input as often as the terminal asks its own.
class PollingConsole : public host::Console {
public:
    PollingConsole() : view_(terminal_.colours()) {
        if (::pipe(input_) != 0) std::abort();
    }
    ~PollingConsole() override {
        ::close(input_[0]);
        ::close(input_[1]);
    }
    std::string open() override { return ""; }
    void close() override {}
    void present(const host::TextScreen& screen) override { view_.draw(screen); }
    int read_key() override { std::abort(); }  // the print never waits for a key
    bool key_waiting() override {
        if (!gate_.due()) return false;
        pollfd in{input_[0], POLLIN, 0};
        return ::poll(&in, 1, 0) > 0;
    }
    void beep() override {}
    void write_console(const std::string&) override {}
    void suspend() override {}
    void resume() override {}
    bool has_colour() const override { return true; }

private:
    test::CapturedTerminal terminal_;
    host::TerminalView view_;
    int input_[2] = {-1, -1};
    host::InputCheckGate gate_;  // the terminal's own rule for how often to ask
};

// A temporary A: drive holding BIG.TXT (64-column lines ending in CR LF) and
// the printer file beside it.
class PrintSetup {
public:
    PrintSetup() {
        std::string pattern = (fs::temp_directory_path() / "veskarot-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        root = pattern;
        msdos = root / "msdos";
        printer = root / "printer.out";
        fs::create_directory(msdos);
        std::string text;
        while (static_cast<long>(text.size()) < FILE_BYTES) text += std::string(62, static_cast<char>('a' + text.size() % 26)) + "\r\n";
        text.resize(static_cast<std::size_t>(FILE_BYTES));
        std::ofstream(msdos / "BIG.TXT", std::ios::binary) << text;
        ::setenv("VESKAROT_PRN", printer.c_str(), 1);
        host::install_console(&console);
        host::reset_drives(msdos);
        host::reset_dos_services();
        host::text_screen_reset();
        reset_program_state();
        settings.current_dir = "A:\\";
    }
    ~PrintSetup() {
        host::install_console(nullptr);
        ::unsetenv("VESKAROT_PRN");
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    void empty_printer() { std::ofstream(printer, std::ios::trunc); }

    fs::path root, msdos, printer;
    PollingConsole console;
};

void BM_PrintOneMegabyteToAFile(benchmark::State& state) {
    PrintSetup setup;
    for (auto _ : state) {
        setup.empty_printer();
        print_file(Side::MSDOS, ASCII_MODE, "BIG.TXT");
        printer_end_job(false);
    }
    // The MS-DOS line ends CR LF reach the printer as CR CR LF.
    state.counters["printed_bytes"] = static_cast<double>(fs::file_size(setup.printer));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * FILE_BYTES);
}
BENCHMARK(BM_PrintOneMegabyteToAFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CatOneMegabyteToAFile(benchmark::State& state) {
    PrintSetup setup;
    const std::string command = "cat '" + (setup.msdos / "BIG.TXT").string() + "' > '" + setup.printer.string() + "'";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) state.SkipWithError("cat failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * FILE_BYTES);
}
BENCHMARK(BM_CatOneMegabyteToAFile)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace vk

BENCHMARK_MAIN();
