#pragma once
// The clipboard, with formats by name. RegisterClipboardFormat gives every
// name one number from 0xC000 up, the same number each time, for code that
// keeps formats as numbers. The program installs its toolkit's clipboard;
// the headless one keeps the content in memory.
#include <string>
#include <vector>

#include "platform/CString.h"
#include "platform/Types.h"

// 0 for an empty name.
UINT RegisterClipboardFormat(const CString& name);
// The name of a registered number, empty for any other.
CString GetClipboardFormatName(UINT format);

class IClipboard {
public:
    virtual ~IClipboard() = default;
    // Clears every format.
    virtual void Empty() = 0;
    // Adds or replaces one format, keeping the others; false for an empty name.
    virtual bool SetData(const CString& format, const std::string& bytes) = 0;
    // False when the format is not on the clipboard.
    virtual bool GetData(const CString& format, std::string* bytes) const = 0;
    virtual bool HasFormat(const CString& format) const = 0;
    virtual std::vector<CString> GetFormats() const = 0;

    static IClipboard& Current();
    static IClipboard* Install(IClipboard* service);
};
