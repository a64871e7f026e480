#pragma once
// Turns a negative result code into a message for the user. The texts come
// from the error information file "errorinfo.json" of the configuration
// folder (ComponentCfg/AssemblyProcess/error_info/), read once when the
// library is loaded: an object whose member names are the codes written
// "0x%x" (lower case, no leading zeros), each an object with the message in
// "info".
#include <string>

#include "foundation/CJsonObject.h"
#include "platform/Types.h"

class CErrorInfoReporter {
public:
    static CErrorInfoReporter* GetInstance();

    // Shows the message of a negative code in a modal message box (with an
    // OK button); codes of 0 and above are not reported. Raises 0x85040002
    // when the code's entry is not an object.
    void ReportError(LONG code);
    // The text ReportError shows: the entry's "info" ("" when the entry has
    // none), or "未知错误！" for a code without an entry.
    std::u16string GetErrorMessage(LONG code) const;
    // Whether the error information file has an entry for the code.
    bool HasEntry(LONG code) const { return m_errorInfo.IsExist(CodeKey(code)); }

    // The member name of a code: "0x%x" of its 32-bit value.
    static std::u16string CodeKey(LONG code);

protected:
    CErrorInfoReporter();
    virtual ~CErrorInfoReporter() = default;
    // (Re)loads the file; without a readable file the object stays empty.
    void Init();

private:
    static CErrorInfoReporter s_reportor;
    CJsonObject m_errorInfo;
};
