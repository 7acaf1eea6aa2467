// The change of the current MS-DOS directory, from the Options menu and
// from the browser's F4.
#pragma once

namespace vk {

// Asks for a new current MS-DOS directory and goes there, reloading the
// store. from_options: 1 from the Options menu, 0 from the browser's F4.
// Returns 1 after a change, 0 when nothing was entered.
int change_directory(int from_options);

}  // namespace vk
