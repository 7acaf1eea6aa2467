#include "settings/globals.h"

namespace vk {

Settings settings;

std::string msdos_path(const std::string& name) {
    std::string path = settings.current_dir;
    if (path.empty() || path.back() != '\\') path += '\\';
    path += name;
    return path;
}

}  // namespace vk
