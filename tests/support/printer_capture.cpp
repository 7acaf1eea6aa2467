#include "support/printer_capture.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace vk::test {

namespace fs = std::filesystem;

namespace {

fs::path make_temp_dir() {
    std::string pattern = (fs::temp_directory_path() / "veskarot-prn-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    return pattern;
}

}  // namespace

PrinterCapture::PrinterCapture()
    : dir_(make_temp_dir()), env_("VESKAROT_PRN", (dir_ / "printer.out").string()) {}

PrinterCapture::~PrinterCapture() {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
}

std::string PrinterCapture::bytes() const {
    std::ifstream in(dir_ / "printer.out", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace vk::test
