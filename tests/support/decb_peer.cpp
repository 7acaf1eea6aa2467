#include "support/decb_peer.h"

#include <unistd.h>

#include <gtest/gtest.h>

namespace vk::test {

namespace {

const std::filesystem::path SHARED = std::filesystem::path(VESKAROT_SOURCE_DIR) / ".." / "shared";
constexpr const char* DECB_SECONDS = "20";

}  // namespace

std::string decb_path() {
    const std::filesystem::path decb = SHARED / "tools" / "decb";
    return ::access(decb.c_str(), X_OK) == 0 ? decb.string() : "";
}

ImgtoolResult run_decb(const std::vector<std::string>& args) {
    std::vector<std::string> timed = {DECB_SECONDS, decb_path()};
    timed.insert(timed.end(), args.begin(), args.end());
    return run_program("timeout", timed);
}

Bytes decb_get(const std::filesystem::path& image, const std::string& name, const std::filesystem::path& work) {
    const std::filesystem::path out = work / "decb.out";
    std::filesystem::remove(out);
    const ImgtoolResult result = run_decb({"copy", image.string() + "," + name, out.string()});
    EXPECT_EQ(result.status, 0) << "decb copy " << name << ": " << result.output;
    return std::filesystem::exists(out) ? read_file(out) : Bytes{};
}

std::filesystem::path shared_fixture(const std::string& name) {
    const std::filesystem::path path = SHARED / "fixtures" / name;
    return std::filesystem::exists(path) ? path : std::filesystem::path{};
}

}  // namespace vk::test
