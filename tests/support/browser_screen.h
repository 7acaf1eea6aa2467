// Reading the directory browser back from a scenario's screen.
#pragma once

#include <string>

#include "support/scenario.h"

namespace vk::test {

// The offset from browser_state.page_first (0-47) of the record drawn highlighted in
// menu_selected, or -1 when none is.
int highlighted_offset(const Scenario& s);
// The short line (19 characters) at offset k of the page.
std::string listed(const Scenario& s, int k);
// The text on row 3 (columns 1 to 78) when it stands where centre_text puts
// it, else a description of where it stands.
std::string centred_detail(const Scenario& s);
// Writes count host files F01.DAT, F02.DAT, ... of 1, 2, ... bytes into A:.
void write_numbered_files(Scenario& s, int count);

}  // namespace vk::test
