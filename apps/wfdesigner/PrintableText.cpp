/*
 * Escapes text one UTF-16 unit at a time, then converts the result to UTF-8 for printing.
 */
#include "PrintableText.h"

#include "platform/CString.h"

namespace wfcli {

std::u16string EscapedText(const std::u16string& text) {
    static constexpr char16_t kHex[] = u"0123456789abcdef";
    std::u16string out;
    out.reserve(text.size());
    for (char16_t c : text) {
        if (c == u'\\') {
            out += u"\\\\";
        } else if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) {
            // Two digits are enough here, as these units are at most 0x9F: U+0085 gives 8 and 5.
            out += u"\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}

std::string PrintableText(const std::u16string& text) {
    return platform::ToUtf8(EscapedText(text));
}

}  // namespace wfcli
