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

#include "app/program_state.h"
#include "app/startup.h"
#include "browser/dir_store.h"
#include "platform/disk/drives.h"
#include "platform/dos/dos.h"
#include "platform/terminal/console.h"
#include "platform/terminal/input_check_gate.h"
#include "platform/terminal/terminal_view.h"
#include "platform/terminal/text_screen.h"
#include "polling_console.h"
#include "settings/globals.h"
#include "support/captured_terminal.h"
#include "viewprint/output_mode.h"
#include "viewprint/print.h"
#include "viewprint/printer.h"

namespace vk {
namespace {

namespace fs = std::filesystem;

constexpr long FILE_BYTES = bench::TEXT_FILE_BYTES;

// The terminal the print's console draws into.
struct CapturedScreen {
    test::CapturedTerminal terminal;
};

// A temporary A: drive holding BIG.TXT (64-column lines ending in CR LF) and
// the printer file beside it.
class PrintSetup {
public:
    PrintSetup() : console(screen.terminal.colours()) {
        root = bench::make_temp_directory();
        msdos = root / "msdos";
        printer = root / "printer.out";
        fs::create_directory(msdos);
        bench::write_text_file(msdos / "BIG.TXT");
        ::setenv("VESKAROT_PRN", printer.c_str(), 1);
        bench::start_program_on(console, msdos);
    }
    ~PrintSetup() {
        host::install_console(nullptr);
        ::unsetenv("VESKAROT_PRN");
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    void empty_printer() { std::ofstream(printer, std::ios::trunc); }

    fs::path root, msdos, printer;
    CapturedScreen screen;
    bench::PollingConsole console;
};

void BM_PrintOneMegabyteToAFile(benchmark::State& state) {
    PrintSetup setup;
    for (auto _ : state) {
        setup.empty_printer();
        print_file(Side::MSDOS, ASCII_MODE, "BIG.TXT");
        printer_end_job();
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
