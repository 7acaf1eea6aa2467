#include "viewprint/printer.h"

#include "platform/dos.h"

namespace vk {

void printer_write(std::string_view text) {
    host::dos_printer_write(text.data(), static_cast<unsigned>(text.size()));
}

void printer_write_byte(char byte) { host::dos_printer_write(&byte, 1); }

}  // namespace vk
