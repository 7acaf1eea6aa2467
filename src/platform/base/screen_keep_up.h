// The screen's keeping up with long work: the diskette and file services
// and the progress messages call screen_keep_up, and the console installed
// (terminal room) brings the terminal up to date when it is due. Without a
// console nothing happens.
#pragma once

namespace vk::host {

using ScreenKeepUp = void (*)();
// The console's routine; nullptr when none is installed.
void set_screen_keep_up(ScreenKeepUp keep_up);
void screen_keep_up();

}  // namespace vk::host
