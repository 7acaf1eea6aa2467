// The Options and configuration menus and the change of the current MS-DOS
// directory.
#pragma once

namespace vk {

// The primary item "Options" (index ignored).
void options_menu(int index);
// The Options item "Config" (argument ignored).
void config_menu(int from_options);
// Asks for a new current MS-DOS directory and goes there, reloading the
// store. from_options: 1 from the Options menu, 0 from the browser's F4.
// Returns 1 after a change, 0 when nothing was entered.
int change_directory(int from_options);

}  // namespace vk
