#pragma once
// String services of the support library.
#include <string>

#include "platform/CString.h"
#include "platform/Types.h"

// The wide text type handed to font descriptions and host calls.
using CComBSTR = std::u16string;

class CStringHelper {
public:
    static CString String2CString(const std::u16string& text) { return text; }
    static std::u16string CString2WString(const CString& text) { return text; }
    static std::string UnicodeToUTF8(const std::u16string& text) { return platform::ToUtf8(text); }
    static CComBSTR String2CComBSTR(const std::u16string& text) { return text; }
    // A new RFC 4122 version 4 identifier from the kernel's random source, in
    // the 36-character hyphenated lower-case form.
    static std::u16string CreateUUIDString();
    // The integer a text starts with: optional white space and sign, then
    // decimal digits up to the first other character; 0 without digits.
    // Saturated to the range of a 32-bit long.
    static LONG LeadingInteger(const std::u16string& text);
};
