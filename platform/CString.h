#pragma once
// Wide strings of the system are UTF-16. CString is the same type, so texts
// pass between records, the JSON component and the window layer unchanged.
// All conversions between UTF-16 and UTF-8 happen in this one place.
#include <string>
#include <string_view>

using CString = std::u16string;

namespace platform {

// UTF-16 to UTF-8. An unpaired surrogate becomes U+FFFD.
std::string ToUtf8(std::u16string_view text);

// UTF-8 to UTF-16. Bytes that do not form valid UTF-8 become U+FFFD each.
std::u16string FromUtf8(std::string_view text);

// True when the bytes are well-formed UTF-8 (no overlong forms, no
// surrogates, nothing above U+10FFFF).
bool IsValidUtf8(std::string_view text);

}  // namespace platform
