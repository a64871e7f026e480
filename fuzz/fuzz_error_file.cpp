// The error information file from fuzzed bytes: errorinfo.json of a private
// configuration folder, read by a reporter constructed for each input. The
// messages must be what the file says: an entry's "info" ("" when it has
// none), "未知错误！" for a code without an entry or for a file that could
// not be read, and a coded 0x85040002 for an entry that is not an object.
// Reporting shows exactly that message once, and nothing for codes of 0
// and above.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzFiles.h"
#include "foundation/CErrorInfoReporter.h"
#include "foundation/ErrorCodes.h"
#include "platform/CHeadlessMessageBox.h"
#include "platform/CString.h"

namespace {

// A reporter of its own per input; the library's instance was read at start.
class CFuzzReporter : public CErrorInfoReporter {
public:
    CFuzzReporter() = default;
    ~CFuzzReporter() override = default;
};

const std::string& ErrorFile() {
    static const std::string path = [] {
        const std::string root = wffuzz::PrivateFolder() + "/config";
        std::filesystem::create_directories(root + "/ComponentCfg/AssemblyProcess/error_info");
        setenv("WFDESIGNER_CONFIG_ROOT", root.c_str(), 1);
        return root + "/ComponentCfg/AssemblyProcess/error_info/errorinfo.json";
    }();
    return path;
}

// The message for code by the file's rules; false when looking it up must
// raise 0x85040002.
bool ExpectedMessage(const CJsonObject* file, LONG code, std::u16string& message) {
    message = u"未知错误！";
    if (!file) return true;
    const GenericValue2* entry =
        file->FindMemberValue(platform::ToUtf8(CErrorInfoReporter::CodeKey(code)));
    if (!entry) return true;
    if (!entry->IsObject()) return false;
    message.clear();
    auto info = entry->FindMember("info");
    if (info != entry->MemberEnd() && info->value.IsString())
        message = platform::FromUtf8(
            std::string_view(info->value.GetString(), info->value.GetStringLength()));
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    // Empty input stands for a missing file.
    std::filesystem::remove(ErrorFile());
    if (size > 0) wffuzz::WriteBytes(ErrorFile(), input);

    CJsonObject parsed;
    bool readable = size > 0;
    try {
        if (readable) parsed.CreateFromUtf8(wffuzz::WithoutByteOrderMark(input));
    } catch (const CVantorException& e) {
        RequireCoded(e);
        readable = false;
    }

    // Codes to ask for: the ones the file names, and a few it may not.
    std::vector<LONG> codes = {
        wf::kWfOperationToStep, wf::kJsonParseError, -1, LONG(0x80000000), 0, 1};
    if (readable) {
        for (const auto& m : parsed.GetValue()->GetObject()) {
            if (codes.size() >= 40) break;
            const std::string name(m.name.GetString(), m.name.GetStringLength());
            char* end = nullptr;
            const unsigned long long v = std::strtoull(name.c_str(), &end, 16);
            if (end != name.c_str())
                codes.push_back(static_cast<LONG>(static_cast<std::uint32_t>(v)));
        }
    }

    CFuzzReporter reporter;
    CHeadlessMessageBox box(true);
    IMessageBox* previous = IMessageBox::Install(&box);
    for (LONG code : codes) {
        std::u16string expected;
        const bool ok = ExpectedMessage(readable ? &parsed : nullptr, code, expected);
        try {
            const std::u16string got = reporter.GetErrorMessage(code);
            WF_FUZZ_REQUIRE(ok && got == expected);
        } catch (const CVantorException& e) {
            WF_FUZZ_REQUIRE(!ok && e.GetCode() == wf::kJsonMemberWrongType);
        }
        box.Clear();
        try {
            reporter.ReportError(code);
            WF_FUZZ_REQUIRE(ok || code >= 0);
        } catch (const CVantorException& e) {
            WF_FUZZ_REQUIRE(!ok && code < 0 && e.GetCode() == wf::kJsonMemberWrongType);
        }
        const auto shown = box.GetShown();
        if (code >= 0 || !ok) {
            WF_FUZZ_REQUIRE(shown.empty());
        } else {
            WF_FUZZ_REQUIRE(shown.size() == 1 && shown[0].text == expected);
        }
    }
    IMessageBox::Install(previous);
    return 0;
}
