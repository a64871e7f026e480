/*
 * Converts a font description to comma-separated text and back for a property row.
 * SetValueFromText reads the fields into a copy of the font and hands it to SetLogFont only when
 * all of them are valid, so refused text leaves the row unchanged and sends no notification.
 */
#include "platform/CFontPropertyRow.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/CFont.h"
#include "platform/CString.h"

namespace {

std::u16string Trimmed(const std::u16string& text) {
    const auto isSpace = [](char16_t c) { return c == u' ' || c == u'\t'; };
    size_t first = 0, last = text.size();
    while (first < last && isSpace(text[first])) ++first;
    while (last > first && isSpace(text[last - 1])) --last;
    return text.substr(first, last - first);
}

bool ParseInt(const std::u16string& text, LONG& out) {
    const std::string utf8 = platform::ToUtf8(text);
    if (utf8.empty()) return false;
    const auto [end, ec] = std::from_chars(utf8.data(), utf8.data() + utf8.size(), out);
    // The number must fill the whole field: "12pt" fails because characters are left over, and a
    // value too large for LONG fails through ec.
    return ec == std::errc() && end == utf8.data() + utf8.size();
}

std::vector<std::u16string> SplitFields(const std::u16string& text) {
    std::vector<std::u16string> fields;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(u',', start);
        fields.push_back(Trimmed(text.substr(
            start, comma == std::u16string::npos ? std::u16string::npos : comma - start)));
        // At least one field is returned, even for empty text; SetValueFromText relies on this
        // when it takes fields[0].
        if (comma == std::u16string::npos) return fields;
        start = comma + 1;
    }
}

}  // namespace

CFontPropertyRow::CFontPropertyRow(const std::u16string& name, const LOGFONTW& font,
                                   DWORD dialogFlags, const std::u16string& description, void* data,
                                   COLORREF color)
    : CPropertyRow(Kind::Font, name, description, data),
      m_font(font),
      m_flags(dialogFlags),
      m_color(color) {
    // FormatValue reads the face up to its terminator, so one must lie inside the array.
    m_font.lfFaceName[LF_FACESIZE - 1] = 0;
}

void CFontPropertyRow::SetLogFont(const LOGFONTW& font) {
    m_font = font;
    m_font.lfFaceName[LF_FACESIZE - 1] = 0;
    NotifyValueChanged();
}

std::u16string CFontPropertyRow::FormatValue() const {
    // Arial with height -12, weight 700 and italic set gives "Arial, -12, 700, italic".
    std::u16string text(m_font.lfFaceName);
    text += u", " + platform::FromUtf8(std::to_string(m_font.lfHeight));
    text += u", " + platform::FromUtf8(std::to_string(m_font.lfWeight));
    if (m_font.lfItalic) text += u", italic";
    if (m_font.lfUnderline) text += u", underline";
    if (m_font.lfStrikeOut) text += u", strikeout";
    return text;
}

bool CFontPropertyRow::SetValueFromText(const std::u16string& text) {
    const std::vector<std::u16string> fields = SplitFields(text);
    const std::u16string& face = fields[0];
    // The array also has to hold the terminator, so the longest face has LF_FACESIZE - 1 units.
    if (face.empty() || face.size() >= LF_FACESIZE) return false;
    LOGFONTW font = m_font;
    // Effects are on only when the text names them, whereas whatever else the text leaves out
    // keeps its value from m_font.
    font.lfItalic = font.lfUnderline = font.lfStrikeOut = 0;
    int numbers = 0;
    for (size_t i = 1; i < fields.size(); ++i) {
        LONG n = 0;
        if (ParseInt(fields[i], n)) {
            // Numbers are told apart by their order, not their field: "Arial, italic, -12, 700"
            // reads the same as with the word at the end. A third number is refused.
            if (numbers == 0) {
                // The same bound as in CFont::CreateFontIndirect, so a height taken here is not
                // refused there.
                if (std::llabs(static_cast<long long>(n)) > CFont::kMaxFontExtent) return false;
                font.lfHeight = n;
            } else if (numbers == 1) {
                if (n < 0 || n > 1000) return false;
                font.lfWeight = n;
            } else {
                return false;
            }
            ++numbers;
        } else if (fields[i] == u"italic") {
            font.lfItalic = 1;
        } else if (fields[i] == u"underline") {
            font.lfUnderline = 1;
        } else if (fields[i] == u"strikeout") {
            font.lfStrikeOut = 1;
        } else {
            // An empty field also ends here, so a trailing comma refuses the text.
            return false;
        }
    }
    // The copy below writes no terminator, and CFont compares descriptions byte by byte: leftovers
    // of a longer old name would make equal fonts differ.
    std::fill(std::begin(font.lfFaceName), std::end(font.lfFaceName), u'\0');
    face.copy(font.lfFaceName, face.size());
    SetLogFont(font);
    return true;
}
