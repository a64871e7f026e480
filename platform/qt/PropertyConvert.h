#pragma once
// Conversions between the property rows' value types and Qt's, for the
// property list widget: texts, colours and font descriptions.
#include <QColor>
#include <QFont>
#include <QString>

#include <algorithm>
#include <string>

#include "platform/LogFont.h"
#include "platform/Types.h"

namespace propconv {

inline QString ToQString(const std::u16string& text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::u16string FromQString(const QString& text) {
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size()));
}

inline QColor ToQColor(COLORREF color) { return QColor(GetRValue(color), GetGValue(color), GetBValue(color)); }

inline COLORREF FromQColor(const QColor& color) {
    const QColor rgb = color.toRgb();
    return RGB(static_cast<BYTE>(rgb.red()), static_cast<BYTE>(rgb.green()), static_cast<BYTE>(rgb.blue()));
}

// Heights are logical units, taken as pixels: negative the character
// height, positive the cell height (near enough the pixel size for a
// dialog), zero the toolkit's default size.
inline QFont ToQFont(const LOGFONTW& lf) {
    size_t length = 0;
    while (length < LF_FACESIZE && lf.lfFaceName[length]) ++length;
    QFont font;
    if (length) font.setFamily(QString::fromUtf16(lf.lfFaceName, static_cast<qsizetype>(length)));
    const long long height = lf.lfHeight < 0 ? -static_cast<long long>(lf.lfHeight) : lf.lfHeight;
    if (height > 0) font.setPixelSize(static_cast<int>(std::min(height, 4096LL)));
    font.setWeight(lf.lfWeight <= 0 ? QFont::Normal
                                    : static_cast<QFont::Weight>(std::clamp<int>(lf.lfWeight, 100, 900)));
    font.setItalic(lf.lfItalic != 0);
    font.setUnderline(lf.lfUnderline != 0);
    font.setStrikeOut(lf.lfStrikeOut != 0);
    return font;
}

// What a font dialog changed, laid over base: the fields Qt has no notion
// of (charset, quality, width, ...) keep base's values.
inline LOGFONTW FromQFont(const QFont& font, const LOGFONTW& base) {
    LOGFONTW lf = base;
    std::fill(std::begin(lf.lfFaceName), std::end(lf.lfFaceName), u'\0');
    const QString family = font.family().left(LF_FACESIZE - 1);
    for (qsizetype i = 0; i < family.size(); ++i) lf.lfFaceName[i] = family.at(i).unicode();
    if (font.pixelSize() > 0) {
        lf.lfHeight = -font.pixelSize();
    } else if (font.pointSizeF() > 0) {
        // Points at 96 dots per inch.
        lf.lfHeight = -static_cast<LONG>(font.pointSizeF() * 96.0 / 72.0 + 0.5);
    }
    lf.lfWeight = static_cast<LONG>(font.weight());
    lf.lfItalic = font.italic() ? 1 : 0;
    lf.lfUnderline = font.underline() ? 1 : 0;
    lf.lfStrikeOut = font.strikeOut() ? 1 : 0;
    return lf;
}

}  // namespace propconv
