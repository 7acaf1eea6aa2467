// What the fuzz targets share: the program's host state made fresh for each
// input (a scripted console with no keys, a set clock, drive A: a temporary
// directory), the temporary directory itself, and the run of one step of an
// operation that may end through the error recovery.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>

namespace vk::fuzz {

// A temporary directory for the whole fuzzing run, removed at its end.
const std::filesystem::path& fuzz_directory();

// Installs the fake console and clock and resets the drive table (A: is
// fuzz_directory()/msdos, emptied), the DOS and diskette services and the
// program's own state, as at the start of a run; nothing when the last
// input's release_program_state left them so.
void fresh_program_state();

// Frees what the program holds between operations (the directory store,
// the diskette and DOS services' caches, the screen) once an input is done,
// so that an input leaves as many blocks allocated as it found: libFuzzer
// runs an input that does not a second time, and then a leak check, which
// would cost more than the input itself. The state is then as
// fresh_program_state makes it, which the next input's call finds.
void release_program_state();

// Writes the bytes as the whole file at path.
void write_bytes(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size);

// Runs one step of an operation. A step that ends through abort_to_menu is
// finished as the primary loop's recovery does it (the COCO diskette rolled
// back to where the step last committed and its write lock released, the
// selection flags cleared and every COCO slot released);
// it must have left a failure the message tables can word. Returns whether
// the step completed.
bool run_step(const std::function<void()>& step);

}  // namespace vk::fuzz
