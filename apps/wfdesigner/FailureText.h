#pragma once
// How the tool reports a failure: the code as 0x%08x, a space and the
// message of the code, on standard output; the exit status becomes 1.
#include <string>

#include "platform/Types.h"

namespace wfcli {

// The message of a code for the user, from the error information file,
// followed by detail (the raised exception's own text) in parentheses;
// detail alone when the file has no message for the code.
std::string FailureMessage(HRESULT code, const std::string& detail = {});

// Prints the failure line and sets the exit status to 1.
void ReportFailure(HRESULT code, const std::string& detail = {});

}  // namespace wfcli
