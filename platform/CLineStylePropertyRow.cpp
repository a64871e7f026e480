/*
 * Converts between a pen style number and the text an editor shows for it, with SetStyle as the
 * single point that stores a new number and reports it to the list.
 */
#include "platform/CLineStylePropertyRow.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "platform/CPen.h"
#include "platform/CString.h"

CLineStylePropertyRow::CLineStylePropertyRow(const std::u16string& name, int style,
                                             const std::u16string& description, void* data)
    : CPropertyRow(Kind::LineStyle, name, description, data), m_style(style) {}

// Stores the number unchecked and notifies even when it equals the old one; only typed text is
// held to Styles().
void CLineStylePropertyRow::SetStyle(int style) {
    m_style = style;
    NotifyValueChanged();
}

const std::vector<int>& CLineStylePropertyRow::Styles() {
    static const std::vector<int> styles{PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT};
    return styles;
}

std::u16string CLineStylePropertyRow::StyleName(int style) {
    switch (style) {
    case PS_SOLID: return u"实线";
    case PS_DASH: return u"虚线";
    case PS_DOT: return u"点线";
    case PS_DASHDOT: return u"点划线";
    case PS_DASHDOTDOT: return u"双点划线";
    default: return {};
    }
}

std::u16string CLineStylePropertyRow::FormatValue() const {
    const std::u16string name = StyleName(m_style);
    return name.empty() ? platform::FromUtf8(std::to_string(m_style)) : name;
}

bool CLineStylePropertyRow::SetValueFromText(const std::u16string& text) {
    for (int style : Styles()) {
        if (text == StyleName(style)) {
            SetStyle(style);
            return true;
        }
    }
    const std::string utf8 = platform::ToUtf8(text);
    int style = 0;
    // Parsing stops at the first character that is not part of the number, so "3x" leaves end
    // short of the text's end and is refused below.
    const auto [end, ec] = std::from_chars(utf8.data(), utf8.data() + utf8.size(), style);
    if (utf8.empty() || ec != std::errc() || end != utf8.data() + utf8.size()) return false;
    // A stored 5 is shown as "5", yet entering 5 is refused here and the row keeps its style.
    if (std::find(Styles().begin(), Styles().end(), style) == Styles().end()) return false;
    SetStyle(style);
    return true;
}
