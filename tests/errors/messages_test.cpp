#include <gtest/gtest.h>

#include "errors/error_state.h"
#include "errors/messages.h"

namespace vk {
namespace {

struct MessageCase {
    ErrorType type;
    int code;
    const char* expected;
};

TEST(ErrorMessages, TablesAndUndefinedCodes) {
    const MessageCase cases[] = {
        {ERROR_MSDOS, 2, "MSDOS file not found"},
        {ERROR_MSDOS, 14, "Undefined error type 0 code 14"},
        {ERROR_MSDOS, 19, "Undefined error type 0 code 19"},
        {ERROR_BIOS, 0x03, "COCO disk is write protected"},
        {ERROR_BIOS, 0x80, "Device response timeout"},
        {ERROR_BIOS, 5, "Undefined error type 1 code 5"},
        {ERROR_PROGRAM, PE_DIRECTORY_FULL, "Directory is full"},
        {ERROR_PROGRAM, PE_NOT_DISK_BASIC, "COCO disk is not a Disk BASIC disk"},
        {ERROR_PROGRAM, 11, "Undefined error type 2 code 11"},
        {ERROR_CRITICAL, 3, "Disk drive not ready"},
        {ERROR_CRITICAL, 11, "Write fault"},
        {ERROR_CRITICAL, 14, "Undefined error type 3 code 14"},
        {ErrorType{4}, 1, ""},
    };
    for (const MessageCase& c : cases) {
        EXPECT_EQ(error_message(c.type, c.code, 0, ""), c.expected) << c.type << "/" << c.code;
    }
}

TEST(ErrorMessages, BadMsdosCharIsFilledIn) {
    EXPECT_EQ(error_message(ERROR_PROGRAM, PE_BAD_MSDOS_CHAR, '+', "A+B.BAS"),
              "Invalid MSDOS char (+) in filename A+B.BAS");
}

TEST(ErrorMessages, DamagedCocoFileIsNamed) {
    EXPECT_EQ(error_message(ERROR_PROGRAM, PE_DAMAGED_COCO_FILE, 0, "LOOP.DAT"), "COCO file LOOP.DAT is damaged");
}

}  // namespace
}  // namespace vk
