// Runs the whole program in-process on a temporary MS-DOS drive A:, with
// scripted keys and the screen model read back as text and attributes.
//
//   Scenario s;
//   s.press(KEY_ESC).press(KEY_ENTER);
//   EXPECT_EQ(s.run(), 0);
//   EXPECT_EQ(s.text(1, 31, 16), "[ Primary Menu ]");
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "support/fake_clock.h"
#include "support/fake_console.h"
#include "support/temp_dir.h"
#include "ui/keyboard.h"

namespace vk::test {

class Scenario {
public:
    Scenario();
    ~Scenario();
    Scenario(const Scenario&) = delete;
    Scenario& operator=(const Scenario&) = delete;

    // ---- keys ----
    Scenario& press(int key);
    Scenario& press_ext(int scan);  // an extended key: 0, then the scan code
    Scenario& type(std::string_view text);
    Scenario& idle(int polls = 1);  // "no key waiting" answers to that many polls
    Scenario& esc() { return press(KEY_ESC); }
    Scenario& enter() { return press(KEY_ENTER); }
    // ESC on the primary menu, then Yes: ends the program.
    Scenario& quit() { return esc().enter(); }

    // ---- drives ----
    // A file path under the temporary root (not created).
    std::filesystem::path path(const std::string& name) const { return root / name; }
    // Mounts a diskette image (or directory) on a drive letter.
    void mount(char letter, const std::filesystem::path& where);
    // Writes a host file into the A: directory.
    void write_msdos_file(const std::string& name, const std::string& bytes);
    std::string read_msdos_file(const std::string& name) const;

    // ---- running ----
    // Runs the program to its end; a script that runs out fails the test.
    int run(const std::vector<std::string>& args = {});
    // Runs until the script runs out; the screen stays as it was then.
    void run_until_idle(const std::vector<std::string>& args = {});

    // ---- the screen ----
    std::string row(int r) const;                 // the 80 cells as UTF-8
    std::string text(int r, int c, int n) const;  // n cells from (r, c) as UTF-8
    std::uint8_t ch(int r, int c) const;
    std::uint8_t attr(int r, int c) const;
    std::string screen() const;   // all 25 rows, one per line
    std::string message() const;  // row 24 with trailing blanks cut

    TempDir temp;                 // removed with everything in it at the end
    std::filesystem::path root;   // temp.path()
    std::filesystem::path msdos;  // root of drive A:
    FakeConsole console;
    FakeClock clock;
};

// Removes trailing blanks.
std::string rtrim(std::string text);

}  // namespace vk::test
