#include "support/decb.h"

#include <unistd.h>

#include <cstdlib>

#include "e2e/tmux_session.h"  // shell_quote
#include "support/temp_dir.h"

namespace vk::test {

namespace fs = std::filesystem;

std::string decb_path() {
    const fs::path path = fs::path(VESKAROT_SOURCE_DIR) / "../shared/tools/decb";
    return ::access(path.c_str(), X_OK) == 0 ? path.lexically_normal().string() : "";
}

std::optional<Bytes> decb_get(const fs::path& image, const std::string& name) {
    const TempDir dir;
    const fs::path out = dir.path() / "file";
    const std::string command = "timeout 30 " + shell_quote(decb_path()) + " copy " +
                                shell_quote(image.string() + "," + name) + " " + shell_quote(out.string()) +
                                " >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0 || !fs::exists(out)) return std::nullopt;
    return read_file(out);
}

}  // namespace vk::test
