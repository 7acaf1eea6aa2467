// The two file pickers: the side's directory in the store (loaded only when
// the store holds nothing or the other side), the browser in picking mode,
// and the picked record or pattern as a file name text.
#include "browser/picker.h"

#include <cstring>
#include <string_view>

#include "browser/browser.h"
#include "browser/dir_store.h"
#include "cocofs/coco_names.h"
#include "errors/error_state.h"
#include "ui/keyboard.h"

namespace vk {

namespace {

std::string coco_picked_name;
std::string msdos_picked_name;

// Runs the browser on side's directory until the user leaves it or picks on
// that side's listing. F3 and F4 may have replaced the listing by the other
// side's directory; a pick there is no record of side, so the picker loads
// its own side again and lets the user pick once more.
bool browse_side(Side side) {
    for (;;) {
        const bool loaded = dir_store.files_loaded != 0 && dir_store.loaded_side == side;
        int key = 0;
        if (loaded) {
            key = browse(true);
        } else {
            key = side == Side::COCO ? browse_coco(true) : browse_msdos(true);
        }
        if (key == KEY_ESC) return false;
        if (dir_store.loaded_side == side) return true;
    }
}

// A field of a pattern up to its first blank.
std::string_view up_to_blank(const char* field, std::size_t length) {
    const void* blank = std::memchr(field, ' ', length);
    return {field, blank != nullptr ? static_cast<std::size_t>(static_cast<const char*>(blank) - field) : length};
}

}  // namespace

std::optional<std::string> pick_coco_file() {
    if (!browse_side(Side::COCO)) return std::nullopt;
    coco_picked_name = coco_file_name(dir_store.work_record.coco);
    return coco_picked_name;
}

std::optional<std::string> pick_msdos_file() {
    if (!browse_side(Side::MSDOS)) return std::nullopt;
    if (recovery_state.wildcard_selected) {
        msdos_picked_name = up_to_blank(dir_store.work_record.coco.name, COCO_NAME_LENGTH);
        msdos_picked_name += '.';
        msdos_picked_name += up_to_blank(dir_store.work_record.coco.ext, COCO_EXT_LENGTH);
    } else {
        const MsdosRecord& record = dir_store.work_record.msdos;
        msdos_picked_name.assign(record.dos_name, strnlen(record.dos_name, sizeof record.dos_name));
    }
    return msdos_picked_name;
}

}  // namespace vk
