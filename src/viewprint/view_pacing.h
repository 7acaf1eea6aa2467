// The pace of the file view. A PC showed the view slowly enough to read and
// pause it; here the characters put in the view window are paced to
// VESKAROT_VIEW_CPS a second (default 2000, 0 for no pacing).
#pragma once

namespace vk {

constexpr long VIEW_CPS_DEFAULT = 2000;

// The pace VESKAROT_VIEW_CPS asks for: a decimal number of characters a
// second; unset or not a number: the default.
long view_cps_setting();

// Starts pacing at the pace of the setting, from now.
void view_pacing_start();
// Counts the pace from now again (after a pause, so that the view does not
// rush to make up the time it stood still).
void view_pacing_restart();
// Called after each character put: sleeps until that character is due.
void view_pace_char();
// No pacing until the next start (tests, and the program's start).
void reset_view_pacing();

}  // namespace vk
