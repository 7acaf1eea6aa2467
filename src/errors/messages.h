// The message tables: operation names, circumstance phrases and the message
// of every (error type, code).
#pragma once

#include <string>

#include "errors/error_state.h"

namespace vk {

const char* operation_name(Operation operation);
const char* phrase_text(Phrase phrase);
// The message for (type, code); program error 8 is filled with bad_char and
// bad_name, program error 9 with bad_name. A type outside 0 to 3 gives "".
std::string error_message(ErrorType type, int code, char bad_char, const std::string& bad_name);
// What the message line tells of a result that is not a failure.
enum Notice : int {
    NOTICE_FIRST_FILES = 1,  // a directory of more files than the store holds
};
// The notice's text, filled with value (for NOTICE_FIRST_FILES, files_max).
std::string notice_text(Notice notice, long value);
// The one line that reports the failure error_state holds: the operation
// name, " - ", the message and, when it fits in 78 columns, the phrase.
std::string error_line();
// The one line that tells the user an operation on the COCO disk that was
// stopped part way (by a crash, a kill, a power cut) has been undone.
const char* undone_write_message();

}  // namespace vk
