// Sends the standard printer to a file for the life of a test (through
// VESKAROT_PRN, which names a file that printing appends to) and reads back
// the bytes it received. Create it before the Scenario.
#pragma once

#include <filesystem>
#include <string>

#include "support/scoped_env.h"

namespace vk::test {

class PrinterCapture {
public:
    PrinterCapture();
    ~PrinterCapture();
    PrinterCapture(const PrinterCapture&) = delete;
    PrinterCapture& operator=(const PrinterCapture&) = delete;

    // Every byte the printer received so far ("" when nothing was printed).
    std::string bytes() const;

private:
    std::filesystem::path dir_;
    ScopedEnv env_;
};

}  // namespace vk::test
