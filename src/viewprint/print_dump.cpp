#include "dump/dump_line.h"
#include "viewprint/print.h"
#include "viewprint/printer.h"

namespace vk {

namespace {

const DumpOutput print_dump_output{": ", printer_write, print_dump_end_line};

}  // namespace

void print_dump_byte(std::uint8_t b) { dump_add_byte(print_dump_output, b); }

void print_dump_end_line() { printer_write(dump_closing_text() + "\n"); }

}  // namespace vk
