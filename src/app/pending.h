// Start-up steps of modules still to come.
#pragma once

namespace vk {

void read_current_dir();

}  // namespace vk
