#include <gtest/gtest.h>

#include <string>

#include "app/recovery.h"
#include "errors/critical_error.h"
#include "errors/error_state.h"
#include "support/scenario.h"
#include "ui/colors.h"
#include "ui/window.h"
#include "ui/zones.h"

namespace vk::test {
namespace {

struct ReportCase {
    Operation operation;
    ErrorType type;
    int code;
    Phrase phrase;
    const char* expected;
};

TEST(ShowError, OneLineFromOperationMessageAndPhrase) {
    const ReportCase cases[] = {
        {OP_COPY, ERROR_BIOS, 0x03, PH_WRITING, "Copy File - COCO disk is write protected while writing file"},
        {OP_COPY, ERROR_BIOS, 0x80, PH_READING, "Copy File - Device response timeout while reading file"},
        {OP_OPTIONS, ERROR_MSDOS, 19, PH_CHDIR,
         "Veskarot Options - Undefined error type 0 code 19 while changing directory"},
        {OP_FORMAT, ERROR_BIOS, 5, PH_NONE, "Format Disk - Undefined error type 1 code 5 "},
        {OP_DIRECTORY, ERROR_CRITICAL, 3, PH_NONE, "Display Directory - Disk drive not ready "},
        {OP_ERASE, ERROR_MSDOS, 5, PH_DELETING, "Erase File - MSDOS access denied during file delete"},
        {OP_SHELL, ERROR_PROGRAM, PE_NO_COMSPEC, PH_NONE, "Invoke MSDOS Shell - Environment COMSPEC entry is missing "},
        {OP_VIEW, ErrorType{7}, 1, PH_OPENING, "View File -  while opening file"},
    };
    for (const ReportCase& c : cases) {
        Scenario s;
        error_state.operation = c.operation;
        error_state.error_type = c.type;
        error_state.error_code = c.code;
        error_state.phrase = c.phrase;
        show_error();
        EXPECT_EQ(rtrim(s.row(24)), rtrim(std::string(" ") + c.expected)) << c.expected;
        EXPECT_EQ(s.attr(24, 1), hi_text());
        EXPECT_EQ(error_state.phrase, PH_NONE);
    }
}

TEST(ShowError, PhraseOnlyWhenTheLineStaysWithin78Columns) {
    // "Copy File - " is 12 characters; the bad-character message is filled
    // with a name chosen to make the first part 59 or 60 characters long.
    for (int length : {59, 60}) {
        Scenario s;
        const std::string fixed = "Copy File - Invalid MSDOS char (+) in filename ";
        error_state.operation = OP_COPY;
        error_state.error_type = ERROR_PROGRAM;
        error_state.error_code = PE_BAD_MSDOS_CHAR;
        error_state.bad_char = '+';
        error_state.bad_name = std::string(static_cast<std::size_t>(length) - fixed.size(), 'A');
        error_state.phrase = PH_OPENING;  // " while opening file", 19 characters
        show_error();
        const std::string shown = rtrim(s.row(24)).substr(1);
        if (length == 59) {
            EXPECT_EQ(shown.size(), 78u);
            EXPECT_EQ(shown.substr(59), " while opening file");
        } else {
            EXPECT_EQ(shown.size(), 60u);
        }
    }
}

TEST(ShowError, ClosesOpenWindowsAndClearsTheSelectionFlags) {
    Scenario s;
    show_message("under the window", 0x07);
    const std::string before = s.screen();
    ASSERT_TRUE(window_open(3, 1, 20, 60, 0x02, 1));
    ++recovery_state.open_window_count;
    ASSERT_TRUE(window_open(9, 16, 15, 41, 0x02, 0));
    ++recovery_state.open_window_count;
    recovery_state.selection_mode = true;
    recovery_state.wildcard_selected = true;
    error_state.operation = OP_VIEW;
    error_state.error_type = ERROR_PROGRAM;
    error_state.error_code = PE_FILE_NOT_FOUND;
    error_state.phrase = PH_OPENING;
    show_error();
    EXPECT_EQ(recovery_state.open_window_count, 0);
    EXPECT_EQ(save_stack.used, 0);
    EXPECT_FALSE(recovery_state.selection_mode);
    EXPECT_FALSE(recovery_state.wildcard_selected);
    EXPECT_EQ(s.message(), " View File - Selected file not found while opening file");
    // Everything but the message line is as it was before the windows opened.
    const std::string after = s.screen();
    EXPECT_EQ(after.substr(0, after.rfind('\n', after.size() - 2)),
              before.substr(0, before.rfind('\n', before.size() - 2)));
}

TEST(CriticalErrorHandler, RecordsTypeThreeAndCodePlusOne) {
    Scenario s;
    try {
        critical_error_handler(10);
        FAIL() << "the handler returned";
    } catch (const AbortToMenu& abort) {
        EXPECT_EQ(abort.code, 11);
    }
    EXPECT_EQ(error_state.error_type, ERROR_CRITICAL);
    EXPECT_EQ(error_state.error_code, 11);
}

}  // namespace
}  // namespace vk::test
