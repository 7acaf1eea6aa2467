#include "viewprint/view_pacing.h"

#include <cstdint>
#include <optional>
#include <string>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/dos.h"

namespace vk {

namespace {

// A view that falls this far behind its pace (a slow terminal) counts the
// pace from now instead of making the time up in a burst.
constexpr std::int64_t MAX_LAG_MS = 100;

// The pace in force and the count it is measured by.
struct Pacing {
    long cps = 0;                    // 0: no pacing
    std::int64_t start_ms = 0;       // when the count began
    std::int64_t chars_counted = 0;  // characters put since then
};

Pacing pacing;

}  // namespace

long view_cps_setting() {
    const std::optional<std::string> text = host::dos_getenv("VESKAROT_VIEW_CPS");
    if (!text || text->empty() || text->size() > 9) return VIEW_CPS_DEFAULT;
    long value = 0;
    for (char c : *text) {
        if (c < '0' || c > '9') return VIEW_CPS_DEFAULT;
        value = value * 10 + (c - '0');
    }
    return value;
}

void view_pacing_start() {
    pacing.cps = view_cps_setting();
    view_pacing_restart();
}

void view_pacing_restart() {
    pacing.start_ms = host::clock().now_ms();
    pacing.chars_counted = 0;
}

void view_pace_char() {
    if (pacing.cps <= 0) return;
    ++pacing.chars_counted;
    const std::int64_t due = pacing.start_ms + pacing.chars_counted * 1000 / pacing.cps;
    const std::int64_t now = host::clock().now_ms();
    if (due > now) {
        host::clock().sleep_ms(due - now);
        host::keyboard_poll_soon();
    } else if (now - due > MAX_LAG_MS) {
        view_pacing_restart();
    }
}

void reset_view_pacing() { pacing = {}; }

}  // namespace vk
