#include "support/fake_clock.h"

namespace vk::test {

FakeClock::FakeClock() {
    calendar.tm_year = 86;
    calendar.tm_mon = 2;
    calendar.tm_mday = 7;
    calendar.tm_wday = 5;
    calendar.tm_hour = 10;
    calendar.tm_min = 5;
    calendar.tm_sec = 8;
}

}  // namespace vk::test
