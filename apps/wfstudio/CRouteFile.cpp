#include "CRouteFile.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include "adapters/C3DWfDataAdapter.h"
#include "foundation/CErrorInfoReporter.h"
#include "foundation/CVantorException.h"
#include "foundation/ErrorCodes.h"
#include "model/CDrawProcess.h"
#include "model/ElementKind.h"
#include "platform/CString.h"

namespace fs = std::filesystem;

std::string CRouteFile::MessageOf(LONG code, const std::string& detail) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08x", static_cast<unsigned>(code));
    std::string message;
    const CErrorInfoReporter* reporter = CErrorInfoReporter::GetInstance();
    try {
        if (reporter->HasEntry(code)) message = platform::ToUtf8(reporter->GetErrorMessage(code));
    } catch (const CVantorException&) {
        message.clear();  // an entry of the error file that is not an object
    }
    std::string text = message.empty() ? std::string(hex) : message + " (" + hex + ")";
    if (!detail.empty()) text += ": " + detail;
    return text;
}

CRouteFile::Result CRouteFile::CheckPath(const std::string& path) {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (!fs::exists(status)) return {wf::kJsonFileOpen, "文件不存在：" + path};
    if (fs::is_directory(status))
        return {wf::kJsonFileOpen, "这是文件夹，不是路线文件：" + path};
    if (!fs::is_regular_file(status))
        return {wf::kJsonFileOpen, "这不是普通文件：" + path};
    return {};
}

CRouteFile::Result CRouteFile::Open(const std::string& path, CDrawProcess& trial) {
    if (Result checked = CheckPath(path); !checked.ok()) return checked;
    const std::u16string wide = platform::FromUtf8(path);
    {
        C3DWfDataAdapter adapter(&trial);
        CJsonObject unused;
        if (const LONG code = adapter.LoadWFFromFile(wide, unused); code != 0)
            return {code, "不是路线文件（" + MessageOf(code) + "）：" + path};
    }
    CJsonObject document;
    try {
        document.CreateFromFile(wide);
    } catch (const CVantorException& e) {
        return {e.GetCode(), MessageOf(e.GetCode(), e.what())};
    }
    m_document.CreateFrom(document.ToJson());
    m_document.RemoveMember(kSourceMember);
    m_hasDocument = true;
    return {};
}

LONG CRouteFile::Validate(CDrawProcess& process) {
    C3DWfDataAdapter adapter(&process);
    CJsonObject scratch;
    return adapter.SaveWF(scratch);
}

CRouteFile::Result CRouteFile::Write(const std::string& path, const CJsonObject& document) {
    CJsonObject saved;
    if (m_hasDocument) saved.CreateFrom(m_document.ToJson());
    try {
        for (const char* key : {"WorkNodes", "WorkLines"}) {
            const GenericValue2* value = document.FindMemberValue(key);
            if (!value)
                return {wf::kGenericFailure,
                        std::string("保存的文档没有“") + key + "”"};
            saved.SetMemberCopy(key, *value);
        }
        saved.SaveToFile(platform::FromUtf8(path));
    } catch (const CVantorException& e) {
        return {e.GetCode(), MessageOf(e.GetCode(), e.what())};
    }
    m_document.CreateFrom(saved.ToJson());
    m_hasDocument = true;
    return {};
}

void CRouteFile::Reset() {
    m_document.CreateFrom(u"{}");
    m_hasDocument = false;
}

std::string CRouteFile::FlatDocument(CDrawProcess& process, const std::string& source) const {
    std::string nodes, lines;
    for (CDrawObject* e : process.GetAllElements()) {
        e->PrevSave();
        std::string& into = AsLine(e) ? lines : nodes;
        if (!AsLine(e) && !AsWorkNode(e)) continue;
        // An operation keeps the "Next" of the document it was loaded from;
        // its steps are elements of their own here.
        CJsonObject record;
        record.CreateFrom(e->ToJson());
        record.RemoveMember(u"Next");
        if (!into.empty()) into += ",\n";
        into += record.ToJsonUtf8();
    }
    CJsonObject arrays;
    arrays.CreateFromUtf8("{\"WorkNodes\":[" + nodes + "],\"WorkLines\":[" + lines + "]}");
    // The route's name, version and whatever else its file holds come back
    // with the work, in their places.
    CJsonObject root;
    root.CreateFrom(m_hasDocument ? m_document.ToJson() : u"{}");
    for (const char* key : {"WorkNodes", "WorkLines"})
        root.SetMemberCopy(key, *arrays.FindMemberValue(key));
    root.SetStringValue(kSourceMember, platform::FromUtf8(source));
    return root.ToJsonUtf8(true);
}

std::string CRouteFile::RecoveredSource(const std::string& recoveryPath) {
    try {
        CJsonObject root;
        root.CreateFromFile(platform::FromUtf8(recoveryPath));
        return platform::ToUtf8(root.GetPropertyStringValue(kSourceMember).second);
    } catch (const CVantorException&) {
        return {};
    }
}
