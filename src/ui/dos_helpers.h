// Small DOS helpers the whole program shares.
#pragma once

#include <cstddef>
#include <string>

namespace vk {

struct DateTime {
    int month = 1, day = 1, year = 1980, weekday = 0;
    int hour = 0, minute = 0, second = 0, hundredths = 0;
};

DateTime read_date_time();
// "X:\" and the current directory of the current drive ("A:\", "A:\UTIL").
std::string get_current_directory();
// Ctrl-Break ignored; critical errors to critical_error_handler.
void install_break_handlers();
void far_copy(const void* source, void* target, std::size_t count);

}  // namespace vk
