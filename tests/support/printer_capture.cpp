#include "support/printer_capture.h"

#include <filesystem>

namespace vk::test {

PrinterCapture::PrinterCapture() : env_("VESKAROT_PRN", (dir_.path() / "printer.out").c_str()) {}

std::string PrinterCapture::bytes() const {
    if (!std::filesystem::exists(dir_.path() / "printer.out")) return "";
    return dir_.read("printer.out");
}

}  // namespace vk::test
