// The Options and configuration menus.
#pragma once

namespace vk {

// The primary item "Options" (index ignored).
void options_menu(int index);
// The Options item "Config" (argument ignored).
void config_menu(int from_options);

}  // namespace vk
