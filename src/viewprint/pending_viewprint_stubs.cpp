// Stand-ins for the COCO file handles until their module lands: no COCO
// file can be opened.
#include "errors/error_state.h"
#include "viewprint/pending_viewprint.h"

namespace vk {

int coco_open(std::string_view, int) { raise_error(ERROR_PROGRAM, PH_OPENING, PE_FILE_NOT_FOUND); }
int coco_read_byte(int) { return -1; }
void coco_close(int) {}

}  // namespace vk
