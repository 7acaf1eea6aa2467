// What several fuzz targets share.
#include "fuzz_support.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "cocofs/abandoned_operation.h"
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
// Whether the last input's release_program_state left the state as fresh
// as fresh_program_state makes it, and nothing has run since.
bool left_fresh = false;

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
    if (left_fresh) {
        left_fresh = false;
        return;
    }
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

void release_program_state() {
    left_fresh = false;
    fresh_program_state();
    left_fresh = true;
}

void write_bytes(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size) {
    // Written over in place and then cut to length rather than made anew:
    // on a memory file system every page of a new file is allocated again.
    {
        std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
        if (!out.is_open()) out.open(path, std::ios::binary | std::ios::out | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out) throw std::runtime_error("cannot write " + path.string());
    }
    std::filesystem::resize_file(path, size);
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
        release_abandoned_operation();
        error_state.phrase = PH_NONE;
        return false;
    }
}

}  // namespace vk::fuzz
