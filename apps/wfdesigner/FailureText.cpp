#include "FailureText.h"

#include <cstdint>
#include <cstdio>

#include "Command.h"
#include "PrintableText.h"
#include "foundation/CErrorInfoReporter.h"
#include "foundation/CVantorException.h"
#include "platform/CString.h"

namespace wfcli {

std::string FailureMessage(HRESULT code, const std::string& detail) {
    const CErrorInfoReporter* reporter = CErrorInfoReporter::GetInstance();
    if (!reporter->HasEntry(code)) return detail;
    std::string message;
    try {
        message = platform::ToUtf8(reporter->GetErrorMessage(code));
    } catch (const CVantorException&) {
        return detail;  // an entry of the error file that is not an object
    }
    // The file's text is the same for every cause of a code; the detail
    // tells which one it was (a full disk, a folder in the way, ...).
    if (detail.empty() || message.empty()) return message.empty() ? detail : message;
    return message + " (" + detail + ")";
}

bool IsFileFailure(HRESULT code) {
    return (static_cast<std::uint32_t>(code) & 0xFFFFFFF0u) == 0x85040010u;
}

void ReportFailure(HRESULT code, const std::string& detail, const std::string& file) {
    std::string line = FailureMessage(code, detail);
    if (!file.empty() && IsFileFailure(code)) {
        line += (line.empty() ? "(" : " (") + PrintableText(platform::FromUtf8(file)) + ")";
    }
    if (line.empty()) {
        std::printf("0x%08x\n", static_cast<unsigned>(code));
    } else {
        std::printf("0x%08x %s\n", static_cast<unsigned>(code), line.c_str());
    }
    SetExitCode(1);
}

}  // namespace wfcli
