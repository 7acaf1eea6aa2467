// Start-up steps of modules still to come.
#pragma once

namespace vk {

void prepare_coco_parameters();
void read_current_dir();
void coco_release_all();

}  // namespace vk
