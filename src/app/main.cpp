#include <filesystem>
#include <string>
#include <vector>

#include "app/startup.h"
#include "platform/drives.h"

int main(int argc, char** argv) {
    vk::host::reset_drives(std::filesystem::current_path());
    const std::vector<std::string> args(argv + 1, argv + argc);
    return vk::program_main(args);
}
