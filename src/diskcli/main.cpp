#include <iostream>
#include <string>
#include <vector>

#include "diskcli/disk_main.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return vk::disk_main(args, std::cout, std::cerr, std::cin);
}
