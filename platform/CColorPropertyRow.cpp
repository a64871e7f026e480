/*
 * Stores a colour with the top byte cleared and converts it to and from "#RRGGBB" text. Parsed
 * text goes through SetColor, so typed and programmatic changes are both masked and announced.
 */
#include "platform/CColorPropertyRow.h"

#include <cstdio>

#include "platform/CString.h"

CColorPropertyRow::CColorPropertyRow(const std::u16string& name, COLORREF color,
                                     const std::u16string& description, void* data)
    : CPropertyRow(Kind::Color, name, description, data), m_color(color & 0x00FFFFFFu) {}

void CColorPropertyRow::SetColor(COLORREF color) {
    m_color = color & 0x00FFFFFFu;
    NotifyValueChanged();
}

std::u16string CColorPropertyRow::FormatValue() const {
    // Exactly fits '#', six digits and the terminating null.
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", GetRValue(m_color), GetGValue(m_color),
                  GetBValue(m_color));
    return platform::FromUtf8(buffer);
}

bool CColorPropertyRow::SetValueFromText(const std::u16string& text) {
    // Rejected text leaves the colour untouched and sends no notification.
    if (text.size() != 7 || text[0] != u'#') return false;
    COLORREF rgb = 0;
    for (size_t i = 1; i < 7; ++i) {
        const char16_t c = text[i];
        int digit;
        if (c >= u'0' && c <= u'9') digit = c - u'0';
        else if (c >= u'a' && c <= u'f') digit = c - u'a' + 10;
        else if (c >= u'A' && c <= u'F') digit = c - u'A' + 10;
        else return false;
        rgb = (rgb << 4) | static_cast<COLORREF>(digit);
    }
    // The text has red in the high byte, COLORREF in the low one: "#FF8000" accumulates 0xFF8000
    // and is stored as 0x000080FF.
    SetColor(
        RGB(static_cast<BYTE>(rgb >> 16), static_cast<BYTE>(rgb >> 8), static_cast<BYTE>(rgb)));
    return true;
}
