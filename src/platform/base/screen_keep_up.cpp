#include "platform/base/screen_keep_up.h"

namespace vk::host {

namespace {

ScreenKeepUp installed_keep_up = nullptr;

}  // namespace

void set_screen_keep_up(ScreenKeepUp keep_up) { installed_keep_up = keep_up; }

void screen_keep_up() {
    if (installed_keep_up != nullptr) installed_keep_up();
}

}  // namespace vk::host
