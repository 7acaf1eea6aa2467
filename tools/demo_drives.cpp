// veskarot-demo DIR: prepares the demo drives that the start script hands to
// VESKAROT, so that a newcomer sees both sides at work at once. On first run
// it fills DIR/msdos (the MS-DOS drive A:) with two small text files, and
// makes DIR/coco.dsk (the COCO drive B:): formatted and written by the
// program's own diskette and COCO file code, holding a text file with CR
// line ends, a small machine-language program and an empty file. What is
// there already is left alone.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "cocodisk/coco_format.h"
#include "cocodisk/diskette_parameters.h"
#include "cocofs/coco_directory.h"
#include "cocofs/coco_file.h"
#include "errors/error_state.h"
#include "errors/messages.h"
#include "platform/disk/drives.h"
#include "settings/globals.h"

namespace fs = std::filesystem;

namespace {

constexpr int DEMO_COCO_DRIVE = 1;  // B:

const char* const MSDOS_README =
    "VESKAROT demo drives\r\n"
    "\r\n"
    "A: is this directory, the MS-DOS side.\r\n"
    "B: is the COCO diskette image coco.dsk beside it.\r\n"
    "\r\n"
    "Try Dir, then COCO, to see the COCO files; Copy to bring WELCOME.TXT\r\n"
    "here; Remove to take the line feeds out of this file before sending it\r\n"
    "to the COCO side, where lines end with a CR alone.\r\n";

const char* const MSDOS_HELLO_BAS =
    "10 CLS\r\n"
    "20 PRINT \"HELLO FROM VESKAROT\"\r\n"
    "30 FOR I=1 TO 10\r\n"
    "40 PRINT I;\r\n"
    "50 NEXT I\r\n"
    "60 END\r\n";

const char* const COCO_WELCOME =
    "WELCOME TO THE VESKAROT DEMO DISK.\r"
    "THIS FILE IS COCO TEXT: EACH LINE\r"
    "ENDS WITH A CR AND NO LINE FEED.\r"
    "COPY IT TO MS-DOS, THEN INSERT LINE\r"
    "FEEDS TO READ IT THERE.\r";

// A Disk BASIC machine-language file (LOADM"HELLO":EXEC): one block loaded
// at 3F00h that copies a message to the top line of the text screen.
std::vector<std::uint8_t> hello_program() {
    std::vector<std::uint8_t> code = {
        0x8E, 0x04, 0x00,  // LDX #$0400     top left of the screen
        0x31, 0x8C, 0x09,  // LEAY MSG,PCR
        0xA6, 0xA0,        // LOOP LDA ,Y+
        0x27, 0x04,        //      BEQ DONE
        0xA7, 0x80,        //      STA ,X+
        0x20, 0xF8,        //      BRA LOOP
        0x39,              // DONE RTS
    };
    for (char c : std::string("HELLO FROM VESKAROT")) {
        code.push_back(c == ' ' ? 0x60 : static_cast<std::uint8_t>(c));  // screen codes
    }
    code.push_back(0x00);
    const auto length = static_cast<std::uint16_t>(code.size());
    std::vector<std::uint8_t> file = {0x00, static_cast<std::uint8_t>(length >> 8),
                                      static_cast<std::uint8_t>(length), 0x3F, 0x00};
    file.insert(file.end(), code.begin(), code.end());
    file.insert(file.end(), {0xFF, 0x00, 0x00, 0x3F, 0x00});
    return file;
}

void write_host_file(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

bool directory_empty(const fs::path& dir) {
    std::error_code error;
    return !fs::exists(dir, error) || fs::is_empty(dir, error);
}

void prepare_msdos_drive(const fs::path& dir) {
    if (!directory_empty(dir)) return;
    fs::create_directories(dir);
    write_host_file(dir / "README.TXT", MSDOS_README);
    write_host_file(dir / "HELLO.BAS", MSDOS_HELLO_BAS);
}

void write_coco_file(const char* name, int type, const std::vector<std::uint8_t>& data) {
    const int slot = vk::coco_open(name, type);
    vk::coco_write_block(slot, data.data(), static_cast<int>(data.size()));
    vk::coco_close(slot);
}

// Formats the image and writes the demo files; a failure ends with its message.
bool make_coco_diskette(const fs::path& image, const fs::path& msdos_root) {
    vk::host::reset_drives(msdos_root);
    vk::host::mount_drive(DEMO_COCO_DRIVE, image);
    vk::settings.coco_drive = DEMO_COCO_DRIVE;
    vk::prepare_coco_parameters();
    const int status = vk::format_coco_tracks(DEMO_COCO_DRIVE, nullptr);
    if (status != 0) {
        std::fprintf(stderr, "veskarot-demo: %s: %s\n", image.c_str(),
                     vk::error_message(vk::ERROR_BIOS, status, 0, "").c_str());
        return false;
    }
    try {
        const std::string welcome = COCO_WELCOME;
        write_coco_file("WELCOME.TXT", vk::COCO_ASCII_TEXT, {welcome.begin(), welcome.end()});
        write_coco_file("HELLO.BIN", vk::COCO_MACHINE_LANGUAGE, hello_program());
        write_coco_file("EMPTY.DAT", vk::COCO_BASIC_DATA, {});
    } catch (const vk::AbortToMenu& failure) {
        vk::coco_release_all();
        std::fprintf(stderr, "veskarot-demo: %s: %s%s\n", image.c_str(),
                     vk::error_message(vk::error_state.error_type, failure.code, 0, "").c_str(),
                     vk::phrase_text(vk::error_state.phrase));
        return false;
    }
    return true;
}

// Made under a temporary name, so that a failed run leaves no half-made image.
bool prepare_coco_drive(const fs::path& image, const fs::path& msdos_root) {
    std::error_code error;
    if (fs::exists(image, error)) return true;
    const fs::path partial = image.string() + ".new";
    fs::remove(partial, error);
    if (!make_coco_diskette(partial, msdos_root)) {
        fs::remove(partial, error);
        return false;
    }
    fs::rename(partial, image, error);
    if (error) {
        std::fprintf(stderr, "veskarot-demo: %s: %s\n", image.c_str(), error.message().c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: veskarot-demo DIR\n"
                             "  prepares DIR/msdos and DIR/coco.dsk, the demo drives A: and B:\n");
        return 2;
    }
    const fs::path dir = argv[1];
    try {
        prepare_msdos_drive(dir / "msdos");
    } catch (const fs::filesystem_error& failure) {
        std::fprintf(stderr, "veskarot-demo: %s\n", failure.what());
        return 1;
    }
    return prepare_coco_drive(dir / "coco.dsk", dir / "msdos") ? 0 : 1;
}
