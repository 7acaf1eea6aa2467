#include "transfer/erase.h"

#include <cstdio>

#include "browser/browser.h"
#include "browser/dir_load.h"
#include "browser/dir_store.h"
#include "browser/main_screen.h"
#include "browser/picker.h"
#include "cocodisk/coco_disk_lock.h"
#include "cocofs/coco_directory.h"
#include "errors/error_state.h"
#include "platform/dos.h"
#include "settings/globals.h"
#include "transfer/wildcard.h"
#include "ui/colors.h"
#include "ui/zones.h"

namespace vk {

namespace {

void show_erased(const char* side, const std::string& name) {
    char text[120];
    std::snprintf(text, sizeof text, "%s file %s erased", side, name.c_str());
    show_message(text, normal_text());
}

}  // namespace

void erase_coco_file(int) {
    error_state.operation = OP_ERASE;
    CocoDiskLock coco_disk_lock;
    recovery_state.selection_mode = true;
    work_title = "[ Erase COCO File ]";
    if (const auto name = pick_coco_file()) {
        if (recovery_state.wildcard_selected) {
            for_each_coco_match(*name, erase_coco, "erased", 1);
        } else {
            erase_coco(*name);
        }
    }
    recovery_state.selection_mode = false;
}

void erase_msdos_file(int) {
    error_state.operation = OP_ERASE;
    recovery_state.selection_mode = true;
    work_title = "[ Erase MSDOS File ]";
    if (const auto name = pick_msdos_file()) {
        if (recovery_state.wildcard_selected) {
            for_each_msdos_match(*name, 0, erase_msdos, "erased", 1);
        } else {
            erase_msdos(*name, 0);
        }
    }
    recovery_state.selection_mode = false;
}

int erase_coco(const std::string& name) {
    if (!find_coco_file(name)) {
        raise_program_error(PH_DELETING, PE_FILE_NOT_FOUND);
    }
    delete_coco_file(name);
    // The free count is read from the diskette too: a failure there undoes
    // the erase, as its message says it failed.
    show_coco_free();
    coco_disk_file_finished();
    remove_current_record();
    show_erased("COCO", name);
    return 1;
}

int erase_msdos(const std::string& name, int) {
    const int status = host::dos_delete(msdos_path(name));
    if (status != 0) raise_error(ERROR_MSDOS, PH_DELETING, status);
    show_msdos_free();
    remove_current_record();
    show_erased("MSDOS", name);
    return 1;
}

void remove_current_record() {
    store_remove(browser_state.current_index);
    if (browser_state.page_first > dir_store.files_loaded) browser_state.page_first = dir_store.files_loaded;
    if (browser_state.page_last > dir_store.files_loaded) browser_state.page_last = dir_store.files_loaded;
    if (browser_state.current_index > dir_store.files_loaded) browser_state.current_index = dir_store.files_loaded;
    show_loaded();
    draw_page(browser_state.page_first);
}

}  // namespace vk
