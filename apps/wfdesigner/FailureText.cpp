#include "FailureText.h"

#include <cstdio>

#include "Command.h"

namespace wfcli {

std::string FailureMessage(HRESULT, const std::string& detail) { return detail; }

void ReportFailure(HRESULT code, const std::string& detail) {
    const std::string message = FailureMessage(code, detail);
    if (message.empty()) {
        std::printf("0x%08x\n", static_cast<unsigned>(code));
    } else {
        std::printf("0x%08x %s\n", static_cast<unsigned>(code), message.c_str());
    }
    SetExitCode(1);
}

}  // namespace wfcli
