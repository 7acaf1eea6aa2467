// Start-up steps of modules still to come.
#pragma once

namespace vk {

void load_configuration();
void prepare_coco_parameters();
void coco_release_all();

}  // namespace vk
