// Program entry, start-up and the primary loop.
#pragma once

#include <string>
#include <vector>

namespace vk {

// Runs the whole program on the installed console; returns the exit status.
int program_main(const std::vector<std::string>& args);
int app_init();
void primary_loop();

void copy_menu(int index);
void directory_menu(int index);
void erase_menu(int index);
void format_menu(int index);

}  // namespace vk
