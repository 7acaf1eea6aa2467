#include "ui/dos_helpers.h"

#include <cstring>

#include "errors/critical_error.h"
#include "errors/ending_signal.h"
#include "platform/dos/dos.h"

namespace vk {

namespace {

// The Ctrl-Break handler. The break keys are ignored (the terminal is raw:
// they are keys); a break that DOS delivers because the host told the
// program to end ends the operation.
void on_break() { abort_on_ending_signal(); }

}  // namespace

DateTime read_date_time() {
    DateTime now;
    host::dos_get_date(now.year, now.month, now.day, now.weekday);
    host::dos_get_time(now.hour, now.minute, now.second, now.hundredths);
    return now;
}

std::string get_current_directory() {
    const int drive = host::dos_current_drive();
    std::string path;
    host::dos_get_current_directory(0, path);
    std::string text(1, static_cast<char>('A' + drive));
    text += ":\\";
    text += path;
    return text;
}

void install_break_handlers() {
    host::dos_set_break_handler(on_break);
    host::dos_set_critical_handler(critical_error_handler);
}

void far_copy(const void* source, void* target, std::size_t count) { std::memmove(target, source, count); }

}  // namespace vk
