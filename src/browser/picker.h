// The file pickers every one-file operation uses.
#pragma once

#include <optional>
#include <string>

namespace vk {

// The picked COCO file name ("HELLO.BAS", "README") or pattern
// ("????????.BAS"); nullopt after ESC or for an empty directory. On return
// dir_store.work_record holds the picked record (or the pattern), browser_state.current_index names
// it, and recovery_state.wildcard_selected says whether the text is a pattern.
std::optional<std::string> pick_coco_file();
// The same for an MS-DOS file of settings.current_dir.
std::optional<std::string> pick_msdos_file();

}  // namespace vk
