// A fresh temporary directory, removed with everything in it at the end.
#pragma once

#include <filesystem>
#include <string>

namespace vk::test {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    // Writes a file (creating its directories) and returns its path.
    std::filesystem::path write(const std::string& relative, const std::string& content = "") const;
    std::string read(const std::string& relative) const;

private:
    std::filesystem::path path_;
};

}  // namespace vk::test
