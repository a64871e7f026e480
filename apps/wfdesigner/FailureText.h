#pragma once
// How the tool reports a failure: the code as 0x%08x, a space and the
// message of the code, on standard output; the exit status becomes 1. A
// failure to read or write a file (the JSON component's file codes) also
// names the file, in parentheses after the message.
#include <string>

#include "platform/Types.h"

namespace wfcli {

// The message of a code for the user, from the error information file,
// followed by detail (the raised exception's own text) in parentheses;
// detail alone when the file has no message for the code.
std::string FailureMessage(HRESULT code, const std::string& detail = {});

// True for the codes of reading or writing a file (0x85040010 to 0x8504001F).
bool IsFileFailure(HRESULT code);

// Prints the failure line and sets the exit status to 1. file is the file
// being read or written when the failure arose, or empty.
void ReportFailure(HRESULT code, const std::string& detail = {}, const std::string& file = {});

}  // namespace wfcli
