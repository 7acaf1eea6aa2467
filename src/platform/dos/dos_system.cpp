// Version, date and time, memory, the break and critical-error vectors and
// program termination.
#include <algorithm>
#include <ctime>

#include "platform/base/clock.h"
#include "platform/base/terminal_signals.h"
#include "platform/dos/dos.h"
#include "platform/dos/dos_state.h"

namespace vk::host {

void dos_get_version(int& major, int& minor) {
    major = 5;
    minor = 0;
}

void dos_get_date(int& year, int& month, int& day, int& weekday) {
    const std::tm now = clock().local_time();
    year = now.tm_year + 1900;
    month = now.tm_mon + 1;
    day = now.tm_mday;
    weekday = now.tm_wday;
}

void dos_get_time(int& hour, int& minute, int& second, int& hundredths) {
    const std::tm now = clock().local_time();
    hour = now.tm_hour;
    minute = now.tm_min;
    second = std::min(now.tm_sec, 59);  // a leap second is not a DOS time
    hundredths = clock().hundredths();
}

unsigned dos_largest_free_paragraphs() {
    // BX is a 16-bit register: at most FFFFh paragraphs (1 MB less 16 bytes).
    const long paragraphs = std::clamp(dos_state.free_memory_bytes / 16, 0L, 0xFFFFL);
    return static_cast<unsigned>(paragraphs);
}

void dos_set_break_handler(BreakHandler handler) { dos_state.break_handler = handler; }

void dos_check_break() {
    if (ending_signal() != 0 && dos_state.break_handler != nullptr) dos_state.break_handler();
}

void dos_set_critical_handler(CriticalHandler handler) { dos_state.critical_handler = handler; }

void dos_critical_error(int dos_code) {
    if (CriticalHandler handler = dos_state.critical_handler) handler(dos_code);
    // No handler (or one that came back): DOS would abort the program.
    dos_terminate(1);
}

void dos_terminate(int status) { throw ProgramExit{status}; }

}  // namespace vk::host
