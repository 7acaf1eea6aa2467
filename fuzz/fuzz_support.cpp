// What several fuzz targets share.
#include "fuzz_support.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "cocofs/coco_file.h"
#include "errors/error_state.h"
#include "errors/messages.h"
#include "platform/base/clock.h"
#include "platform/disk/drives.h"
#include "platform/dos/dos.h"
#include "platform/terminal/console.h"
#include "platform/terminal/text_screen.h"
#include "support/fake_clock.h"
#include "support/fake_console.h"
#include "support/fresh_state.h"
#include "support/temp_dir.h"

namespace vk::fuzz {

namespace {

test::TempDir* run_directory = nullptr;

void remove_run_directory() {
    delete run_directory;
    run_directory = nullptr;
}

}  // namespace

const std::filesystem::path& fuzz_directory() {
    if (!run_directory) {
        run_directory = new test::TempDir;
        std::atexit(remove_run_directory);
    }
    return run_directory->path();
}

void fresh_program_state() {
    static test::FakeConsole console;
    static test::FakeClock clock;
    console = test::FakeConsole();
    clock = test::FakeClock();
    const auto msdos = fuzz_directory() / "msdos";
    std::error_code ignored;
    std::filesystem::remove_all(msdos, ignored);
    std::filesystem::create_directory(msdos);
    test::fresh_program_state(console, clock, msdos);
}

void release_program_state() { fresh_program_state(); }

void write_bytes(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

bool run_step(const std::function<void()>& step) {
    try {
        step();
        return true;
    } catch (const AbortToMenu& abort) {
        // A raised failure always has a code, and one the user can read.
        if (abort.code == 0 || abort.code != error_state.error_code) __builtin_trap();
        if (error_message(error_state.error_type, error_state.error_code, error_state.bad_char, error_state.bad_name)
                .starts_with("Undefined error")) {
            __builtin_trap();
        }
        coco_release_all();
        error_state.phrase = PH_NONE;
        return false;
    }
}

}  // namespace vk::fuzz
