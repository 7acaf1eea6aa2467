#include "support/scenario.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "app/startup.h"
#include "platform/base/cp437.h"
#include "platform/base/terminal_signals.h"
#include "platform/disk/drives.h"
#include "platform/dos/dos.h"
#include "platform/terminal/text_screen.h"
#include "support/fresh_state.h"

namespace vk::test {

namespace fs = std::filesystem;

Scenario::Scenario() {
    root = temp.path();
    msdos = root / "msdos";
    fs::create_directory(msdos);
    fresh_program_state(console, clock, msdos);
}

// Neither the console and clock, which end with this object, nor a request
// to end that a test made may reach the tests after it.
Scenario::~Scenario() { uninstall_test_hosts(); }

Scenario& Scenario::press(int key) {
    console.push(key);
    return *this;
}

Scenario& Scenario::press_ext(int scan) {
    console.push(0);
    console.push(scan);
    return *this;
}

Scenario& Scenario::type(std::string_view text) {
    for (char c : text) console.push(static_cast<unsigned char>(c));
    return *this;
}

Scenario& Scenario::idle(int polls) {
    for (int i = 0; i < polls; ++i) console.push(FakeConsole::IDLE);
    return *this;
}

void Scenario::mount(char letter, const fs::path& where) {
    const int drive = (letter | 0x20) - 'a';
    host::mount_drive(drive, where);
}

void Scenario::write_msdos_file(const std::string& name, const std::string& bytes) {
    std::ofstream out(msdos / name, std::ios::binary);
    out << bytes;
}

std::string Scenario::read_msdos_file(const std::string& name) const {
    std::ifstream in(msdos / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

int Scenario::run(const std::vector<std::string>& args) { return program_main(args); }

void Scenario::run_until_idle(const std::vector<std::string>& args) {
    try {
        program_main(args);
    } catch (const ScriptExhausted&) {
        return;
    }
    throw std::runtime_error("the program ended before its key script ran out");
}

std::string Scenario::text(int r, int c, int n) const {
    std::string bytes;
    for (int i = 0; i < n && c + i < host::SCREEN_COLS; ++i) {
        bytes += static_cast<char>(host::text_screen().char_at(r, c + i));
    }
    return host::cp437_to_utf8(bytes);
}

std::string Scenario::row(int r) const { return text(r, 0, host::SCREEN_COLS); }

std::uint8_t Scenario::ch(int r, int c) const { return host::text_screen().char_at(r, c); }
std::uint8_t Scenario::attr(int r, int c) const { return host::text_screen().attr_at(r, c); }

std::string Scenario::screen() const {
    std::ostringstream out;
    for (int r = 0; r < host::SCREEN_ROWS; ++r) out << row(r) << '\n';
    return out.str();
}

std::string Scenario::message() const { return rtrim(row(24)); }

std::string rtrim(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

}  // namespace vk::test
