// What the end-to-end tests of long COCO work share: the real program with
// its diskette calls slowed down, and the keys that start a copy to COCO.
#pragma once

#include <filesystem>
#include <string>

#include "e2e/tmux_session.h"

namespace vk::test {

// The program's command line with A: a directory and B: an image, each
// diskette call slowed by delay_ms (VESKAROT_DISK_DELAY_MS).
inline std::string slowed_program(const std::filesystem::path& drive_a, const std::filesystem::path& image,
                                  int delay_ms) {
    return "VESKAROT_DISK_DELAY_MS=" + std::to_string(delay_ms) + " " + shell_quote(VESKAROT_BINARY) + " --drive " +
           shell_quote("A=" + drive_a.string()) + " --drive " + shell_quote("B=" + image.string());
}

// From the primary menu: Copy, MSDOS, the file name, "Basic Pgm". False
// when a screen on the way never came.
inline bool start_copy_to_coco(const TmuxSession& session, const std::string& name) {
    session.send_keys({"c", "m"});
    if (!session.wait_for_text(name)) return false;
    session.send_keys({"Enter"});
    if (!session.wait_for_text("[ Select COCO Filetype ]")) return false;
    session.send_keys({"Enter"});
    return true;
}

}  // namespace vk::test
