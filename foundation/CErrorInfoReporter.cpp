/*
 * Keeps one static reporter whose constructor loads the texts during static initialisation; from
 * then on a lookup turns the code into a member name and only reads the loaded object.
 */
#include "foundation/CErrorInfoReporter.h"

#include <sys/stat.h>

#include <cstdio>
#include <memory>

#include "foundation/CAppConfigHelper.h"
#include "foundation/CVantorException.h"
#include "foundation/JsonMemberAccess.h"
#include "platform/IMessageBox.h"

CErrorInfoReporter CErrorInfoReporter::s_reportor;

CErrorInfoReporter* CErrorInfoReporter::GetInstance() { return &s_reportor; }

CErrorInfoReporter::CErrorInfoReporter() { Init(); }

void CErrorInfoReporter::Init() {
    // Emptied first, so that a reload which finds no file, or one that fails to parse, drops the
    // earlier entries.
    m_errorInfo.CreateFromUtf8("{}");
    std::u16string path;
    CAppConfigHelper::GetConfigFile(u"", u"ComponentCfg/AssemblyProcess/error_info/",
                                    u"errorinfo.json", path);
    struct stat st {};
    if (::stat(platform::ToUtf8(path).c_str(), &st) != 0) return;
    try {
        m_errorInfo.CreateFromFile(path);
    } catch (const CVantorException& e) {
        // This runs while the library is being loaded, where an exception
        // would end the program: a broken file counts as no file.
        std::fprintf(stderr, "errorinfo.json not read: %s\n", e.what());
    }
}

std::u16string CErrorInfoReporter::CodeKey(LONG code) {
    char key[16];
    // The unsigned cast prints a negative code as its bit pattern: -2147024882 becomes
    // "0x8007000e".
    std::snprintf(key, sizeof key, "0x%x", static_cast<unsigned>(static_cast<std::uint32_t>(code)));
    return platform::FromUtf8(key);
}

std::u16string CErrorInfoReporter::GetErrorMessage(LONG code) const {
    const std::u16string key = CodeKey(code);
    // Tested first, so an unknown code gets this text and never reaches the object lookup below.
    if (!m_errorInfo.IsExist(key)) return u"未知错误！";
    std::unique_ptr<CJsonObject> entry(GetObjectValue<CJsonObject>(m_errorInfo, key));
    return entry->GetPropertyStringValue(u"info").second;
}

void CErrorInfoReporter::ReportError(LONG code) {
    if (code >= 0) return;
    // The text is fetched before the box opens, so an entry that raises shows nothing.
    IMessageBox::Current().ShowMessage(GetErrorMessage(code), u"", MB_OK);
}
