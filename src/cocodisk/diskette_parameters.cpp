#include "cocodisk/diskette_parameters.h"

#include <algorithm>

namespace vk {

host::DisketteParameterTable coco_parameter_table{};
const std::uint8_t* saved_parameter_vector = nullptr;

void prepare_coco_parameters() {
    saved_parameter_vector = host::dos_get_vector_1e();
    std::copy_n(saved_parameter_vector, host::PARAMETER_TABLE_BYTES, coco_parameter_table.begin());
    coco_parameter_table[host::PARAMETER_SIZE_CODE] = 1;
    coco_parameter_table[host::PARAMETER_LAST_SECTOR] = 18;
    coco_parameter_table[host::PARAMETER_FORMAT_GAP] = 5;
    coco_parameter_table[host::PARAMETER_FILL_BYTE] = 0xFF;
}

void install_coco_parameters() { host::dos_set_vector_1e(coco_parameter_table.data()); }

void restore_diskette_parameters() { host::dos_set_vector_1e(saved_parameter_vector); }

void reset_diskette_parameters() {
    coco_parameter_table = {};
    saved_parameter_vector = nullptr;
}

}  // namespace vk
