/*
 * Looks up a procedure name in a JSON table, loads the library the entry points to and calls the
 * exported function with the element and the arguments. The table has to be loaded before the
 * first call, since an empty one makes each call report that nothing was done. Execute wraps Run
 * and turns exceptions into result codes, while Run leaves the reason for a failed load or look-up
 * in the shared error text.
 */
#include "adapters/CWFCustomProcedureExecutor.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "adapters/WFProcedureInterface.h"
#include "foundation/CVantorException.h"
#include "foundation/ErrorCodes.h"
#include "foundation/FailureCode.h"
#include "foundation/JsonMemberAccess.h"
#include "platform/AutoClean.h"
#include "platform/CString.h"
#include "platform/DynamicLibrary.h"

namespace {

constexpr char16_t kTablePath[] = u"ProductLine/WFStationBody.json";
// Longest exported name looked up. A longer name is refused rather than cut
// short, since the shortened name could be another function's.
constexpr std::size_t kMaxProcedureNameBytes = 259;

}  // namespace

void CWFCustomProcedureExecutor::CreateFromFile() {
    try {
        m_table.CreateFromFile(kTablePath);
    } catch (const CVantorException&) {
        // No table, or not a readable one: every procedure stays unconfigured.
    }
}

std::string CWFCustomProcedureExecutor::GetPluginFolder() {
    // A variable that is set but empty counts as not set.
    if (const char* dir = std::getenv("WFDESIGNER_PLUGIN_DIR"); dir && *dir) return dir;
    return platform::GetCoreLibraryFolder();
}

std::string CWFCustomProcedureExecutor::ResolveBodyName(const std::u16string& body) {
    std::string path = platform::ToUtf8(body);
    std::replace(path.begin(), path.end(), '\\', '/');
    if (path.find('/') != std::string::npos) return path;
    const std::string folder = GetPluginFolder();
    if (folder.empty()) return path;
    std::error_code ec;
    const std::filesystem::path candidate = std::filesystem::path(folder) / path;
    // The error_code overload reports a failed check as false instead of throwing, so an
    // unreadable folder falls back to the bare name.
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate.string();
    return path;
}

LONG CWFCustomProcedureExecutor::Execute(const std::u16string& name, CGeneralObject* element,
                                         CJsonObject& args) {
    // Whatever a procedure lets escape must not cross into the host.
    return wf::CodeOf([&] { return Run(name, element, args); });
}

LONG CWFCustomProcedureExecutor::Run(const std::u16string& name, CGeneralObject* element,
                                     CJsonObject& args) {
    // Cleared ahead of the early returns, so text from a previous call cannot outlive one that
    // finds no entry.
    m_lastLoadError.clear();
    // Station "S1" and name "Weld" give "S1_Weld", which wins over a plain "Weld" entry.
    const std::u16string key = element ? element->GetRefStationID() + u"_" + name : name;
    CPtrAutoClean<CJsonObject> entry;
    if (m_table.IsExist(key)) {
        entry.Reset(GetObjectValue<CJsonObject>(m_table, key));
    } else if (m_table.IsExist(name)) {
        entry.Reset(GetObjectValue<CJsonObject>(m_table, name));
    } else {
        return wf::kNothingDone;
    }

    const std::u16string body = entry->GetPropertyStringValue(u"BodyName").second;
    const std::u16string procedure = entry->GetPropertyStringValue(u"ProcedureName").second;
    if (body.empty() || procedure.empty()) return wf::kNothingDone;

    void* library = platform::LoadLibrary(ResolveBodyName(body), &m_lastLoadError);
    if (!library) return wf::kGenericFailure;

    const std::string symbol = platform::ToUtf8(procedure);
    // The limit counts UTF-8 bytes: 130 two-byte characters make 260 and are refused. An embedded
    // null would end the name early in a C-string look-up.
    if (symbol.size() > kMaxProcedureNameBytes || symbol.find('\0') != std::string::npos) {
        m_lastLoadError = "procedure name is not a valid exported name";
        return wf::kGenericFailure;
    }
    auto* function = reinterpret_cast<WFCustomProcedure>(platform::GetProcAddress(library, symbol));
    if (!function) {
        m_lastLoadError = platform::ToUtf8(body) + ": no exported function " + symbol;
        return wf::kGenericFailure;
    }

    const LONG result = function(element ? static_cast<CJsonObject*>(element) : nullptr, args);
    // Positive results fold into kOk, because a returned 1 would otherwise read as "no procedure
    // configured"; -5 stays -5.
    return result < 0 ? result : wf::kOk;
}
