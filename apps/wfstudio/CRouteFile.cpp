#include "CRouteFile.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include "adapters/C3DWfDataAdapter.h"
#include "adapters/CWfDraft.h"
#include "platform/AtomicFile.h"
#include "foundation/CErrorInfoReporter.h"
#include "foundation/CVantorException.h"
#include "foundation/ErrorCodes.h"
#include "foundation/FailureCode.h"
#include "model/CDrawProcess.h"
#include "model/ElementKind.h"
#include "platform/CString.h"

namespace fs = std::filesystem;

namespace {

QString Q(const std::string& utf8) { return QString::fromStdString(utf8); }

}  // namespace

std::string CRouteFile::TextOf(LONG code) {
    const CErrorInfoReporter* reporter = CErrorInfoReporter::GetInstance();
    try {
        if (reporter->HasEntry(code)) return platform::ToUtf8(reporter->GetErrorMessage(code));
    } catch (const CVantorException&) {
        // an entry of the error file that is not an object
    }
    return {};
}

std::string CRouteFile::CodeText(LONG code) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08x", static_cast<unsigned>(code));
    return hex;
}

std::string CRouteFile::MessageOf(LONG code, const std::string& detail) {
    const std::string hex = CodeText(code);
    const std::string message = TextOf(code);
    std::string text = message.empty() ? hex : message + " (" + hex + ")";
    if (!detail.empty()) text += ": " + detail;
    return text;
}

CRouteFile::Result CRouteFile::CheckPath(const std::string& path) {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (!fs::exists(status))
        return {wf::kJsonFileOpen, tr("文件不存在：%1").arg(Q(path)).toStdString()};
    if (fs::is_directory(status))
        return {wf::kJsonFileOpen, tr("这是文件夹，不是路线文件：%1").arg(Q(path)).toStdString()};
    if (!fs::is_regular_file(status))
        return {wf::kJsonFileOpen, tr("这不是普通文件：%1").arg(Q(path)).toStdString()};
    return {};
}

CRouteFile::Result CRouteFile::Open(const std::string& path, CDrawProcess& trial) {
    if (Result checked = CheckPath(path); !checked.ok()) return checked;
    // The file is read and parsed once: the records take the route's values
    // out of the parsed document, whose other root members are what a save
    // keeps. The canvas and the kept members come from the same bytes, so a
    // file changed while it opens cannot give them two different routes.
    CJsonObject document;
    LONG code = wf::CodeOf([&] {
        document.CreateFromFile(platform::FromUtf8(path));
        return wf::kOk;
    });
    if (code == wf::kOk) code = C3DWfDataAdapter(&trial).LoadWFTaking(document);
    if (code != wf::kOk)
        return {code, tr("不是路线文件（%1）：%2").arg(Q(MessageOf(code)), Q(path)).toStdString()};
    KeepMembersOf(document);
    m_document.RemoveMember(kSourceMember);
    return {};
}

void CRouteFile::KeepMembersOf(const CJsonObject& document) {
    m_document.CreateFromValue(*document.GetValue());
    // The route itself is the container's; its two arrays keep their places
    // for the next write.
    const GenericValue2 empty(rapidjson::kArrayType);
    for (const char* key : {"WorkNodes", "WorkLines"}) m_document.SetMemberCopy(key, empty);
    m_isDraft = CWfDraft::IsDraft(m_document);
    m_hasDocument = true;
}

LONG CRouteFile::Validate(CDrawProcess& process) {
    // The rules alone find the code a save would report; nothing is ordered
    // or written.
    return C3DWfDataAdapter(&process).CheckWF();
}

CRouteFile::Result CRouteFile::Write(const std::string& path, const CJsonObject& document) {
    CJsonObject saved;
    if (m_hasDocument) saved.CreateFrom(m_document.ToJson());
    try {
        for (const char* key : {"WorkNodes", "WorkLines"}) {
            const GenericValue2* value = document.FindMemberValue(key);
            if (!value)
                return {wf::kGenericFailure,
                        tr("保存的文档没有“%1”").arg(QLatin1String(key)).toStdString()};
            saved.SetMemberCopy(key, *value);
        }
        // A route that passes the rules is no longer a draft.
        saved.RemoveMember(CWfDraft::kMember);
        saved.SaveToFile(platform::FromUtf8(path));
    } catch (const CVantorException& e) {
        return {e.GetCode(), MessageOf(e.GetCode(), e.what())};
    }
    KeepMembersOf(saved);
    return {};
}

CRouteFile::Result CRouteFile::WriteDraft(const std::string& path, CDrawProcess& process) {
    // The file writer refuses a folder or another file that is not a regular one.
    std::string error;
    try {
        const std::string root = m_hasDocument ? m_document.ToJsonUtf8() : std::string();
        const CWfDraft::Records records = CWfDraft::Capture(process);
        const bool written = wf::WriteFileAtomically(path, [&](const wf::ChunkWrite& write) {
            return CWfDraft::Compose(root, records, true, write);
        }, &error);
        if (!written) return {wf::kJsonFileWrite, MessageOf(wf::kJsonFileWrite, error)};
    } catch (const CVantorException& e) {
        return {e.GetCode(), MessageOf(e.GetCode(), e.what())};
    }
    if (!m_hasDocument) m_document.CreateFrom(u"{}");
    m_document.SetBoolValue(CWfDraft::kMember, true);
    m_isDraft = m_hasDocument = true;
    return {};
}

void CRouteFile::Reset() {
    m_document.CreateFrom(u"{}");
    m_hasDocument = false;
    m_isDraft = false;
}

std::string CRouteFile::RecoveryRoot(const std::string& source) const {
    CJsonObject root;
    if (m_hasDocument) root.CreateFromValue(*m_document.GetValue());
    else root.CreateFrom(u"{}");
    root.SetStringValue(kSourceMember, platform::FromUtf8(source));
    return root.ToJsonUtf8();
}

std::string CRouteFile::FlatDocument(CDrawProcess& process, const std::string& source) const {
    // The route's name, version and whatever else its file holds come back
    // with the work, in their places.
    return CWfDraft::Compose(RecoveryRoot(source), CWfDraft::Capture(process), m_isDraft);
}

// A file that cannot be read gives the same empty string as one that names no route, so the caller
// cannot tell the two apart.
std::string CRouteFile::RecoveredSource(const std::string& recoveryPath) {
    try {
        CJsonObject root;
        root.CreateFromFile(platform::FromUtf8(recoveryPath));
        return platform::ToUtf8(root.GetPropertyStringValue(kSourceMember).second);
    } catch (const CVantorException&) {
        return {};
    }
}
