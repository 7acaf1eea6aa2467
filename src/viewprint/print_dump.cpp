#include "viewprint/dump_line.h"
#include "viewprint/print.h"
#include "viewprint/printer.h"

namespace vk {

namespace {

const DumpOutput print_dump_output{"%04x: ", printer_write, print_dump_end_line};

}  // namespace

void print_dump_byte(std::uint8_t b) { dump_add_byte(print_dump_output, b); }

void print_dump_end_line() {
    printer_write(dump_missing_groups());
    printer_write("*");
    printer_write(dump_chars_text());
    printer_write("*\n");
    dump_chars_reset();
}

}  // namespace vk
