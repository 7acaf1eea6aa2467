#include "cocodisk/diskette_parameters.h"

#include <algorithm>

namespace vk {

DisketteParameters diskette_parameters;

void prepare_coco_parameters() {
    diskette_parameters.saved_vector = host::dos_get_vector_1e();
    std::copy_n(diskette_parameters.saved_vector, host::PARAMETER_TABLE_BYTES, diskette_parameters.coco_table.begin());
    diskette_parameters.coco_table[host::PARAMETER_SIZE_CODE] = 1;
    diskette_parameters.coco_table[host::PARAMETER_LAST_SECTOR] = 18;
    diskette_parameters.coco_table[host::PARAMETER_FORMAT_GAP] = 5;
    diskette_parameters.coco_table[host::PARAMETER_FILL_BYTE] = 0xFF;
}

void install_coco_parameters(const host::DisketteParameterTable& table) { host::dos_set_vector_1e(table.data()); }

void restore_diskette_parameters() { host::dos_set_vector_1e(diskette_parameters.saved_vector); }

void reset_diskette_parameters() { diskette_parameters = {}; }

}  // namespace vk
