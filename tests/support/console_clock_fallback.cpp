// Weak stand-ins for the console and clock registries, so that the host-layer
// tests link while src/platform has no console.cpp / clock.cpp. The library's
// own definitions replace these as soon as they exist; then this file can go.
#include <chrono>
#include <stdexcept>
#include <thread>

#include "platform/clock.h"
#include "platform/console.h"

namespace vk::host {

namespace {

Console* installed_console = nullptr;
Clock* installed_clock = nullptr;

class SystemClock : public Clock {
public:
    std::int64_t now_ms() override {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }
    void sleep_ms(std::int64_t ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
    std::tm local_time() override {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        return local;
    }
    int hundredths() override {
        using namespace std::chrono;
        const auto ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
        return static_cast<int>(ms % 1000 / 10);
    }
};

}  // namespace

__attribute__((weak)) void install_console(Console* console) {
    installed_console = console;
}

__attribute__((weak)) Console& console() {
    if (!installed_console) throw std::logic_error("no console installed");
    return *installed_console;
}

__attribute__((weak)) void install_clock(Clock* clock) {
    installed_clock = clock;
}

__attribute__((weak)) Clock& clock() {
    static SystemClock system_clock;
    return installed_clock ? *installed_clock : system_clock;
}

}  // namespace vk::host
