// Sends the standard printer to a file for the life of a test (through
// VESKAROT_PRN, which names a file that printing appends to) and reads back
// the bytes it received. Create it before the Scenario, which reads the
// environment when it resets the DOS services.
#pragma once

#include <string>

#include "support/environment_variable.h"
#include "support/temp_dir.h"

namespace vk::test {

class PrinterCapture {
public:
    PrinterCapture();

    // Every byte the printer received so far ("" when nothing was printed).
    std::string bytes() const;

private:
    TempDir dir_;
    EnvironmentVariable env_;
};

}  // namespace vk::test
